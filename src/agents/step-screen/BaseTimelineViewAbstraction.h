#pragma once

#include "agents/step-screen/IBaseTimelineViewControl.h"
#include "framework/agents/Control.h"

namespace QudaPlatform {

class AgentFactory;
class ITokkelinResourceProvider;
class ITrackingService;
class PlatformAppSettingsController;

/// A step screen's options and services.
class BaseTimelineViewAbstraction : public Abstraction {
public:
    /// Takes the services that every step screen needs from the factory.
    BaseTimelineViewAbstraction(std::shared_ptr<TimelineOptions> options, const AgentFactory& factory);

    std::shared_ptr<TimelineOptions> Options;
    Ref<QudaPlatform::PlatformAppSettingsController> PlatformAppSettingsController;
    Ref<ITrackingService> TrackingService;
    Ref<ITokkelinResourceProvider> TokkelinResourceProvider;
    /// These two are left to the modes that need them.
    Handle<IPopupManagerControl> PopupManagerControl;
    Ref<ILocalizationService> LocalizationService;

    IInstructionsTimeline* Timeline() const { return Options ? Options->Timeline.Get() : nullptr; }
    /// Both are empty when no sub-build has the timeline's name.
    std::string PathName() const;
    std::string SubModelName() const;

private:
    ISubBuildInfo* FindPath() const;
};
using IBaseTimelineViewAbstraction = BaseTimelineViewAbstraction;

} // namespace QudaPlatform
