#pragma once

#include "agents/step-screen/IBaseTimelineViewControl.h"
#include "timeline/BuildingInstructionInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace QudaPlatform {

class BadgeMappingManager;
class IAudioManager;
class IBagVisualizerControl;
class IElementOverviewControl;
class IImageService;
class IProgressLockImplementation;
class IStepNavigationControl;
class IStepVisualizerControl;
class ITopPanelControl;
class IVideoPlayerControl;
class SkuProgressController;
class TutorialTrackingHandler;
enum class ProgressVisuals;
struct ScreenshotControllerContext;

/// How one path is opened.
struct ExperienceOptions {
    /// An index in the timeline; `StartingStepInfo` wins over it.
    int StartingStep = 0;
    Ref<TimelineStep> StartingStepInfo;
    std::vector<int> OpenedBags;
    /// The video that ends the path, and its cover.
    std::string VideoUrl;
    std::string VideoCover;
    /// May be null.
    std::shared_ptr<IChoiceImplementation> StoryChoices;
    QudaPlatform::ProgressVisuals ProgressVisuals{};
    bool ForceExploreMode = false;
};

struct CreateTimelineViewOptions : TimelineOptions {
    Ref<IAudioManager> AudioManager;
    bool EnableMusicSupport = false;
    Ref<QudaPlatform::SkuProgressController> SkuProgressController;
    QudaPlatform::ExperienceOptions ExperienceOptions;
    Ref<IProgressLockImplementation> ProgressLockImplementation;
    /// Without one no badge is granted.
    Ref<QudaPlatform::BadgeMappingManager> BadgeMappingManager;
    BuildingInstructionInfoMap SubModelToBuildingInstructionInfos;
};

/// The cursor is about to move. `ToStep` is the step that is being left, and `FromStep` the one before that.
struct ChangeStepNotificationEventArgument : EventArgument {
    ChangeStepNotificationEventArgument(TimelineStep* fromStep, TimelineStep* toStep)
        : ToStep(toStep), FromStep(fromStep) {}
    TimelineStep* ToStep;
    TimelineStep* FromStep;
};

/// The builder takes back the story choice that led to this timeline.
struct GoBackFromChoiceMomentEventArgument : EventArgument {
    explicit GoBackFromChoiceMomentEventArgument(std::string timelineIdentifier)
        : TimelineIdentifier(std::move(timelineIdentifier)) {}
    std::string TimelineIdentifier;
};

/// The step screen of one builder. It reports progress after every step, and once more when it is disposed.
/// Its first events arrive while it is still being created.
class ITimelineViewControl : public virtual IBaseTimelineViewControl {
public:
    /// Null when no timeline is open.
    virtual TimelineStep* GetCurrentStep() const = 0;
    virtual void HideChoiceMomentControl() = 0;
    virtual int GetTotalStepCount() const = 0;

    virtual IImageService* GetImageService() const = 0;
    virtual IElementOverviewControl* GetEopControl() const = 0;
    virtual IStepVisualizerControl* GetStepVisualizerControl() const = 0;
    virtual IBagVisualizerControl* GetBagVisualizerControl() const = 0;
    virtual IBagService* GetBagService() const = 0;
    /// The player of the steps' videos, not that of the closing one.
    virtual IVideoPlayerControl* GetVideoPlayerControl() const = 0;
    virtual IStepNavigationControl* GetStepNavigationControl() const = 0;
    virtual ITopPanelControl* GetTopPanelControl() const = 0;
    virtual ScreenshotControllerContext GetScreenshotControllerContext() = 0;

    virtual QudaPlatform::TutorialTrackingHandler& TutorialTrackingHandler() = 0;
};

} // namespace QudaPlatform
