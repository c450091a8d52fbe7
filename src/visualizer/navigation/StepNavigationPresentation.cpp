/*
 * Builds the controls for stepping through a model and turns their raw input into the events of
 * the view. The node tree fills the member handles, OnCreate then connects the buttons and the
 * slider to the public events, and the setters change what is seen. Two buttons take turns as the
 * next button, and _activeNextButton points at the current one, so most next-button calls go
 * through it. The chosen ProgressVisuals decides whether SetSliderIndex moves the slider, flashes
 * a progress bar or does neither.
 */
#include "visualizer/navigation/StepNavigationPresentation.h"

#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "services/audio/IAudioManager.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/accessibility/AccessibilityButton.h"
#include "ui-kit/components/ProgressBar.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/resources/MorvikResources.h"
#include "ui-kit/tokens/Margin.h"
#include "visualizer/navigation/ElementShowHideTween.h"
#include "visualizer/navigation/FitBetween.h"
#include "visualizer/navigation/SliderControl.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<StepNavigationPresentation> TEMPLATE{"Presentations/NaturalScale/StepNavigation"};

constexpr float GAP_ABOVE_SLIDER = 16;
constexpr int SPARKLE_COUNT = 8;

/// A fading button takes no taps, so the fades are short.
Ui::Node Fading(Ui::Node element) {
    // SetElementVisibility and Relay both require the tween added here, so an element that goes
    // through either of them has to be built with this.
    return element.Group().With([](ElementShowHideTween& tween) {
        tween.ShowFadeDuration = 0.2f;
        tween.ShowJumpDuration = 0.3f;
        tween.HideDuration = 0.2f;
    });
}

// ComputeButtonsTop measures with these same options, so a change of size here moves the computed
// top along with the real buttons.
ButtonOptions StepButtonOptions(Types::Icon icon, Types::ColorStyle style, const char* sound) {
    return {.style = style, .icon = icon, .autoSizeWithBreakpoints = true, .audioId = sound};
}

// The accessibility button is not optional: SetButtonEnabled and UpdateLocalizations both require
// it on each step button.
Ui::Node StepButton(std::string name, Types::Icon icon, Types::ColorStyle style, const char* sound, Align corner) {
    return Fading(Kit::ActionButton(std::move(name), StepButtonOptions(icon, style, sound)))
        .At(corner)
        .With<AccessibilityButton>();
}

/// Beside the button in that corner.
Ui::Node FlashingBar(std::string name, Align corner, float inwards) {
    using namespace Kit;
    const Node sparkle = Picture("Sparkle", Sprites::Icon("star"), Colors::Yellow200).Size(16);
    // The sign of `inwards` points to the middle of the screen: 1 for the left corner and -1 for
    // the right one, so a distance of 108 becomes an x of 108 or -108.
    return Node(std::move(name))
        .Width(ByDevice(160, 220))
        .At(corner, {inwards * ByDevice(108, 136), ByDevice(14, 18)})
        .Group(0)
        .PassTouches()
        .With<ProgressBar, SparkleAnimationController>()
        .Children({
            Node("Sparkles")
                .Size(0)
                .Inactive()
                .Into(&SparkleAnimationController::ParticleContainer)
                .Children(std::vector(SPARKLE_COUNT, sparkle)),
        });
}

void SetElementVisibility(const Component& element, bool visible, bool immediate = false) {
    const auto* button = element.GetComponent<ConfigurableButton>();
    if (auto* spoken = element.GetComponent<AccessibilityButton>())
        spoken->SetEnabled(button ? button->IsEnabled() : visible);
    // Touches are switched at once, ahead of the fade, so an element on its way out no longer
    // takes them.
    element.RequireComponent<CanvasGroup>()->SetBlocksRaycasts(visible);

    auto* tween = element.RequireComponent<ElementShowHideTween>();
    if (visible)
        tween->Show(immediate);
    else
        tween->Hide(immediate);
}

void SetButtonEnabled(ConfigurableButton& button, bool enabled) {
    button.SetEnabled(enabled);
    button.RequireComponent<AccessibilityButton>()->SetEnabled(enabled);
}

} // namespace

