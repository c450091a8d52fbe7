/*
 * Builds the closing moment's animations in code from a table of start and end looks, and plays
 * them by name. Construct turns each row of the table into a clip and a state of one controller.
 * Play then starts a state and remembers whether its end look includes the handle, which is what
 * ShowsHandle answers.
 */
#include "single-user/closing-moment/HoYMClosingMomentAnimatorControl.h"

#include <algorithm>
#include <array>

#include "engine/animation/AnimatedProperties.h"
#include "engine/async/Time.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform {
namespace {

constexpr float SPEED_MULTIPLIER = 2;

/// Which of the panel's parts can be seen and touched.
struct Look {
    bool Panel = false;
    bool BottomRow = false;
    bool BackButton = false;
    bool Handle = false;
};

constexpr Look HIDDEN{};
constexpr Look CLOSED{.Handle = true};
constexpr Look PHASE_1{.Panel = true, .BottomRow = true};
constexpr Look PHASE_2{.Panel = true, .BackButton = true};

/// A state, named for the change that it plays.
struct Change {
    const char* Name;
    Look From;
    Look To;
};

constexpr std::array CHANGES{
    Change{"Closed", CLOSED, CLOSED},          Change{"Hidden", HIDDEN, HIDDEN},
    Change{"Phase1", PHASE_1, PHASE_1},        Change{"Phase2", PHASE_2, PHASE_2},
    Change{"Phase1SlideOut", PHASE_1, CLOSED}, Change{"Phase2SlideOut", PHASE_2, CLOSED},
    Change{"Phase2SlideIn", CLOSED, PHASE_2},  Change{"Phase2SlideInNoVideo", HIDDEN, PHASE_1},
};

// The presentation puts the same prefix before the names it plays, so the two must change
// together.
std::string StateName(const Change& change) { return std::string("HoYMClosingMoment") + change.Name; }

Ref<AnimationClip> Clip(const Change& change) {
    ClipBuilder clip(StateName(change));
    const auto fade = [&](const char* path, bool Look::* part) {
        // Alpha eases over the clip, but touches follow the end look from the start: in
        // Phase1SlideOut the bottom row fades from 1 to 0 while it already lets touches through.
        clip.Animate(path, Animated::Alpha,
                     {{0, change.From.*part ? 1.0f : 0.0f}, {1, change.To.*part ? 1.0f : 0.0f, Ease::InOutQuad}});
        clip.Hold(path, Animated::BlocksRaycasts, change.To.*part);
    };
    fade("Panel", &Look::Panel);
    fade("Controls/BottomRow", &Look::BottomRow);
    fade("Controls/Back", &Look::BackButton);
    fade("Controls/RightSection", &Look::Handle);
    return clip;
}

} // namespace

void HoYMClosingMomentAnimatorControl::Construct() {
    Component::Construct();
    _animator = GetSceneObject()->AddComponent<Animator>();
    _animator->Speed = SPEED_MULTIPLIER;
    ControllerBuilder controller("ClosingMoment");
    for (const Change& change : CHANGES) controller.State(Clip(change));
    _animator->SetController(controller);
}

void HoYMClosingMomentAnimatorControl::Play(const std::string& stateName) {
    EnableAnimator();
    _animator->Play(stateName);
    // A name outside the table leaves the flag as it was. For a known one the flag describes the
    // end of the fade as soon as the fade starts.
    const auto played = std::ranges::find(CHANGES, stateName, StateName);
    if (played != CHANGES.end()) _showsHandle = played->To.Handle;
}

void HoYMClosingMomentAnimatorControl::EnableAnimator() {
    GetSceneObject()->SetActive(true);
    _animator->SetEnabled(true);
}

void HoYMClosingMomentAnimatorControl::DisableAnimator() {
    _animator->SetEnabled(false);
    _animator->Advance(Time::Delta());
}

bool HoYMClosingMomentAnimatorControl::IsAnimatorPlaying() const {
    // A state that has reached its end counts as finished even while the animator stays enabled.
    return _animator->IsActiveAndEnabled() && _animator->CurrentState().NormalizedTime < 1;
}

} // namespace QudaPlatform
