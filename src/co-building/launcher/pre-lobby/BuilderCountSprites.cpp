#include "co-building/launcher/pre-lobby/BuilderCountSprites.h"

#include <string>

#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::CoBuilding::BuilderCountSprites {
namespace {

using namespace Engine;

constexpr float WIDTH = 280;
constexpr float HEIGHT = 120;
constexpr Color SHIRTS[MaxCount] = {Colors::Red900,    Colors::Blue900,   Colors::Green1000, Colors::Orange1000,
                                    Colors::Azure1000, Colors::Purple500, Colors::Red500,    Colors::Yellow800};

/// Up to four figures in the front row; from five on, a second row stands behind it, a little smaller.
SpriteBuilder Builders(int count) {
    SpriteBuilder picture(WIDTH, HEIGHT);
    const int back = count > 4 ? count - 4 : 0;
    const int front = count - back;
    const auto row = [&](int figures, int firstShirt, float baseline, float scale) {
        const float spacing = 62 * scale;
        const float start = WIDTH / 2 - spacing * static_cast<float>(figures - 1) / 2;
        for (int figure = 0; figure < figures; ++figure) {
            const float x = start + spacing * static_cast<float>(figure);
            picture
                .Fill(Shape::Box({x - 20 * scale, baseline, 40 * scale, 34 * scale}, 8 * scale),
                      SHIRTS[firstShirt + figure])
                .Fill(Shape::Circle({x, baseline + 50 * scale}, 17 * scale), Colors::Yellow400)
                .Fill(Shape::Circle({x - 6 * scale, baseline + 52 * scale}, 2.5f * scale), Colors::OffBlack)
                .Fill(Shape::Circle({x + 6 * scale, baseline + 52 * scale}, 2.5f * scale), Colors::OffBlack);
        }
    };
    if (back > 0) row(back, front, 46, 0.8f);
    row(front, 0, 4, 1);
    return picture;
}

} // namespace

std::vector<Ref<Sprite>> All() {
    std::vector<Ref<Sprite>> pictures;
    for (int count = 1; count <= MaxCount; ++count)
        pictures.push_back(Sprites::Shared("Builders" + std::to_string(count), [count] { return Builders(count); }));
    return pictures;
}

} // namespace QudaPlatform::CoBuilding::BuilderCountSprites
