#pragma once

#include "content/launch/QudaAppSettings.h"

namespace QudaPlatform {

class IOverrideableModelPreviewerPresentation;
enum class ProgressVisuals;

/// Forces the screen that the single-user experience opens with.
enum class ExperienceOverwrite { none, CYP, HoYM, Explore, ModelPreview };

struct VanillaExperienceAppSettings : QudaAppSettings {
    bool ShowDebugInfoOnPathCards = false;
    QudaPlatform::ExperienceOverwrite ExperienceOverwrite = ExperienceOverwrite::none;
    /// `None` leaves the choice to the mode.
    ProgressVisuals ProgressVisualsOverride{};
    /// Set when the host draws the previewer's controls.
    Ref<IOverrideableModelPreviewerPresentation> ModelPreviewerPresentationOverride;
};

} // namespace QudaPlatform
