#pragma once

#include "co-building/troubleshooter/TroubleshooterScrollView.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace QudaPlatform::CoBuilding {

/// The strip of step thumbnails at the bottom of the troubleshooter, which it builds when it is first shown.
class TroubleshooterNavigationPresentation final : public Presentation {
public:
    static Ui::Node Template();
    /// The strip's container, and what the camera keeps clear below the model without a strip.
    static constexpr float CONTAINER_HEIGHT = 128;
    static constexpr float DEFAULT_BOTTOM_OFFSET = 55;

    Event<int> SliderDraggedValueChanged;
    Event<int> SliderStartedDragging;
    Event<int> SliderDraggingReleasedWithValue;

    void SetTimelineData(VarnelImageLoader* imageLoader, const std::vector<Ref<TimelineStep>>& timelineSteps);
    void SetFranchiseData(const VarnelFranchiseData* franchiseData);

    /// Both complete at once. While the strip shows, the 3D view draws at the full frame rate.
    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    bool IsShowing() const override;

    void SetProgressVisuals(ProgressVisuals progressVisuals);
    void SetSliderVisibility(bool visible);
    void SetSliderIndex(int index);
    void SetSliderDragStart(int index);
    void ToggleCompleteCheckmarkAtEnd(bool enabled);
    float ComputeBottomOffset() const;

    TroubleshooterScrollView* ScrollView() const { return _scrollView.Get(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void CreateScrollView();
    /// Calls `visit` with each event of the strip and what it is relayed to.
    void ForEachStripEvent(const auto& visit);
    void SubscribeToStrip();
    void UnsubscribeFromStrip();
    void OnSelectionStarted(int index) { SliderStartedDragging(index); }
    void OnProgressChanged(int index) { SliderDraggedValueChanged(index); }
    void OnSelectionEnded(int index) { SliderDraggingReleasedWithValue(index); }

    Handle<TroubleshooterScrollView> _scrollView;
    Handle<RectTransform> _scrollViewContainer;
    ProgressVisuals _progressVisuals = ProgressVisuals::None;
    bool _showing = true;
    /// Whether this view holds a request for the full frame rate.
    bool _holdsFullRate = false;
    Handle<const VarnelFranchiseData> _franchiseData;
};

using ITroubleshooterNavigationPresentation = TroubleshooterNavigationPresentation;

} // namespace QudaPlatform::CoBuilding
