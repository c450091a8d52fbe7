/*
 * Puts the back button, slider and start button into one safe area that can be switched off as a
 * whole, and turns their input into the events inherited from the interface. After SetOverride the
 * host's controls raise those same events through this object, while calls about the camera,
 * slider and padding go on to the host. Listeners therefore need not know which set of controls is
 * in use.
 */
#include "single-user/previewer/ModelPreviewerPresentation.h"

#include "engine/tween/Tweens.h"
#include "services/localization/LocalizationService.h"
#include "visualizer/navigation/SliderControl.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ModelPreviewerPresentation> TEMPLATE{"Presentations/ModelPreviewer"};

constexpr float CAMERA_ANIMATION_DURATION = 0.5f;

} // namespace

Ui::Node ModelPreviewerPresentation::Template() {
    using namespace Kit;
    using Self = ModelPreviewerPresentation;
    // clang-format off
    return Node().Screen().Children({
        SafeArea().Into(&Self::_controls).Children({
            RoundButton("PreviewerBack", Types::Icon::ArrowLeft).At(Align::TopLeft).Into(&Self::_backButton),
            ActionButton("StartBuilding", {.size = Types::Size::Small}).At(Align::TopRight).Into(&Self::_startBuildingButton),
            SliderControl::Template().Dock(Align::Bottom, SliderControl::HEIGHT, {24, 0}).Into(&Self::_sliderControl),
        }),
    });
    // clang-format on
}

void ModelPreviewerPresentation::OnCreate() {
    _backButton->OnClick += Bind(this, [this] { BackClicked(); });
    _startBuildingButton->OnClick += Bind(this, [this] { StartBuildingClicked(); });
    _sliderControl->Dragged += Bind(this, [this](int step) { OnDrag(step); });
    // Watches this object's own rectangle and not that of the controls, which SetOverride switches
    // off.
    GetRectTransform()->RectChanged += Bind(this, [this] { PresentationRectChanged(); });
}

void ModelPreviewerPresentation::UpdateLocalizations() {
    _startBuildingButton->SetText(Require(GetLocalizationService()).GetString("Previewer/StartBuilding"));
}

void ModelPreviewerPresentation::SetOverride(IOverrideableModelPreviewerPresentation* hostControls) {
    if (!hostControls) return;
    _override = hostControls;
    // All three controls are children of this safe area, so one call hides them together.
    _controls->SetActive(false);
    hostControls->BackClicked += Bind(this, [this] { BackClicked(); });
    hostControls->StartBuildingClicked += Bind(this, [this] { StartBuildingClicked(); });
    hostControls->OnDrag += Bind(this, [this](int step) { OnDrag(step); });
}

std::shared_ptr<AnimationMonitor> ModelPreviewerPresentation::StartCameraAnimation() {
    if (_override) return _override->StartCameraAnimation();
    const auto monitor = std::make_shared<AnimationMonitor>();
    // Both callbacks hold the monitor by shared pointer, so it outlives this call. Progress
    // follows the eased value; IsComplete is set in OnComplete, together with a Progress of
    // exactly 1.
    Tweens::Value(this, 0.0f, 1.0f, CAMERA_ANIMATION_DURATION,
                  [monitor](float progress) { monitor->Progress = progress; })
        .SetEase(Ease::InOutQuint)
        .OnComplete([monitor] { *monitor = {.Progress = 1, .IsComplete = true}; });
    return monitor;
}

void ModelPreviewerPresentation::SetSliderMaxValue(int maxValue) {
    if (_override) return _override->SetSliderMaxValue(maxValue);
    _sliderControl->SetShouldUpdateSliderProgress(true);
    _sliderControl->SetSliderMaxValue(maxValue);
    // This moves the handle too. Moved first, the handle would take the progress for no change, and the fill would
    // stay at the start with the whole track drawn as a drag.
    _sliderControl->SetProgressWithoutNotify(maxValue);
}

void ModelPreviewerPresentation::SetSliderIndex(int index) {
    if (_override) return _override->SetSliderIndex(index);
    _sliderControl->SetSliderValue(index);
}

// Gives the strips that the controls cover at the lower and upper screen edges. On a screen 1080
// pixels high, with the slider's top at 120 and the button's lower edge at 980, the result is {0,
// 120, 0, 100}.
Padding ModelPreviewerPresentation::GetPadding() {
    if (_override) return _override->GetPadding();
    // On an overlay canvas, world corners are pixels.
    const float sliderTop = RectOf(_sliderControl)->WorldCorners()[1].y;
    const float buttonBottom = RectOf(_backButton)->WorldCorners()[0].y;
    return {0, sliderTop, 0, static_cast<float>(Screen::Height()) - buttonBottom};
}

} // namespace QudaPlatform
