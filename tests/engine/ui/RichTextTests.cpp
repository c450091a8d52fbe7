/*
 * Draws marked-up text on a 300 by 120 screen and checks its links, line breaks, tabs, bold and
 * wrapping. Both tests build their text through Show and capture the display. FindInk turns the
 * pixels of that picture into a bounding box, and the box supplies the points and distances with
 * which the text's own answers are compared. The expected places thus come from what was drawn,
 * not from fixed font measurements.
 */
#include "engine/device/Device.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Pixels.h"

namespace {

using namespace Engine;
using namespace Engine::Ui;
using namespace Testing;

/// The columns and rows of an area of a picture whose pixels pass a test.
struct Ink {
    // The empty box starts inside out, so the first pixel found sets all four sides through min
    // and max. The bounds are inclusive.
    int Left = INT_MAX, Right = -1, Bottom = INT_MAX, Top = -1;

    bool IsEmpty() const { return Right < 0; }
};

// Widens the box by each matching pixel; with no match it comes back empty. Rows count upwards,
// which is why the tests look for the upper line from y = 60.
Ink FindInk(const Bitmap& picture, RectInt area, const std::function<bool(Color32)>& isInk) {
    Ink ink;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (isInk(picture.At(x, y)))
                ink = {std::min(ink.Left, x), std::max(ink.Right, x), std::min(ink.Bottom, y), std::max(ink.Top, y)};
    return ink;
}

// White has a high green value as well, so the limit on green keeps white letters out of the red
// ink.
bool IsRed(Color32 pixel) { return pixel.r > 120 && pixel.g < 60; }
bool IsLight(Color32 pixel) { return pixel.g > 120; }

class RichTextTest : public GraphicsTest {
protected:
    /// White text on a 300 by 120 screen, at the left, on the midline.
    static Text* Show(std::string text, float width = 300) {
        Device::Resize(300, 120);
        // At a scale of 1 a canvas unit is one pixel, so positions in the bitmap can be passed to
        // LinkAt unchanged.
        return Node("Canvas")
            .With<Canvas, GraphicRaycaster>()
            .Set(&CanvasScaler::UseConstantPixelSize, 1.0f)
            .Children({PlainText("Warnings", std::move(text),
                                 {.FontSize = 20, .Alignment = Align::Left, .RichText = true}, Color::White)
                           .At(Align::Left)
                           .Size(width, 120)
                           .Pivot({0, 0.5f})})
            .Build()
            ->GetComponentInChildren<Text>();
    }
};

TEST_F(RichTextTest, LinksAreFoundWhereTheirColouredWordsAreDrawn) {
    Text* text = Show("Open <link=\"STEP-7\"><color=#FF0000>step seven</color></link> now<br>"
                      "<color=#FF0000FF>red</color> <link=other>and</link> more");
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "rich-text-links");
    ASSERT_EQ(text->LineCount(), 2);

    // The red words of the first line lie above the midline, and their link covers them and nothing else.
    const Ink red = FindInk(picture, {0, 60, 300, 60}, IsRed);
    ASSERT_FALSE(red.IsEmpty());
    const float row = (red.Bottom + red.Top) / 2.0f;
    // Each x is asked at its pixel's centre. Up to 8 pixels on either side of the red ink stay
    // unchecked, since a glyph's ink need not reach the edges of its advance.
    for (int x = 0; x < 300; ++x) {
        const std::optional<std::string> link = text->LinkAt({x + 0.5f, row});
        if (x >= red.Left && x <= red.Right) EXPECT_EQ(link, "STEP-7") << x;
        if (x < red.Left - 8 || x > red.Right + 8) EXPECT_EQ(link, std::nullopt) << x;
    }
    EXPECT_EQ(text->LinkAt({(red.Left + red.Right) / 2.0f, red.Bottom - 1.0f}), "STEP-7") << "the line's height counts";

    // The second line's own link, and nothing beyond the text.
    const Ink secondRed = FindInk(picture, {0, 0, 300, 60}, IsRed);
    // Red fails IsLight, so the leftmost light pixel of this line belongs to "and", the word
    // inside the second link.
    const Ink secondLine = FindInk(picture, {0, 0, 300, 60}, IsLight);
    const float secondRow = (secondLine.Bottom + secondLine.Top) / 2.0f;
    EXPECT_EQ(text->LinkAt({secondRed.Left + 1.0f, secondRow}), std::nullopt) << "coloured, but no link";
    EXPECT_EQ(text->LinkAt({secondLine.Left + 2.0f, secondRow}), "other") << "the first white word";
    EXPECT_EQ(text->LinkAt({150, 115}), std::nullopt);
    text->SetRichText(false);
    EXPECT_EQ(text->LinkAt({(red.Left + red.Right) / 2.0f, row}), std::nullopt);
}

TEST_F(RichTextTest, BreaksTabsBoldAndWrappingShapeTheLines) {
    Text* text = Show("<b>Bricks</b><br>\tDesignID 3001\nplain");
    EXPECT_EQ(text->LineCount(), 3);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "rich-text-lines");

    // On the midline: the three lines stand around the middle of the rectangle.
    const Ink all = FindInk(picture, {0, 0, 300, 120}, IsLight);
    EXPECT_NEAR((all.Bottom + all.Top) / 2.0f, 60, 4);
    const float pitch = text->PreferredHeight() / 3;
    const auto lineInk = [&](int line) {
        const int top = static_cast<int>(all.Top - line * pitch);
        return FindInk(picture, {0, top - static_cast<int>(pitch) + 2, 300, static_cast<int>(pitch) - 2}, IsLight);
    };
    EXPECT_GT(lineInk(1).Left, lineInk(2).Left + 15) << "a tab indents by four spaces";
    EXPECT_LT(lineInk(2).Left, 4);

    const TextFormat format = text->GetFormat();
    text->SetText("<b>Bricks</b>");
    const float bold = text->PreferredWidth();
    text->SetText("Bricks");
    EXPECT_GT(bold, text->PreferredWidth() + 1);
    text->SetText("a\tb");
    const float oneTab = text->PreferredWidth();
    // Seven letters run past the stop that "a" reached, so this tab goes on to a later one.
    text->SetText("abcdefg\tb");
    EXPECT_GT(text->PreferredWidth(), oneTab + 1) << "the tab reaches the next stop";
    text->SetText("i\tb");
    EXPECT_FLOAT_EQ(text->PreferredWidth(), oneTab) << "the same stop";

    // Wrapped at its width, a long warning takes more lines, and its preferred height follows the size.
    text->SetFormat(format);
    text->SetText("<color=#16F752>No arrows found in transformation in step</color> 12 - 4");
    text->GetRectTransform()->SetSizeDelta({120, 120});
    const int wrapped = text->LineCount();
    EXPECT_GE(wrapped, 3);
    const float height = text->PreferredHeight();
    text->SetFontSize(10);
    EXPECT_LT(text->LineCount(), wrapped);
    EXPECT_LT(text->PreferredHeight(), height);
    text->SetColor(Color::Blue);
    text->SetAlpha(0.5f);
    EXPECT_EQ(text->GetColor(), Color::Blue.WithAlpha(0.5f));
}

} // namespace
