#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/agents/EventArgument.h"

// What the tutorial agent shares with the views that act its gestures out.
namespace QudaPlatform {

namespace TutorialCommonConstants {
inline constexpr const char* RotateTutorialName = "TUTORIAL_MOVE";
inline constexpr const char* ZoomTutorialName = "TUTORIAL_ZOOM";
inline constexpr const char* EopOpenTutorialName = "TUTORIAL_EOP_OPEN";
inline constexpr const char* EopCloseTutorialName = "TUTORIAL_EOP_CLOSE";
/// Stretches the duration of every stock slice.
inline constexpr float FigmaAnimationScaleFactor = 1.5f;
inline constexpr float HandShowDuration = 0.25f;
} // namespace TutorialCommonConstants

enum class TutorialAnimationType { Scene, EopFullScreen, Eop, External };

/// One hand on the screen.
class TutorialHand final : public Component {
public:
    Handle<SceneObject> DefaultFinger;
    Handle<SceneObject> PressedFinger;
    Handle<RectTransform> FingerTip;

    bool IsPressed() const { return _isPressed; }

    void SetPressed(bool isPressed) {
        DefaultFinger->SetActive(!isPressed);
        PressedFinger->SetActive(isPressed);
        _isPressed = isPressed;
    }

private:
    bool _isPressed = false;
};

/// One move of a hand, or a marker that opens or closes the looping part.
struct TutorialAnimationSlice {
    enum class Hand { Left, Right };
    enum class FingerState { Default, Pressed };
    enum class MarkerType { None, BeginLoop, EndLoop };

    /// In fractions of the tutorial's view.
    Vector2 TargetPosition;
    Engine::Ease Ease = Engine::Ease::Linear;
    Hand Type = Hand::Left;
    FingerState State = FingerState::Default;
    MarkerType Marker = MarkerType::None;
    float Duration = 0;
    /// A disabled slice hides the hand instead of moving it.
    bool IsEnabled = false;

    explicit TutorialAnimationSlice(MarkerType marker) : Marker(marker) {}
    TutorialAnimationSlice(float duration, Hand hand, FingerState state, bool isEnabled, Vector2 targetPosition,
                           Engine::Ease ease)
        : TargetPosition(targetPosition),
          Ease(ease),
          Type(hand),
          State(state),
          Duration(duration),
          IsEnabled(isEnabled) {}

    bool IsPressed() const { return State == FingerState::Pressed; }
};

/// One gesture tutorial. It is shared by `std::shared_ptr`.
struct TutorialAnimation {
    std::vector<TutorialAnimationSlice> Slices;
    std::string Name;
    TutorialAnimationType Type;
    /// The tutorial's view sets these three while it plays.
    Engine::Sequence Sequence;
    Handle<TutorialHand> LeftHand;
    Handle<TutorialHand> RightHand;

    TutorialAnimation(std::string name, TutorialAnimationType type) : Name(std::move(name)), Type(type) {}

    void AddSlice(const TutorialAnimationSlice& slice) { Slices.push_back(slice); }
    void AddMarker(TutorialAnimationSlice::MarkerType marker) { Slices.emplace_back(marker); }
};

/// The user has made the gesture that a tutorial teaches.
struct TutorialActionPerformedEventArgument : EventArgument {
    explicit TutorialActionPerformedEventArgument(std::string key) : TutorialAnimationKey(std::move(key)) {}
    std::string TutorialAnimationKey;
};

/// A touch that should dismiss a tutorial; an empty key means whichever is playing.
struct TutorialInterruptEventArgument : EventArgument {
    explicit TutorialInterruptEventArgument(std::string key = {}) : TutorialAnimationKey(std::move(key)) {}
    std::string TutorialAnimationKey;
};

} // namespace QudaPlatform
