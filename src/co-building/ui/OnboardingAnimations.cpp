/*
 * Builds a looping spinner, and a confirm button that shows another spinner while it waits. The
 * first spinner's movement is data: lists of steps that Track turns into one sequence each, and
 * that OnCreate runs together inside a master sequence. OnEnable and OnDisable only play and pause
 * that master, so OnCreate has to build it first.
 */
#include "co-building/ui/OnboardingAnimations.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/sprites/SpriteBuilder.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<VnSpinnerAnimation> SPINNER_TEMPLATE{"Prefabs/CoBuilding/VnSpinner",
                                                            &VnSpinnerAnimation::Template};

constexpr float PAUSE = 0.5f;

enum class Channel { X, Y, Angle, Turn };

/// One step of a track; the steps of a track follow one another.
struct Step {
    Channel Changes;
    float Target;
    float Duration;
    Ease Easing = Ease::InOutQuad;
};

using enum Channel;

/// A pause within a track.
constexpr Step Wait(float seconds) { return {X, std::numeric_limits<float>::quiet_NaN(), seconds}; }

// Each track ends in the pose that Template sets (top plate at 41.3 and 0 degrees, bottom plate at
// 0, -48 and 180 degrees, core after whole turns), so the loop restarts without a jump; change
// both together.
const std::vector<Step> TOP_PLATE_Y{{Y, 70, 0.54f, Ease::OutQuad}, Wait(0.81f), {Y, 41.3f, 0.99f, Ease::InBack}};
const std::vector<Step> TOP_PLATE_ANGLE{{Turn, 10, 0.36f}, {Angle, -5, 1.53f}, {Angle, 0, 0.78f, Ease::OutExpo}};
const std::vector<Step> BOTTOM_PLATE_Y{{Y, -70, 0.54f, Ease::OutQuad}, Wait(0.81f), {Y, -48, 0.99f, Ease::InBack}};
const std::vector<Step> BOTTOM_PLATE_X{{X, -3, 0.36f}, {X, 3, 1.32f}, {X, 0, 0.36f}};
const std::vector<Step> BOTTOM_PLATE_ANGLE{{Angle, 190, 0.3f}, {Angle, 170, 1.2f}, {Angle, 180, 0.81f}};
// Two whole turns: -720 degrees is the same orientation as 0, so the step uses Turn, whose mode
// lets the angle run past 360.
const std::vector<Step> CORE_ANGLE{{Turn, -720, 2.31f, Ease::InOutBack}};

Tween TweenOf(RectTransform* rect, const Step& step) {
    switch (step.Changes) {
    case X: return Tweens::AnchoredPositionX(rect, step.Target, step.Duration);
    case Y: return Tweens::AnchoredPositionY(rect, step.Target, step.Duration);
    case Angle: return Tweens::LocalRotate(rect, Vector3(0, 0, step.Target), step.Duration);
    case Turn: return Tweens::LocalRotate(rect, Vector3(0, 0, step.Target), step.Duration, RotateMode::Beyond360);
    }
    return {};
}

Sequence Track(Object* owner, RectTransform* rect, const std::vector<Step>& steps) {
    const Sequence track = Sequence::Create(owner);
    for (const Step& step : steps) {
        // Wait marks a pause with a NaN target, which == would not find; its channel X is filler
        // and never reaches TweenOf.
        if (std::isnan(step.Target))
            track.AppendInterval(step.Duration);
        else
            track.Append(TweenOf(rect, step).SetEase(step.Easing));
    }
    return track;
}

Ref<Sprite> PlateSprite() {
    return Sprites::Shared("VnSpinnerPlate", [] {
        const Shape plate =
            Shape::Box({0, 0, 48, 12}, 3) + Shape::Box({6, 12, 10, 5}, 2) + Shape::Box({32, 12, 10, 5}, 2);
        return SpriteBuilder(48, 17, 4).Fill(plate);
    });
}

Ref<Sprite> CoreSprite() {
    return Sprites::Shared("VnSpinnerCore",
                           [] { return SpriteBuilder(24, 24, 4).Fill(Shape::Box({0, 0, 24, 24}, 6)); });
}

} // namespace

Ui::Node VnSpinnerAnimation::Template() {
    using Self = VnSpinnerAnimation;
    return Ui::Node("VnSpinner")
        .Size(96, 160)
        .With<Self>()
        .Children({
            Ui::Picture("BottomPlate", PlateSprite(), Color::FromHex(0x1F74DB))
                .Size(48, 17)
                .Offset({0, -48})
                .Rotate(180)
                .Into(&Self::_bottomPlate),
            Ui::Picture("Core", CoreSprite(), Color::FromHex(0xFFC21F)).Size(24).Into(&Self::_core),
            Ui::Picture("TopPlate", PlateSprite(), Color::FromHex(0xE0312B))
                .Size(48, 17)
                .Offset({0, 41.3f})
                .Into(&Self::_topPlate),
        });
}

void VnSpinnerAnimation::OnCreate() {
    // Paused because OnEnable does the playing, and kept from killing itself because the handle is
    // used until OnDestroy.
    _sequence = Sequence::Create(this).SetAutoKill(false).Pause();
    // Inserting at 0 runs the tracks side by side. The longest, the top plate's angle, takes 0.36
    // + 1.53 + 0.78 = 2.67 seconds, so with the pause appended one round lasts 3.17 seconds.
    _sequence.Insert(0, Track(this, _topPlate, TOP_PLATE_Y))
        .Insert(0, Track(this, _topPlate, TOP_PLATE_ANGLE))
        .Insert(0, Track(this, _bottomPlate, BOTTOM_PLATE_Y))
        .Insert(0, Track(this, _bottomPlate, BOTTOM_PLATE_X))
        .Insert(0, Track(this, _bottomPlate, BOTTOM_PLATE_ANGLE))
        .Insert(0, Track(this, _core, CORE_ANGLE))
        .AppendInterval(PAUSE)
        .SetLoops(Sequence::ENDLESS);
}

Ui::Node BuildSelectorConfirmButton::Template(std::string name, const ButtonOptions& options) {
    using Self = BuildSelectorConfirmButton;
    // The setup lambda holds its own copy of the options, so it does not depend on how long the
    // caller's object lives. The spinner stays inactive until SetWaiting shows it.
    return Ui::Node(std::move(name))
        .With([options](Self& button) { button.SetOptions(options); })
        .Children({
            ClassicSwapAnimation::Template().Size(48).Inactive().IgnoreLayout().Into(&Self::_spinner),
        });
}

void BuildSelectorConfirmButton::SetWaiting(bool waiting) {
    if (_spinner) {
        _spinner->SetEnabled(waiting);
        _spinner->GetSceneObject()->SetActive(waiting);
    }
    // Ending the wait enables the button whatever its state was before.
    SetEnabled(!waiting);
    // Qualified, because the plain name would call this method again.
    ConfigurableButton::SetWaiting(waiting);
}

} // namespace QudaPlatform::CoBuilding
