/*
 * Scripts four hand demonstrations as lists of moves: rotating, zooming, and closing and opening
 * the EOP. `Choreography` joins the opening moves, which play once, and the repeated moves into
 * one list of slices, with markers around the repeated part. Targets are fractions of the view's
 * size, and durations are multiplied by one shared factor. Each loop ends where its opening left
 * the hand, so that the repeats join up.
 */
#include "agents/tutorial/StockTutorials.h"

namespace QudaPlatform {
namespace {

using namespace TutorialCommonConstants;
using enum TutorialAnimationSlice::Hand;
using enum TutorialAnimationSlice::FingerState;
using enum Ease;

// The finger state holds during the whole move. A move to where the hand already is makes a pause.
struct Move {
    TutorialAnimationSlice::Hand Hand;
    float Duration;
    TutorialAnimationSlice::FingerState Finger;
    Vector2 Target;
    Ease Easing = Linear;
};

// Playing writes the hands and the running sequence into the animation, so every call makes a new
// one. Playback gives the markers to both hands, which therefore loop over the same part of the
// list.
std::shared_ptr<TutorialAnimation> Choreography(std::string name, TutorialAnimationType type,
                                                const std::vector<Move>& opening, const std::vector<Move>& loop) {
    const auto animation = std::make_shared<TutorialAnimation>(std::move(name), type);
    const auto add = [&](const Move& move) {
        animation->AddSlice(
            {move.Duration * FigmaAnimationScaleFactor, move.Hand, move.Finger, true, move.Target, move.Easing});
    };
    std::ranges::for_each(opening, add);
    animation->AddMarker(TutorialAnimationSlice::MarkerType::BeginLoop);
    std::ranges::for_each(loop, add);
    animation->AddMarker(TutorialAnimationSlice::MarkerType::EndLoop);
    return animation;
}

} // namespace

std::shared_ptr<TutorialAnimation> CreateRotateTutorialAnimation() {
    // The pressed finger drags from 0.5 to 0.7 of the width, holds, and drags back to 0.5.
    return Choreography(RotateTutorialName, TutorialAnimationType::Scene,
                        {{Left, 0.05f, Default, {0.6f, 0.5f}},
                         {Left, 0.3f, Default, {0.5f, 0.5f}, InOutCubic},
                         {Left, 0.3f, Default, {0.5f, 0.5f}}},
                        {{Left, 1, Pressed, {0.7f, 0.5f}, InOutSine},
                         {Left, 0.3f, Pressed, {0.7f, 0.5f}, InOutCubic},
                         {Left, 1, Pressed, {0.5f, 0.5f}, InOutSine}});
}

std::shared_ptr<TutorialAnimation> CreateZoomTutorialAnimation() {
    constexpr Vector2 left(0.55f, 0.5f), right(0.72f, 0.6f), leftSpread(0.45f, 0.4f), rightSpread(0.82f, 0.7f);
    // Each hand plays its own moves one after another, so both need equal times to stay together:
    // either loop takes 0.8 + 0.3 + 0.8 + 0.3 = 2.2 before scaling.
    return Choreography(ZoomTutorialName, TutorialAnimationType::Scene,
                        {{Left, 0, Default, left},
                         {Right, 0, Default, right},
                         {Left, 0.5f, Default, left},
                         {Right, 0.5f, Default, right}},
                        {{Left, 0.8f, Pressed, leftSpread},
                         {Right, 0.8f, Pressed, rightSpread},
                         {Left, 0.3f, Pressed, leftSpread},
                         {Right, 0.3f, Pressed, rightSpread},
                         {Left, 0.8f, Pressed, left},
                         {Right, 0.8f, Pressed, right},
                         {Left, 0.3f, Pressed, left},
                         {Right, 0.3f, Pressed, right}});
}

std::shared_ptr<TutorialAnimation> CreateEopCloseTutorialAnimation() {
    constexpr Vector2 edge(1, 0.5f), pulled(0.9f, 0.5f);
    // The finger presses at the right edge, pulls to 0.9 of the width, waits and lifts there. The
    // way back is unpressed, so that only the pull reads as the gesture.
    return Choreography(EopCloseTutorialName, TutorialAnimationType::EopFullScreen,
                        {{Right, 0, Default, {0.7f, 0.5f}}, {Right, 0.5f, Default, edge, InOutQuad}},
                        {{Right, 0.1f, Default, edge, InOutQuad},
                         {Right, 0.1f, Pressed, edge, InOutQuad},
                         {Right, 0.6f, Pressed, pulled, InOutQuad},
                         {Right, 0.6f, Pressed, pulled, InOutQuad},
                         {Right, 0.6f, Default, pulled, InOutQuad},
                         {Right, 0.5f, Default, edge, InOutQuad}});
}

std::shared_ptr<TutorialAnimation> CreateEopOpenTutorialAnimation() {
    constexpr Vector2 edge(0.2f, 0.5f), pulled(0.35f, 0.5f);
    // The first move takes no time: it only sets where the hand appears, before it goes to the
    // edge where the loop starts.
    return Choreography(EopOpenTutorialName, TutorialAnimationType::Eop,
                        {{Right, 0, Default, pulled}, {Right, 0.3f, Default, edge, InOutBounce}},
                        {{Right, 1, Pressed, pulled, InOutQuad},
                         {Right, 0.3f, Default, edge, InOutQuad},
                         {Right, 0.1f, Default, edge, InOutQuad}});
}

} // namespace QudaPlatform
