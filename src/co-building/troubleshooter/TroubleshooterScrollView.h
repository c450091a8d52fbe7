#pragma once

#include <memory>

#include "co-building/troubleshooter/TroubleshooterSlider.h"
#include "co-building/troubleshooter/TroubleshooterViewport.h"
#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform::CoBuilding {

class VarnelFranchiseData;

/// The troubleshooter's step selector: a row of step thumbnails whose edges fade out, under a slider. The builder
/// drags or flings the row, taps a thumbnail, or taps or drags the slider; it reports when a selection starts, each
/// step it passes, and the step where it comes to rest. It builds its own tree under the rectangle it is put in.
class TroubleshooterScrollView final : public UiComponent,
                                       public virtual IPointerDownHandler,
                                       public virtual IPointerUpHandler,
                                       public virtual IBeginDragHandler,
                                       public virtual IDragHandler,
                                       public virtual IEndDragHandler {
public:
    /// The gap between the row's band and the slider.
    static constexpr float SpacingSliderToViewport = 8;

    /// The current step changed during an interaction, or through `SetCurrentStep`.
    Event<int> OnProgressChanged;
    /// Carries the step that was current when it began.
    Event<int> SelectionStarted;
    /// Carries the step where it came to rest.
    Event<int> SelectionEndedWithValue;

    /// Each entry into the troubleshooter brings new steps and a new loader; every slot is built again.
    void SetTimelineData(VarnelImageLoader* imageLoader, const std::vector<Ref<TimelineStep>>& timelineSteps);
    /// Thumbnails attached from now on take the theme's light colour.
    void SetFranchiseData(const VarnelFranchiseData* data);
    /// Moves there with the tap's snap and reports it, unless it is the step shown and the row is at rest.
    void SetCurrentStep(int value);
    /// Puts the row on the step at once, and reports nothing.
    void SetCurrentStepWithoutNotify(int value);
    void ToggleCompleteCheckmarkAtEnd(bool value);
    void SetActive(bool isVisible);
    void SetSliderVisibility(bool isVisible);
    /// The height of the rectangle it sits in, which the layout sets.
    float GetFullHeight() const;

    int GetProgressValue() const { return _currentStep; }
    bool IsCheckmarkAtTheEnd() const { return !_sliderConfig || _sliderConfig->ShowCheckmarkAtEnd; }
    bool IsSliderAtTheEnd() const { return StepCount() == _currentStep + 1; }
    int StepCount() const { return static_cast<int>(_timelineSteps.size()); }
    /// The value that the slider shows for a step.
    float NormalizedValue(int step) const;

    TroubleshooterSlider* Slider() const { return _slider.get(); }
    TroubleshooterViewport* Viewport() const { return _viewport.get(); }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnRectChanged() override;
    void OnDestroy() override;

    void InitializeLayout();
    void HandleContentItemClickFromViewport(int index);
    int ClampStep(int step) const;
    int StepFromSliderPosition(const PointerEventData& event) const;
    bool IsInsideSlider(const PointerEventData& event) const;
    bool IsInsideViewport(const PointerEventData& event) const;
    float TargetOf(int step) const;
    /// The slider, the frame and the report follow the step nearest the middle of the viewport.
    void UpdateStepFromViewportScroll();
    void SnapToNearestStep();
    int NearestStep() const;
    void PlaceRowOnCurrentStep();
    void ApplyFling();
    void EndSelectionWhenAtRest(bool wasSnapping);

    std::unique_ptr<TroubleshooterSlider> _slider;
    std::unique_ptr<TroubleshooterViewport> _viewport;
    std::unique_ptr<TroubleshooterSliderConfig> _sliderConfig;
    std::unique_ptr<TroubleshooterViewportConfig> _viewportConfig;
    int _currentStep = 0;
    bool _interactionInProgress = false;
    bool _isSliderVisible = true;
    bool _layingOut = false;
    std::vector<Ref<TimelineStep>> _timelineSteps;
    Handle<RectTransform> _parentRect;
};

using ITroubleshooterScrollView = TroubleshooterScrollView;

} // namespace QudaPlatform::CoBuilding