void ProgressBarAnimationController::Play(const ProgressBarAnimationSettings& settings, float progress) {
    ProgressBar* bar = Bar;
    bar->GetSceneObject()->SetActive(true);
    // Has to come before GetProgress below: finishing a running flash puts the bar at that flash's
    // target, and the new fill starts from there instead of from a value halfway.
    Stop();

    auto* group = bar->RequireComponent<CanvasGroup>();
    const Tween fill = Tweens::Value(bar, bar->GetProgress(), progress, settings.progressUpdateDuration,
                                     [bar](float value) { bar->SetProgress(value); });
    // Fading in and filling start together. The fade-out is timed from the start of the flash, not
    // from the end of the fade-in: with a fade-in of 0.2 and a visibleDuration of 1, the bar
    // stands fully opaque for 0.8.
    _currentSequence = Sequence::Create(bar)
                           .Insert(0, Tweens::Fade(group, 1, settings.fadeInDuration).SetEase(settings.fadeInEase))
                           .Insert(0, fill.SetEase(settings.progressUpdateEase))
                           .Insert(settings.visibleDuration,
                                   Tweens::Fade(group, 0, settings.fadeOutDuration).SetEase(settings.fadeOutEase));

    // Sparkles are optional; a bar without them still fades and fills.
    if (auto* sparkles = bar->GetComponent<SparkleAnimationController>()) {
        const Rect area = bar->GetRectTransform()->GetRect();
        sparkles->ParticleContainer->SetAsLastSibling();
        // The burst sits where the fill will end, measured from the middle of the bar: on a bar
        // 160 wide, a progress of 0.75 puts it 160 * 0.25 = 40 right of the centre, and a progress
        // of 0 puts it 80 to the left.
        _currentSequence.Insert(
            0, sparkles->CreateSparkleAnimation(settings, area.Center() + Vector2(area.width * (progress - 0.5f), 0)));
    }
}

// The next and completion buttons share the bottom right corner, so only one of them may be
// active. The tree starts with the completion button inactive and _activeNextButton on the plain
// one, the same state SetNextButtonClassic brings back.
Ui::Node StepNavigationPresentation::Template() {
    using namespace Kit;
    using namespace PlatformAudioIds;
    using Self = StepNavigationPresentation;
    using Flash = ProgressBarAnimationController;
    using Types::ColorStyle;
    // clang-format off
    return Node().Screen().Children({
        SafeArea().Children({
            Node("PartsPanelColumn").At(Align::BottomLeft).Into(&Self::_partsPanelColumn),
            Fading(SliderControl::Template())
                .Anchors({0, 0}, {1, 0})
                .Height(SliderControl::HEIGHT)
                .Set(&FitBetween::Spacing, SpaceSize::Sm)
                .Into(&Self::_sliderControl),
            FlashingBar("PreviousProgressBar", Align::BottomLeft, 1).Into(&Self::_progressBarPrevious, &Flash::Bar),
            FlashingBar("NextProgressBar", Align::BottomRight, -1).Into(&Self::_progressBarNext, &Flash::Bar),
            StepButton("BackButton", Types::Icon::ArrowLeft, ColorStyle::Secondary, BuildBack, Align::BottomLeft)
                .Into(&Self::_previousButton),
            StepButton("NextButton", Types::Icon::ArrowRight, ColorStyle::Primary, BuildForward, Align::BottomRight)
                .Into(&Self::_nextButton)
                .Into(&Self::_activeNextButton),
            StepButton("CompletionButton", Types::Icon::Checkmark, ColorStyle::Positive, BuildForward,
                       Align::BottomRight)
                .Inactive()
                .Into(&Self::_completedButton),
        }),
    });
    // clang-format on
}

float StepNavigationPresentation::ComputeMarginOffset() {
    // The larger of the two counts, not their sum: a margin of 20 and a safe area of 34 give 34.
    return std::max(Margin::GetDisplayMargins(Screen::Orientation()).Bottom,
                    DisplayUtility::GetSafeAreasAsPoints().Bottom);
}

float StepNavigationPresentation::ComputeButtonsTop() {
    const ButtonOptions options = StepButtonOptions(Types::Icon::ArrowLeft, Types::ColorStyle::Secondary, "");
    return ComputeMarginOffset() + MorvikResources::GetButtonSize(options.GetSize());
}

float StepNavigationPresentation::ComputeSliderOffset(ProgressVisuals mode) {
    // With a margin offset of 34, the slider mode gives 34 + 36 + 16 = 86, or 98 with the larger
    // device value; the other modes give just 34.
    const float slider = mode == ProgressVisuals::ProgressSlider ? Kit::ByDevice(36, 48) + GAP_ABOVE_SLIDER : 0;
    return ComputeMarginOffset() + slider;
}

float StepNavigationPresentation::GetCameraPadding(ProgressVisuals mode) {
    static std::map<ProgressVisuals, float> paddings;
    // A mode asked for the first time gets a new entry of 0, which the next line takes as not yet
    // computed.
    float& padding = paddings[mode];
    if (padding <= 0) padding = ComputeSliderOffset(mode) * DisplayUtility::GetDisplayScaleFactor();
    return padding;
}

