/*
 * Plays an endless animation in which two upper bricks change places and then change back, while a
 * lower one dips out of their way. The movements are plain tables; BuildSwap turns them into one
 * sequence per direction, and OnCreate strings both together with pauses. The end positions in the
 * tables have to match the rest positions in Template, or the loop would jump.
 */
#include "visualizer/spinner/ClassicSwapAnimation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/sprites/SpriteBuilder.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ClassicSwapAnimation> TEMPLATE{"Prefabs/ClassicSpinner"};

constexpr float REST_X = 8.5f;
constexpr float REST_Y = 3.333333f;
constexpr float PAUSE = 0.5f;

enum class Channel { X, Y, Angle };

/// One movement of a brick within a swap. Sideways moves and angles are mirrored for the way back.
struct Move {
    // Moves on the same channel of one brick must not overlap in time, or two tweens would set the
    // same value.
    Channel Changes;
    // Counted from the start of the swap, not from the end of the previous move.
    float Start;
    float Duration;
    // A position or angle to arrive at, not a distance to travel.
    float Target;
    Engine::Ease Ease = Engine::Ease::InOutQuad;
};

using enum Channel;

constexpr Move RED_MOVES[] = {{Y, 0, 1.04f, -13}, {Y, 1.04f, 0.92f, -REST_Y}};

// Carries the brick from REST_X to -REST_X. Its last turn ends at 1.6 + 0.64 = 2.24, later than
// any other move, and so sets the length of a swap.
constexpr Move GREEN_MOVES[] = {
    {X, 0, 0.56f, 13},
    {X, 0.56f, 0.68f, -12.5f},
    {X, 1.52f, 0.56f, -REST_X},
    {Y, 0, 0.56f, 11.5f},
    {Y, 0.56f, 0.4f, 6, Ease::OutQuad},
    {Y, 1.24f, 0.28f, 10.5f},
    {Y, 1.52f, 0.56f, REST_Y},
    {Angle, 0, 0.16f, -10},
    {Angle, 0.16f, 0.4f, 0, Ease::OutBack},
    {Angle, 0.56f, 0.52f, -10},
    {Angle, 1.08f, 0.48f, 10},
    {Angle, 1.6f, 0.64f, 0, Ease::InOutSine},
};

constexpr Move BLUE_MOVES[] = {
    {X, 0, 0.56f, -14.5f},
    {X, 0.56f, 0.56f, 15.5f},
    {X, 1.32f, 0.68f, REST_X},
    {Y, 0, 0.56f, 18.5f},
    {Y, 0.56f, 0.36f, 20},
    {Y, 1.12f, 0.2f, 14.5f},
    {Y, 1.32f, 0.68f, REST_Y},
    {Angle, 0, 0.24f, 20},
    {Angle, 0.24f, 0.38f, -10, Ease::OutBack},
    {Angle, 0.62f, 0.46f, 10, Ease::OutQuad},
    {Angle, 1.08f, 0.56f, -15},
    {Angle, 1.64f, 0.26f, 0},
};

Tween TweenOf(RectTransform* brick, const Move& move, float side) {
    // With a side of -1, a target of -12.5 becomes 12.5. Heights are not mirrored, so both
    // directions rise and fall alike.
    if (move.Changes == X) return Tweens::AnchoredPositionX(brick, move.Target * side, move.Duration);
    if (move.Changes == Y) return Tweens::AnchoredPositionY(brick, move.Target, move.Duration);
    return Tweens::LocalRotate(brick, Vector3(0, 0, move.Target * side), move.Duration);
}

/// Seen from the side, with a body that is two rest heights high around the middle of the picture.
Ui::Node Brick(std::string name, Color color, Vector2 position) {
    const Ref<Sprite> sprite = Sprites::Shared("SpinnerBrick", [] {
        // The body reaches from 2.67 to 9.33 in a picture 12 high. Placed REST_Y above or below
        // the centre, bodies therefore meet exactly at height 0.
        const Shape body = Shape::Box({0.25f, 6 - REST_Y, 16.5f, 2 * REST_Y}, 0.8f);
        const Shape knobs = Shape::Box({2, 8, 4.5f, 3.2f}, 0.6f) + Shape::Box({10.5f, 8, 4.5f, 3.2f}, 0.6f);
        return SpriteBuilder(17, 12, 10).Fill(body + knobs);
    });
    return Ui::Picture(std::move(name), sprite, color).Offset(position);
}

} // namespace

Ui::Node ClassicSwapAnimation::Template() {
    using Self = ClassicSwapAnimation;
    return Ui::Node("Spinner").Size(64).With<Self>().Children({
        Brick("Red", Color::FromHex(0xE0312B), {0, -REST_Y}).Into(&Self::_redBrick),
        Brick("Green", Color::FromHex(0x2FA84F), {REST_X, REST_Y}).Into(&Self::_greenBrick),
        Brick("Blue", Color::FromHex(0x1F74DB), {-REST_X, REST_Y}).Into(&Self::_blueBrick),
    });
}

void ClassicSwapAnimation::OnCreate() {
    // Stays paused until OnEnable plays it, and is kept from being killed so that it can be paused
    // and resumed.
    _sequence = Sequence::Create(this).SetAutoKill(false).Pause();
    // One round lasts 2 * (2.24 + 0.5) = 5.48 and ends with each brick where it began.
    for (const float side : {1.0f, -1.0f}) _sequence.Append(BuildSwap(side)).AppendInterval(PAUSE);
    _sequence.SetLoops(Sequence::ENDLESS);
}

Sequence ClassicSwapAnimation::BuildSwap(float side) {
    const Sequence swap = Sequence::Create(this);
    const auto add = [&](RectTransform* brick, std::span<const Move> moves) {
        for (const Move& move : moves) swap.Insert(move.Start, TweenOf(brick, move, side).SetEase(move.Ease));
    };
    add(_redBrick, RED_MOVES);
    add(_greenBrick, GREEN_MOVES);
    add(_blueBrick, BLUE_MOVES);
    return swap;
}

} // namespace QudaPlatform
