#pragma once

#include <string>

#include "co-building/hub/BaseDuzeScreen.h"
#include "co-building/vocabulary/ExperienceOptions.h"

namespace QudaPlatform {
class BiStep;
class FranchiseManager;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IVarnelImageService;
class VarnelConfiguration;

/// What the celebration screen is made with, beside what every hub screen is.
struct CreateCelebrationDuzeScreenOptions : CreateBaseDuzeScreenOptions {
    /// For the model menu; its current theme goes to the group photo.
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    /// The assembly video of the finished model.
    CoBuilding::ExperienceOptions ExperienceOptions;
    /// Pictures of the finished model for the photo card and the group photo.
    Handle<IVarnelImageService> ImageService;
    /// The start of the group photo's file names: the session's sub-model id.
    std::string ImagePrefix;
    /// The step whose picture the photo card shows: the finished model.
    Ref<BiStep> ImageStep;
    Handle<CoBuilding::VarnelConfiguration> VarnelConfiguration;
};

/// The celebration's finished button was pressed.
struct DuzeCelebrationFinishedClickedEventArgument : EventArgument {};

/// The hub's screen for the finished model: the builders as full figures, confetti, the assembly video, the model
/// menu and the group photo.
class ICelebrationDuzeScreenControl : public virtual IBaseDuzeScreenControl {
public:
    virtual void ShowCelebrationAnimation(Action<> onComplete = {}) = 0;
    /// `onComplete` runs once the assembly video has ended or been closed, or at once without one.
    virtual void PlayVideoIfAvailable(Action<> onComplete = {}) = 0;
    /// Brings the corner panels back.
    virtual void ShowUiAnimated(Action<> onComplete) = 0;
};

} // namespace QudaPlatform::CoBuilding