void StepNavigationPresentation::OnCreate() {
    // Both buttons feed the same events, so listeners need not know which of them is in place.
    for (ConfigurableButton* next : {_nextButton, _completedButton}) {
        Relay(next->OnClick, _activeNextButton, NextButtonClicked);
        Relay(next->OnRepeat, _activeNextButton, NextButtonRepeat);
        Relay(next->OnRepeatStopped, _activeNextButton, NextButtonRepeatStopped);
    }
    Relay(_previousButton->OnClick, _previousButton, PreviousButtonClicked);
    Relay(_previousButton->OnRepeat, _previousButton, PreviousButtonRepeat);
    Relay(_previousButton->OnRepeatStopped, _previousButton, PreviousButtonRepeatStopped);

    // Slider events are passed straight on, without the check for a running fade that Relay makes
    // for the buttons.
    _sliderControl->DragStarted += Bind(this, [this](int index) { SliderStartedDragging(index); });
    _sliderControl->OnProgressChanged += Bind(this, [this](int index) { SliderDraggedValueChanged(index); });
    _sliderControl->DragEnded += Bind(this, [this] { SliderDraggingReleased(); });
}

void StepNavigationPresentation::Relay(Event<>& from, const Handle<ConfigurableButton>& button, Event<>& to) {
    // The handle is captured by reference, so the check looks at the button that is active when
    // the event fires, not at the one from OnCreate. For the same reason `button` and `to` must be
    // members that live as long as the subscription, never temporaries.
    from += Bind(this, [&button, &to] {
        if (!button->RequireComponent<ElementShowHideTween>()->IsAnimating()) to();
    });
}

// Finishing the flashes leaves both bars faded out, so neither is stuck half visible when the view
// is enabled again.
void StepNavigationPresentation::OnDisable() {
    _progressBarNext.Stop();
    _progressBarPrevious.Stop();
}

void StepNavigationPresentation::UpdateLocalizations() {
    const auto label = [this](const Component* button, const std::string& key) {
        button->RequireComponent<AccessibilityButton>()->SetLabel(GetLocalizationService()->GetString(key));
    };
    // Must precede the first call of `label`, which dereferences the service. Without a service
    // the labels stay as they are.
    if (!GetLocalizationService()) return;
    label(_previousButton, "step_navigation_back");
    label(_nextButton, "step_navigation_next");
    label(_completedButton, "step_navigation_finish");
}

void StepNavigationPresentation::Show(Action<> onComplete) {
    // While showing is disabled nothing changes, not even _showing, but onComplete still runs so
    // that a waiting caller can go on.
    if (!_showingDisabled) {
        _showing = true;
        SetElementVisibility(*_activeNextButton, true);
        SetElementVisibility(*_previousButton, true);
        SetElementVisibility(*_sliderControl, _shouldShowSlider);
    }
    onComplete();
}

void StepNavigationPresentation::Hide(Action<> onComplete) {
    // Unlike Show, this takes effect while showing is disabled too.
    _showing = false;
    SetElementVisibility(*_activeNextButton, false);
    SetElementVisibility(*_previousButton, false);
    SetElementVisibility(*_sliderControl, false);
    onComplete();
}

void StepNavigationPresentation::HideImmediate() {
    _showing = false;
    SetElementVisibility(*_previousButton, false, true);
    SetElementVisibility(*_nextButton, false, true);
    SetElementVisibility(*_sliderControl, false, true);
}

// _showing starts out true, so a view that was never told to show counts as showing once its
// object is active in the hierarchy.
bool StepNavigationPresentation::IsShowing() const { return _showing && GetSceneObject()->ActiveInHierarchy(); }

void StepNavigationPresentation::SetShowingDisabled(bool disabled) {
    _showingDisabled = disabled;
    // Only the canvas is switched, and the state of the elements is kept. A Show that came while
    // this was disabled is not made up for when it is enabled again.
    RequireComponent<Canvas>()->SetEnabled(!disabled);
}

void StepNavigationPresentation::SetProgressVisuals(ProgressVisuals progressVisuals) {
    _progressVisuals = progressVisuals;
    // Replaces whatever SetSliderVisibility chose before.
    _shouldShowSlider = progressVisuals == ProgressVisuals::ProgressSlider;
    _sliderControl->GetSceneObject()->SetActive(_shouldShowSlider);
    for (const ProgressBar* bar : {_progressBarNext.Bar, _progressBarPrevious.Bar}) {
        bar->GetSceneObject()->SetActive(progressVisuals == ProgressVisuals::ProgressBar);
        // An active bar stays transparent until Play fades it in.
        bar->RequireComponent<CanvasGroup>()->SetAlpha(0);
    }
    FitSlider();
}

void StepNavigationPresentation::SetPanelColumnWidth(float width) {
    // Spares a new layout when the same width is reported again.
    if (width == _panelColumnWidth) return;
    _panelColumnWidth = width;
    FitSlider();
}

