#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/graphics/Sprite.h"
#include "engine/math/Color.h"
#include "framework/agents/DebugRequest.h"
#include "framework/agents/EventArgument.h"
#include "framework/agents/IControl.h"

namespace Engine {
class RenderTexture;
}

namespace QudaPlatform {
class BiStep;
class ILocalizationService;
class ITrackingService;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IVarnelImageService;
class Session;
class VarnelConfiguration;
class VarnelFranchiseData;

/// What the celebration screen gives the group photo when it makes it.
struct CreatePhotoMomentOptions {
    /// The current theme when it is a co-building one.
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
    Handle<ILocalizationService> LocalizationService;
    /// The step of the finished model that is photographed.
    BiStep* ImageStep = nullptr;
    Handle<IVarnelImageService> ImageService;
    /// The session's sub-model id: the start of the saved file's name.
    std::string ImagePrefix;
    std::shared_ptr<Session> SessionData;
    Handle<ITrackingService> TrackingService;
    /// Holds the schedule of the dated overlays; may be null.
    Handle<CoBuilding::VarnelConfiguration> VarnelConfiguration;
};

/// The group photo moment is to be closed: by the editor's close or skip, or after a save was started.
struct PhotoMomentEditCloseButtonClickedEventArgument : EventArgument {};
/// The model menu's photo card was pressed.
struct PhotoMomentCardClickedEventArgument : EventArgument {};

struct DebugRequestPhotoMomentPresentationInstance : DebugRequest {};
struct DebugRequestPhotoMomentControlInstance : DebugRequest {};

/// The group photo at the end of a build: avatars, a countdown, a flash, a photo that develops when the device is
/// shaken, and an editor for stickers, from which the picture is saved through the host.
class IPhotoMomentControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Runs the whole moment from the countdown to the editor, and returns at once.
    virtual void StartTakePhotoSequence() = 0;
};

/// What the celebration screen puts on the photo card.
struct PhotoMomentCardData {
    /// A picture of the finished model; the card takes it over.
    Ref<RenderTexture> StepImage;
    std::string ButtonText;
    Color BxLight;
    Color BxDark;
    /// The builders' full figures, and their avatar indexes beside them.
    std::vector<Ref<Sprite>> Avatars;
    std::vector<int> AvatarIndexes;
    Handle<CoBuilding::VarnelFranchiseData> FranchiseData;
};

} // namespace QudaPlatform::CoBuilding
