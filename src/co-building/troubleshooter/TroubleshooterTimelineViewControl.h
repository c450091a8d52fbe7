#pragma once

#include "co-building/step-views/BaseVarnelTimelineViewControl.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/troubleshooter/ITroubleshooterTimelineViewControl.h"
#include "co-building/troubleshooter/SceneBrickEqualityComparer.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace QudaPlatform::CoBuilding {

class ITroubleshooterNavigationControl;

/// The troubleshooter's screen: the 3D view's own, with a close button at the top and the strip of thumbnails at the
/// bottom.
class TroubleshooterTimelineViewPresentation final : public BaseVarnelTimelineViewPresentation {
public:
    bool IsActive() const { return GetSceneObject()->ActiveInHierarchy(); }

    RectTransform* GetRectTransform() const override { return Presentation::GetRectTransform(); }
    /// Completes at once.
    void Show(Action<> onComplete) override;
    /// Deactivates the view once the base's hide has completed.
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }

    /// The keys of a step screen, while the view shows.
    Event<> ForwardKeyPressed;
    Event<> BackwardKeyPressed;

private:
    void OnUpdate() override;
};
using ITroubleshooterTimelineViewPresentation = TroubleshooterTimelineViewPresentation;
using TroubleshooterTimelineViewAbstraction = BaseVarnelTimelineViewAbstraction;

/// Lets a builder look back through the steps already built: the timeline holds the finished steps, the 3D view shows
/// the sub-build as a whole with the bricks built so far highlighted while the strip is scrubbed, and the step itself
/// once it is released. It ends with its close button or with next on the last step.
class TroubleshooterTimelineViewControl final : public BaseVarnelTimelineViewControl,
                                                public virtual ITroubleshooterTimelineViewControl {
public:
    TroubleshooterTimelineViewControl(TroubleshooterTimelineViewPresentation* presentation,
                                      TroubleshooterTimelineViewAbstraction* abstraction, IMediator* parent)
        : BaseVarnelTimelineViewControl(presentation, abstraction, parent), _view(presentation) {}

    void Notify(EventArgument& event) override;

    void ShowSubBuilds(TimelineStep* currentStep) override;
    const std::string& CurrentSubBuildId() const override { return _currentSubBuildId; }
    bool IsActive() const { return _view->IsActive(); }

    /// Always shows animated.
    void Restore(Action<> onComplete, bool immediate) override;
    void Show(Action<> onComplete = {}) override;
    void ShowImmediate(Action<> onComplete = {}) override;
    void Hide(Action<> onComplete = {}) override;
    void HideImmediate(Action<> onComplete = {}) override;
    /// Hides the controls, then the view, and then tells the parent that the troubleshooter has closed.
    void HideTroubleshooter();

    /// Room at the bottom of the 3D view for the strip: (left, bottom, right, top).
    static Vector4 GenerateCameraBottomOffset();
    static Vector4 GetCameraOffsets() { return GenerateCameraBottomOffset(); }
    /// The step view's paddings, which the 3D view gets back whenever the troubleshooter hides.
    static Vector4 GetSessionCameraOffsets();

    /// The bricks of the overview that the steps up to that index have built; all of them past the last step.
    SceneBrickList GetBricksToHighlightInDetailsView(int index) const;
    BiStep* OverviewStep() const { return _miniDuzeStep; }

private:
    void Construct() override;
    void OnConstructorDone() override;
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override;
    void AddShowHideControls() override;
    bool IsAtEndOfTimeline() const override;
    void CreateBasicCustomization() override {}
    void CreateMultiBuildPreview() override {}
    void CreateTopPanel() override;
    SceneObject* CloseButton() const;
    void CreateStepNavigation() override;
    void HandleNextStepRequest(bool instant) override;
    void PrevStep() override;
    void OnDispose() override;

    void EnterTroubleShooterMode(TimelineStep* currentLastStep);
    void ComputeMiniDuzeStepAndCameraData(BiStep* lastStep);
    void HighlightBricks(int index);
    void MoveToStep(int index);
    Task<> ResetGhostedBricks(int index, CancellationToken token);
    void ExitTroubleShooterMode();
    /// Gives the step view back its timeline, once.
    void EndLookBack();
    /// Puts the step that the server gave last back at the end of the shared timeline, where the history lacks it.
    void KeepTheStepInHand();
    void SetCameraPadding(Vector4 padding);
    double GetCurrentTimeSpentInTroubleshooter() const;
    void OnCloseButtonClicked();
    void HideMultiBuildPreview();
    ZemoraSteps SourceSteps(bool complete, ISubBuildInfo* subBuild) const;

    const Handle<TroubleshooterTimelineViewPresentation> _view;
    double _troubleShooterStartTime = 0;
    Ref<BiStep> _miniDuzeStep;
    int _currentPathSliderValue = 0;
    std::shared_ptr<StepCameraData> _miniDuzeStepCameraData;
    CancellationTokenSource _resetGhostedBricksCts;
    Handle<ITroubleshooterNavigationControl> _vnStepNavigation;
    Handle<ISubBuildInfo> _parentSubBuild;
    std::string _currentSubBuildId;
};

} // namespace QudaPlatform::CoBuilding
