#include "single-user/closing-moment/HoYMClosingMomentAnimatorControl.h"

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

Ref<AnimationClip> Change(const std::string& name, Look from, Look to) {
    ClipBuilder clip("HoYMClosingMoment" + name);
    const auto fade = [&](const char* path, bool Look::* part) {
        clip.Animate(path, Animated::Alpha,
                     {{0, from.*part ? 1.0f : 0.0f}, {1, to.*part ? 1.0f : 0.0f, Ease::InOutQuad}});
        clip.Hold(path, Animated::BlocksRaycasts, to.*part);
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
    _animator->SetController(ControllerBuilder("ClosingMoment")
                                 .State(Change("Closed", CLOSED, CLOSED))
                                 .State(Change("Hidden", HIDDEN, HIDDEN))
                                 .State(Change("Phase1", PHASE_1, PHASE_1))
                                 .State(Change("Phase2", PHASE_2, PHASE_2))
                                 .State(Change("Phase1SlideOut", PHASE_1, CLOSED))
                                 .State(Change("Phase2SlideOut", PHASE_2, CLOSED))
                                 .State(Change("Phase2SlideIn", CLOSED, PHASE_2))
                                 .State(Change("Phase2SlideInNoVideo", HIDDEN, PHASE_1)));
}

void HoYMClosingMomentAnimatorControl::Play(const std::string& stateName) {
    EnableAnimator();
    _animator->Play(stateName);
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
    return _animator->IsActiveAndEnabled() && _animator->CurrentState().NormalizedTime < 1;
}

} // namespace QudaPlatform
