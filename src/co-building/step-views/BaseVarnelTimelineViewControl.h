#pragma once

#include "agents/step-screen/BaseTimelineViewControl.h"
#include "co-building/step-views/IBaseVarnelTimelineViewControl.h"

namespace QudaPlatform::CoBuilding {

class IHandoverControl;
class IVarnelBagService;
class IVarnelTransitionSelector;
class VarnelFranchiseData;

/// A co-building step screen's services, copied from its options.
class BaseVarnelTimelineViewAbstraction : public BaseTimelineViewAbstraction {
public:
    BaseVarnelTimelineViewAbstraction(std::shared_ptr<BaseVarnelTimelineCreateOptions> options,
                                      const AgentFactory& factory);

    Handle<IConnectionManager> ConnectionManager;
    const Handle<IAudioManager> AudioManager;
    Handle<IStepVisualizerControl> StepVisualizer;
    const Handle<QudaPlatform::DebugSettingsController> DebugSettingsController;
    const Handle<CoBuilding::VarnelSettingsController> VarnelSettingsController;
    Handle<IDebugPanelControl> DebugPanel;
    Handle<ILocalServerController> LocalServerController;
    /// The theme when it is a co-building one, as it was when the screen was made; else null.
    const Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;

    /// Null when the options hold a timeline of another kind.
    VarnelInstructionsTimeline* VarnelTimeline() const;
};
using IBaseVarnelTimelineViewAbstraction = BaseVarnelTimelineViewAbstraction;

/// An empty screen with the rectangle that keeps clear of the display's cut-outs.
class BaseVarnelTimelineViewPresentation : public BaseTimelineViewPresentation {
public:
    static Ui::Node Template();

    RectTransform* GetSafeAreaRect() const { return _safeAreaRect; }

protected:
    Handle<RectTransform> _safeAreaRect;
};
using IBaseVarnelTimelineViewPresentation = BaseVarnelTimelineViewPresentation;

/// The step screen of the building phase, whose steps come from the server: the end of its timeline means waiting for
/// the next step, not the end of the build. It shares the one 3D view with the other screens of the phase, and keeps
/// the hand-over screen on top of itself.
///
/// It moves its cursor only on next and back taps and on the developer's shortcuts; what the server hears of them is
/// the business of the screens that derive from it.
class BaseVarnelTimelineViewControl : public BaseTimelineViewControl, public virtual IBaseVarnelTimelineViewControl {
public:
    BaseVarnelTimelineViewControl(BaseVarnelTimelineViewPresentation* presentation,
                                  BaseVarnelTimelineViewAbstraction* abstraction, IMediator* parent)
        : BaseTimelineViewControl(presentation, abstraction, parent),
          Presentation(presentation),
          Abstraction(abstraction) {}

    const Ref<BaseVarnelTimelineViewPresentation> Presentation;
    const Ref<BaseVarnelTimelineViewAbstraction> Abstraction;

    void Notify(EventArgument& event) override;

    void InstantNextPressed() override;
    void InstantBackPressed() override;
    bool IsMultiBuildActive() const override;
    VarnelInstructionsTimeline* GetVnTimeline() const override { return _vnTimeline; }

    void TransitionOut(Action<> onComplete, bool immediate) override;
    void Restore(Action<> onComplete, bool immediate) override;

    void Show(Action<> onComplete = {}) override;
    void ShowImmediate(Action<> onComplete = {}) override;
    void Hide(Action<> onComplete = {}) override;
    void HideImmediate(Action<> onComplete = {}) override;
    /// Each entry of the show and hide list gets `onComplete`, so it runs once for each.
    void HideControls(bool immediate, Action<> onComplete);
    void ShowControls(bool immediate);

    void HandlePassHandover(std::shared_ptr<HandoverInfo> handoverInfo) override;
    void HandleHandoverAcknowledged(std::shared_ptr<HandoverInfo> data) override;
    bool IsHandoverActive() const override;

    /// Requests to jump to a step by name are ignored here.
    void GoToStep(const std::string&) override {}
    using BaseTimelineViewControl::GoToStep;

    BiStep* GetCurrentStep() const { return CurrentBiStep(); }
    static std::string GetDebugStepName(const BiStep& step);

protected:
    void Construct() override;
    void OnDispose() override;
    void OnConstructorDone() override;
    /// The co-building selector, which plays the hand-over and the bag banner before a step's own transitions.
    Ref<ITransitionSequenceSelector> CreateTransitionSelector();

    void CreateAgents() override;
    void AddShowHideControls() override;
    void CreateStepVisualizer() override;
    void CreateStepNavigation() override;
    void CreateHandoverScreen();
    /// The co-building one, over the shared view's camera and the timeline's explosions.
    Ref<IImageService> CreateImageService(TRPCamera* camera, IExplosionsManager* explosionsManager) override;
    Ref<IBagService> CreateBagService() override;
    Ref<ITimelineCompletedHandler> CreateCompletedHandler() override { return nullptr; }
    Ref<INextButtonLookHandler> CreateNextButtonLookHandler() override;
    Ref<INextButtonClickHandler> CreateNextButtonClickHandler() override { return nullptr; }
    Ref<IBackButtonClickHandler> CreateBackButtonClickHandler() override { return nullptr; }
    void CreateTimeline() override;
    ISubBuildInfo* GetTimelineRootSubBuildInfo() const override;
    void SetupStepNavigation() override;
    /// Opening the timeline plays nothing: the first step comes with the first restore.
    void DoInitialTransition() override {}

    bool GetSkipTransitions() const override;
    bool IsAtEndOfTimeline() const override;
    void AdvanceAutoplayStep(bool instant) override { HandleNextStepRequest(instant); }
    void OnTransitionInitialize(ITransitionSequence* transitionSequence) override;
    void OnTransitionComplete(ITransitionSequence* transitionSequence) override;
    /// Complete on the timeline's last step, which also keeps the next button in sight.
    virtual void HandleNextButtonLook(TimelineStep* from, TimelineStep* to);

    virtual void OnNextButtonClicked(bool repeat);
    virtual void OnBackButtonClicked(bool repeat);
    /// Nothing while the cursor stands on the last step received: the next one has not come yet.
    virtual void HandleNextStepRequest(bool instant);
    virtual void PrevStep();
    /// Hooks for the developer panel; nothing here.
    virtual void AttachDebugPanelToTopPanel() {}
    virtual void RemoveDebugPanelFromTopPanel() {}

    IVarnelTransitionSelector* VnTransitionSelector() const;
    bool IsEopFullscreen() const;

    Ref<IVarnelBagService> _vnBagService;
    Handle<IHandoverControl> _handoverControl;
    Ref<VarnelInstructionsTimeline> _vnTimeline;

private:
    class LookHandler;

    void UpdateStepTrackingContext(StepTrackingContext& context) const override;
    void OnRestoreShown(Action<> onComplete, bool immediate);
    void StopTutorial();
};

} // namespace QudaPlatform::CoBuilding