// Has to run after each change to a width the slider depends on, which is why the setters for the
// panel's width, the button's text and the progress visuals all end with it.
void StepNavigationPresentation::FitSlider() {
    // An open parts panel's column reaches down beside the Back button and is wider than it, so the slider would
    // start inside it, with its first steps under the panel's edge. A collapsed, hidden or full-screen panel leaves
    // the room free.
    RectTransform* back = _previousButton->GetRectTransform();
    // The column takes the wider of the two: a Back button 64 wide beside a panel of 300 gives
    // 300, and with a panel width of 0 it gives 64.
    _partsPanelColumn->SetSize({Math::Max(back->Width(), _panelColumnWidth), back->Height()});

    auto* fit = _sliderControl->RequireComponent<FitBetween>();
    fit->LeftSidedElement = _partsPanelColumn;
    fit->RightSidedElement = _nextButton->GetRectTransform();
    fit->Fit();
}

void StepNavigationPresentation::SetStepRange(int max) {
    // SetSliderIndex divides by this, so the range has to be set before the index for the bars to
    // show the right share.
    _sliderRange = max;
    _sliderControl->SetSliderMaxValue(max);
}

void StepNavigationPresentation::SetSliderIndex(int index) {
    // The slider is set even when the index is unchanged; only the bars skip a repeat, since it
    // would flash them for no movement.
    if (_progressVisuals == ProgressVisuals::ProgressSlider) _sliderControl->SetProgressWithoutNotify(index);
    if (_progressVisuals != ProgressVisuals::ProgressBar || index == _lastSliderIndex) return;

    // Both flashes are finished before any progress is set below, or a fill still running would
    // overwrite it.
    _progressBarNext.Stop();
    _progressBarPrevious.Stop();
    // Index 5 of a range of 20 gives 0.25; the casts keep integer division from making that 0. A
    // range of 0 gives 0 instead of a division by zero.
    const float progress = _sliderRange > 0 ? static_cast<float>(index) / static_cast<float>(_sliderRange) : 0;
    // The exchange stores the new index and returns the old one, so going from 4 to 5 is forward
    // and from 5 to 3 is back. The bar of the other direction takes the same progress without a
    // flash, so that its next fill starts from the current step.
    const bool isForward = std::exchange(_lastSliderIndex, index) < index;
    (isForward ? _progressBarNext : _progressBarPrevious).Play(_progressBarAnimationSettings, progress);
    (isForward ? _progressBarPrevious : _progressBarNext).Bar->SetProgress(progress);
}

void StepNavigationPresentation::SetSliderDragStart(int dragStartIndex) {
    _sliderControl->SetProgressValue(dragStartIndex);
}

void StepNavigationPresentation::SetSliderVisibility(bool isVisible) {
    // In the other modes _shouldShowSlider stays false, so a later Show does not bring the slider
    // up.
    if (_progressVisuals != ProgressVisuals::ProgressSlider) return;
    // Remembered for Show, which would otherwise undo this choice.
    _shouldShowSlider = isVisible;
    SetElementVisibility(*_sliderControl, isVisible);
}

void StepNavigationPresentation::ToggleCompleteCheckmarkAtEnd(bool enabled) {
    _sliderControl->ToggleCompleteCheckmarkAtEnd(enabled);
}

void StepNavigationPresentation::SetNextButtonClassic() {
    _nextButton->GetSceneObject()->SetActive(true);
    _completedButton->GetSceneObject()->SetActive(false);
    // Nothing is carried over between the two buttons: visibility, enabling, locking and waiting
    // go to whichever is active at the time of the call, so set them after the swap.
    _activeNextButton = _nextButton;
    SetNextButtonText("");
}

void StepNavigationPresentation::SetNextButtonComplete() {
    _nextButton->GetSceneObject()->SetActive(false);
    _completedButton->GetSceneObject()->SetActive(true);
    // Clears a waiting state that may be left from the button's last use.
    _completedButton->SetWaiting(false);
    _activeNextButton = _completedButton;
}

void StepNavigationPresentation::SetNextButtonText(const std::string& text) {
    // The text belongs to the plain next button even while the completion button is active. An
    // unchanged text returns early, as the button's width, and so the slider's fit, stays the
    // same.
    if (text == _nextButton->GetOptions()->text) return;
    _nextButton->SetText(text);
    FitSlider();
}

void StepNavigationPresentation::SetNextButtonVisibility(bool isVisible) {
    SetElementVisibility(*_activeNextButton, isVisible);
}

void StepNavigationPresentation::SetPreviousButtonVisibility(bool isVisible) {
    SetElementVisibility(*_previousButton, isVisible);
}

void StepNavigationPresentation::SetNextButtonEnabled(bool enabled) { SetButtonEnabled(*_activeNextButton, enabled); }

void StepNavigationPresentation::SetPreviousButtonEnabled(bool enabled) { SetButtonEnabled(*_previousButton, enabled); }

} // namespace QudaPlatform
