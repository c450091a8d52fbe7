/*
 * Draws a brick figure out of plain shapes, with its arms raised according to how many digits are
 * entered. Pose and FailedAttempt choose the arm angles and the name under which the sprite is
 * shared, Figure paints the shapes, and Hand works out where each arm ends.
 */
#include "co-building/launcher/party-code/ToyFigureSprites.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/math/Math.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::CoBuilding::ToyFigureSprites {
namespace {

using namespace Engine;

constexpr float WIDTH = 120;
constexpr float HEIGHT = 160;
constexpr Vector2 LEFT_SHOULDER{38, 86};
constexpr Vector2 RIGHT_SHOULDER{82, 86};
constexpr float ARM_LENGTH = 34;
constexpr float ARM_WIDTH = 12;

// An angle of 0 hangs straight down, 90 is level and 180 points straight up; side is -1 for the
// left arm and 1 for the right. From the left shoulder at (38, 86), 90 degrees puts the hand at
// (4, 86).
Vector2 Hand(Vector2 shoulder, float degreesFromDown, float side) {
    const float radians = degreesFromDown * std::numbers::pi_v<float> / 180;
    return shoulder + Vector2(side * std::sin(radians), -std::cos(radians)) * ARM_LENGTH;
}

/// A brick figure: yellow head with a stud, red torso, blue legs; the arms rise by the given angles.
SpriteBuilder Figure(float leftArm, float rightArm, bool puzzled) {
    const Color skin = Colors::Yellow400, torso = Colors::Red900, legs = Colors::Blue900, ink = Colors::OffBlack;
    SpriteBuilder figure(WIDTH, HEIGHT);
    // The order matters where shapes overlap: the hands go over the arm ends, and the face goes
    // over the head.
    figure.Fill(Shape::Box({40, 8, 18, 44}, 4), legs)
        .Fill(Shape::Box({62, 8, 18, 44}, 4), legs)
        .Fill(Shape::Box({36, 48, 48, 44}, 8), torso)
        .Fill(Shape::Line({LEFT_SHOULDER, Hand(LEFT_SHOULDER, leftArm, -1)}, ARM_WIDTH), torso)
        .Fill(Shape::Line({RIGHT_SHOULDER, Hand(RIGHT_SHOULDER, rightArm, 1)}, ARM_WIDTH), torso)
        .Fill(Shape::Circle(Hand(LEFT_SHOULDER, leftArm, -1), 7), skin)
        .Fill(Shape::Circle(Hand(RIGHT_SHOULDER, rightArm, 1), 7), skin)
        .Fill(Shape::Box({44, 94, 32, 10}, 3), skin)
        .Fill(Shape::Box({38, 100, 44, 40}, 14), skin)
        .Fill(Shape::Box({50, 138, 20, 10}, 3), skin)
        .Fill(Shape::Circle({52, 124}, 3.5f), ink)
        .Fill(Shape::Circle({68, 124}, 3.5f), ink);
    if (puzzled)
        figure.Fill(Shape::Line({{51, 110}, {60, 113}, {69, 110}}, 3), ink);
    else
        figure.Fill(Shape::Arc({60, 116}, 9, 200, 340, 3), ink);
    return figure;
}

} // namespace

Ref<Sprite> Pose(int digitsEntered) {
    // Counts out of range fall back to the nearest pose, so 7 gives the same name and picture as
    // 6.
    const int pose = Math::Clamp(digitsEntered, 0, 6);
    // The left arm rises with the first three digits, the right one with the last three.
    const float left = 20 + 50 * static_cast<float>(Math::Min(pose, 3));
    // Each digit adds 50 degrees to a start of 20: four digits give 170 on the left and 70 on the
    // right.
    const float right = 20 + 50 * static_cast<float>(Math::Max(pose - 3, 0));
    return Sprites::Shared("ToyFigure" + std::to_string(pose), [=] { return Figure(left, right, false); });
}

Ref<Sprite> FailedAttempt() {
    return Sprites::Shared("ToyFigureFailed", [] { return Figure(8, 8, true); });
}

} // namespace QudaPlatform::CoBuilding::ToyFigureSprites
