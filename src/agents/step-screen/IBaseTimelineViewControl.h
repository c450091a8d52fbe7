#pragma once

#include "framework/agents/IControl.h"
#include "timeline/TimelineSelectionFlags.h"
#include "timeline/TimelineTypes.h"

#include <memory>
#include <string>

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

class FranchiseManager;
class IChoiceImplementation;
class IPopupManagerControl;
class SkuInfo;
struct QudaAppSettings;

/// What a step screen is created with. Each mode derives its own record.
struct TimelineOptions {
    virtual ~TimelineOptions() = default;

    std::shared_ptr<QudaAppSettings> AppSettings;
    Ref<QudaPlatform::FranchiseManager> FranchiseManager;
    Ref<QudaPlatform::SkuInfo> SkuInfo;
    /// May be null.
    std::shared_ptr<IChoiceImplementation> Choices;
    QudaPlatform::TimelineSelectionFlags TimelineSelectionFlags;
    Ref<QudaPlatform::TimelineContext> TimelineContext;
    /// When it is set, the 3D view and the story's overlays get a root of their own under it.
    Handle<RectTransform> ExperienceOldScaleRootCanvas;
    Handle<IPopupManagerControl> PopupManagerControl;
    /// Required.
    Ref<IInstructionsTimeline> Timeline;
};

/// The builder leaves the step screen.
struct ExitTimelineEventArgument : EventArgument {};
/// Next was pressed on the last step, and nothing follows it.
struct PathCompleteEventArgument : EventArgument {};
/// Next was pressed on the last step, and another timeline follows.
struct ContinueTimelineEvent : EventArgument {};
/// Back was pressed on the first step.
struct BackFromContinuedTimelineEvent : EventArgument {};

/// Asks the step screen to move the 3D camera.
struct MoveCameraDataEventArgument : EventArgument {
    MoveCameraDataEventArgument(std::shared_ptr<QudaPlatform::StepCameraData> cameraData, float duration)
        : StepCameraData(std::move(cameraData)), Duration(duration) {}
    std::shared_ptr<QudaPlatform::StepCameraData> StepCameraData;
    float Duration;
};

/// The screen on which a model is built step by step. When it has been created, its first transition is playing.
class IBaseTimelineViewControl : public virtual IControl {
public:
    /// A number means the step that the builder sees under it. A miss is logged, and changes nothing.
    virtual void GoToStep(const std::string& stepName) = 0;
    virtual bool GoToStep(TimelineStep* stepRequested) = 0;
    virtual void GoToStepWithId(const std::string& stepId) = 0;

    virtual void OpenTimeline(IInstructionsTimeline* timeline) = 0;
    /// Opens the timeline of other options, of the class that the screen was created with. The child agents stay.
    virtual void RefreshContext(std::shared_ptr<TimelineOptions> timelineOptions) = 0;
};

} // namespace QudaPlatform
