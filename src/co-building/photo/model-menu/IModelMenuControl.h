#pragma once

#include "co-building/vocabulary/ExperienceOptions.h"
#include "engine/core/Handle.h"
#include "framework/agents/EventArgument.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class FranchiseManager;
class ITrackingService;
class PlatformAppSettingsController;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IConnectionManager;
class VarnelSettingsController;
struct PhotoMomentCardData;

struct CreateModelMenuOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    CoBuilding::ExperienceOptions ExperienceOptions;
    Handle<QudaPlatform::PlatformAppSettingsController> PlatformAppSettingsController;
    Handle<CoBuilding::VarnelSettingsController> VarnelSettingsController;
    Handle<IConnectionManager> ConnectionManager;
    Handle<ITrackingService> TrackingService;
};

/// The menu finished hiding itself: after its close button, a survey that opened, or the automatic video.
struct ModelMenuHiddenEventArgument : EventArgument {};

/// The survey card was pressed; `Callback` is told whether the host opened the survey.
struct NpsCardClickedEventArgument : EventArgument {
    Action<bool> Callback;
};

/// The celebration's menu of the finished model: the assembly video, the survey and the group photo card.
class IModelMenuControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Plays the assembly video over the menu and shrinks it into its card; `onComplete` runs when it ends, or at
    /// once when the model has no video.
    virtual void PlayEOAHVideoIfAvailable(Action<> onComplete) = 0;
    /// Whether there is anything to show: a video, a survey still to answer, or the photo card.
    virtual bool HasContent() const = 0;
    virtual void SetPhotoMomentData(const std::shared_ptr<PhotoMomentCardData>& data) = 0;
};

} // namespace QudaPlatform::CoBuilding
