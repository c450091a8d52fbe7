#pragma once

#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"
#include "ui-kit/animation/SparkleAnimationController.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace QudaPlatform {

class ProgressBar;
class SliderControl;

/// Flashes one progress bar: it fades in, fills with a burst of sparkles and fades out again.
class ProgressBarAnimationController {
public:
    Handle<ProgressBar> Bar;

    void Play(const ProgressBarAnimationSettings& settings, float progress);
    /// Jumps to the end of a running flash.
    void Stop() const { _currentSequence.Complete(); }

private:
    Sequence _currentSequence;
};

/// The two step buttons in the bottom corners, with a slider or two progress bars between them.
class StepNavigationPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// The points below the buttons.
    static float ComputeMarginOffset();
    /// The points from the bottom edge to the top of the buttons.
    static float ComputeButtonsTop();
    /// The same with the slider, where there is one, and a gap above it.
    static float ComputeSliderOffset(ProgressVisuals mode);
    /// That in pixels, as it was when first asked for the mode.
    static float GetCameraPadding(ProgressVisuals mode);

    Event<> NextButtonClicked;
    Event<> PreviousButtonClicked;
    Event<> NextButtonRepeat;
    Event<> NextButtonRepeatStopped;
    Event<> PreviousButtonRepeat;
    Event<> PreviousButtonRepeatStopped;
    Event<int> SliderDraggedValueChanged;
    Event<int> SliderStartedDragging;
    Event<> SliderDraggingReleased;

    /// These two call back at once, not when the animation ends.
    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    /// Leaves the completion button as it is.
    void HideImmediate() override;
    bool IsShowing() const override;
    void SetShowingDisabled(bool disabled);
    /// The buttons stay as they are under whatever covers them.
    void SetOccluded(StepNavigationOcclusionSettings) {}

    void SetProgressVisuals(ProgressVisuals progressVisuals);
    void SetStepRange(int max);
    void SetSliderIndex(int index);
    void SetSliderDragStart(int dragStartIndex);
    void SetSliderVisibility(bool isVisible);
    void ToggleCompleteCheckmarkAtEnd(bool enabled);
    void SetPanelColumnWidth(float width);

    void SetNextButtonClassic();
    void SetNextButtonComplete();
    void SetNextButtonText(const std::string& text);
    void SetNextButtonVisibility(bool isVisible);
    void SetNextButtonEnabled(bool enabled);
    void SetNextButtonLocked(bool locked) { _activeNextButton->SetLocked(locked); }
    void PlayNextButtonWaiting() { _activeNextButton->SetWaiting(true); }
    void StopNextButtonWaiting() { _activeNextButton->SetWaiting(false); }
    void SetPreviousButtonVisibility(bool isVisible);
    void SetPreviousButtonEnabled(bool enabled);
    void SetPreviousButtonLocked(bool locked) { _previousButton->SetLocked(locked); }

    RectTransform* GetNextButtonRectTransform() const { return _nextButton->GetRectTransform(); }
    RectTransform* GetPreviousButtonRectTransform() const { return _previousButton->GetRectTransform(); }
    float ComputeBottomOffset() const { return GetCameraPadding(_progressVisuals); }

private:
    void OnCreate() override;
    void OnDisable() override;
    void UpdateLocalizations() override;
    void FitSlider();
    /// Passes an event of a button on, unless that button is fading.
    void Relay(Event<>& from, const Handle<ConfigurableButton>& button, Event<>& to);

    Handle<ConfigurableButton> _nextButton;
    Handle<ConfigurableButton> _completedButton;
    Handle<ConfigurableButton> _previousButton;
    Handle<ConfigurableButton> _activeNextButton;
    Handle<SliderControl> _sliderControl;
    /// The bottom of a parts panel's column, or the Back button where that is wider: the slider starts right of it.
    Handle<RectTransform> _partsPanelColumn;
    ProgressBarAnimationController _progressBarNext;
    ProgressBarAnimationController _progressBarPrevious;
    ProgressBarAnimationSettings _progressBarAnimationSettings;

    ProgressVisuals _progressVisuals = ProgressVisuals::None;
    float _panelColumnWidth = 0;
    int _sliderRange = 0;
    /// What the progress bars last showed.
    int _lastSliderIndex = 0;
    bool _shouldShowSlider = false;
    bool _showingDisabled = false;
    bool _showing = true;
};

using IStepNavigationPresentation = StepNavigationPresentation;

} // namespace QudaPlatform
