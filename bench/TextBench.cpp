#include "Bench.h"
#include "engine/ui/text/TextLayout.h"

#include <array>
#include <string>

namespace {

using namespace Engine;

/// Paragraphs as the screens show them, in the scripts that they are translated into.
constexpr std::array PARAGRAPHS{
    "Find the two red bricks in bag 3 and put them on top of the tower, next to the window. Then turn the castle "
    "round to see the gate.",
    "Die anderen können ohne dich weiterbauen. Such die Stein\u00adchen aus Beutel 3 und setz sie auf den "
    "Turm, gleich neben das Fenster.",
    "袋3から赤いブロックを2つ探して、窓のとなりの塔の上にのせよう。それからお城を回して門を見てみよう。",
    "Great job! \U0001F389 You finished the castle \U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 and "
    "everyone can see it now. Share a photo \U0001F4F8 with your friends.",
};

/// Lays out each paragraph as a text does when it is set, and breaks it at the width of a popup.
double LayOutParagraphsMs() {
    const Font& font = Font::Default();
    constexpr int COPIES = 250;
    constexpr float WIDTH_IN_EM = 18;
    return Bench::MedianMs([&] {
        for (int copy = 0; copy < Bench::Times(COPIES); ++copy)
            for (const char* paragraph : PARAGRAPHS) {
                const TextLayout layout(paragraph, font, FontWeight::Regular, false);
                if (layout.Break(WIDTH_IN_EM).Items.empty()) throw std::runtime_error("a paragraph has no lines");
            }
    });
}

const Bench::Figure LAY_OUT{"lay out and break 1,000 paragraphs in four scripts, ms", Bench::Goal::AtMost, 100,
                            LayOutParagraphsMs};

} // namespace
