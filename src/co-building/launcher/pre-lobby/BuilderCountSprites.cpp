#include "co-building/launcher/pre-lobby/BuilderCountSprites.h"

#include <string>

#include "engine/core/Limits.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::CoBuilding::BuilderCountSprites {
namespace {

using namespace Engine;

constexpr float WIDTH = 280;
constexpr float HEIGHT = 120;
constexpr Color SHIRTS[MaxCount] = {Colors::Red900,    Colors::Blue900,   Colors::Green1000, Colors::Orange1000,
                                    Colors::Azure1000, Colors::Purple500, Colors::Red500,    Colors::Yellow800};

/// Figures of a crowd beyond a party's size: a row of six behind the two rows of a full party's picture.
constexpr int CROWD_BACK_ROW = 6;

/// Up to four figures in the front row; from five on, a second row stands behind it, a little smaller, and a crowd
/// has a third row behind that.
SpriteBuilder Builders(int count) {
    SpriteBuilder picture(WIDTH, HEIGHT);
    const bool isCrowd = count > MaxCount;
    const int back = isCrowd ? MaxCount - 4 : count > 4 ? count - 4 : 0;
    const int front = isCrowd ? 4 : count - back;
    const auto row = [&](int figures, int firstShirt, float baseline, float scale) {
        const float spacing = 62 * scale;
        const float start = WIDTH / 2 - spacing * static_cast<float>(figures - 1) / 2;
        for (int figure = 0; figure < figures; ++figure) {
            const float x = start + spacing * static_cast<float>(figure);
            picture
                .Fill(Shape::Box({x - 20 * scale, baseline, 40 * scale, 34 * scale}, 8 * scale),
                      SHIRTS[(firstShirt + figure) % MaxCount])
                .Fill(Shape::Circle({x, baseline + 50 * scale}, 17 * scale), Colors::Yellow400)
                .Fill(Shape::Circle({x - 6 * scale, baseline + 52 * scale}, 2.5f * scale), Colors::OffBlack)
                .Fill(Shape::Circle({x + 6 * scale, baseline + 52 * scale}, 2.5f * scale), Colors::OffBlack);
        }
    };
    if (isCrowd) row(CROWD_BACK_ROW, 3, 72, 0.65f);
    if (back > 0) row(back, front, 46, 0.8f);
    row(front, 0, 4, 1);
    return picture;
}

} // namespace

std::vector<Ref<Sprite>> All() {
    std::vector<Ref<Sprite>> pictures;
    for (int count = 1; count <= MaxCount; ++count)
        pictures.push_back(Sprites::Shared("Builders" + std::to_string(count), [count] { return Builders(count); }));
    const Ref<Sprite> crowd = Sprites::Shared("BuildersCrowd", [] { return Builders(MaxCount + 1); });
    pictures.resize(Limits::MOST_CO_BUILDING_BUILDERS, crowd);
    return pictures;
}

} // namespace QudaPlatform::CoBuilding::BuilderCountSprites
