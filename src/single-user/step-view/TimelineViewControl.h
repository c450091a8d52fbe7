#pragma once

#include "agents/step-screen/BaseTimelineViewControl.h"
#include "single-user/step-view/ITimelineViewControl.h"
#include "single-user/step-view/TimelineViewPresentation.h"

namespace QudaPlatform {

class DebugSettingsController;
class IAbTestFramework;
class IRewardsControl;
struct RewardsFinished;

/// The single-user step view's options and further services.
class TimelineViewAbstraction final : public BaseTimelineViewAbstraction {
public:
    TimelineViewAbstraction(const CreateTimelineViewOptions& options, const AgentFactory& factory);

    Ref<QudaPlatform::DebugSettingsController> DebugSettingsController;
    Ref<IAbTestFramework> AbTestFramework;

    /// Throws when the screen has been refreshed with options of another class.
    CreateTimelineViewOptions& ViewOptions() const;
    ExperienceOptions& GetExperienceOptions() const { return ViewOptions().ExperienceOptions; }
    IAudioManager* GetAudioManager() const { return ViewOptions().AudioManager; }
};
using ITimelineViewAbstraction = TimelineViewAbstraction;

/// The step screen for one builder: it resumes a path, reports progress, and celebrates with badges and confetti.
class TimelineViewControl : public BaseTimelineViewControl, public virtual ITimelineViewControl {
public:
    TimelineViewControl(TimelineViewPresentation* presentation, TimelineViewAbstraction* abstraction, IMediator* parent)
        : BaseTimelineViewControl(presentation, abstraction, parent),
          Presentation(presentation),
          Abstraction(abstraction) {}

    const Ref<TimelineViewPresentation> Presentation;
    const Ref<TimelineViewAbstraction> Abstraction;

    void Notify(EventArgument& event) override;
    void OpenTimeline(IInstructionsTimeline* timeline) override;

    TimelineStep* GetCurrentStep() const override { return CurrentStep(); }
    void HideChoiceMomentControl() override;
    int GetTotalStepCount() const override;
    IImageService* GetImageService() const override { return _imageService; }
    IElementOverviewControl* GetEopControl() const override { return _elementOverview; }
    IStepVisualizerControl* GetStepVisualizerControl() const override { return _stepVisualizer; }
    IBagVisualizerControl* GetBagVisualizerControl() const override { return _bagVisualizer; }
    IBagService* GetBagService() const override { return _bagService; }
    IVideoPlayerControl* GetVideoPlayerControl() const override { return _videoPlayer; }
    IStepNavigationControl* GetStepNavigationControl() const override { return _stepNavigation; }
    ITopPanelControl* GetTopPanelControl() const override { return _topPanel; }
    ScreenshotControllerContext GetScreenshotControllerContext() override;
    QudaPlatform::TutorialTrackingHandler& TutorialTrackingHandler() override { return _tutorialTrackingHandler; }

protected:
    void Construct() override;
    void OnDispose() override;
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override;

    void CreateAgents() override;
    void CreateStepVisualizer() override;
    void CreateStepNavigation() override;
    Ref<IBagService> CreateBagService() override;
    Ref<ITimelineCompletedHandler> CreateCompletedHandler() override;
    Ref<INextButtonClickHandler> CreateNextButtonClickHandler() override;
    Ref<IBackButtonClickHandler> CreateBackButtonClickHandler() override;
    Ref<ITransitionSequenceSelector> CreateSequenceTransitionSelector() override;

    void SetupStepNavigation() override;
    void DoInitialTransition() override;
    void OnBeforeStepChange(TimelineStep* currentStep) override;
    void OnStepChanged(TimelineStep* currentStep) override;

private:
    void ListenToKeyboard();
    void ProceedWithTransition();
    /// Next has moved the cursor: a badge or confetti may come before the transition.
    void OnNextClicked();
    std::optional<BrickConfettiSize> EarnedConfetti(const BiStep& stepLeft) const;
    void PlayConfetti(BrickConfettiSize size, Action<> onComplete = {});
    void OnRewardFinished(RewardsFinished& event);
    void FadeMusicIn() const { FadeMusic(1, 4.5f); }
    void FadeMusicOut() const { FadeMusic(0, 1); }
    void FadeMusic(float volume, float duration) const;
    void SaveProgress();
    void LogStepChange(TimelineStep* step);
    Action<> PlayTransitionAction();

    /// Whether the path's closing film is up, and the event, of either player, is its own.
    bool IsShowingEndVideo() const;
    void OnEndVideoDone();

    Handle<IVideoPlayerControl> _eoahVideoPlayerControl;
    /// Shared by every completed handler of the view, so that the closing film plays once.
    std::shared_ptr<bool> _hasPlayedEndVideo = std::make_shared<bool>(false);
    Handle<IRewardsControl> _rewardsAgent;
};

} // namespace QudaPlatform
