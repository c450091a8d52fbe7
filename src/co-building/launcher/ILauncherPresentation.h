#pragma once

#include "engine/core/Callback.h"
#include "engine/math/Color.h"
#include "ui-kit/effects/GradientBackgroundOptions.h"

#include <optional>
#include <variant>

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {
class ILocalizationService;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class LauncherSheetContent;

/// The radial glow of the launcher's onboarding, which follows the top edge of the phone's sheet.
struct PlatformGradientBackgroundOptions : RadialGradientBackgroundOptions {};

/// What a launcher screen lays behind itself; the kind picks the launcher's gradient image.
using LauncherBackgroundOptions =
    std::variant<LinearGradientBackgroundOptions, RadialGradientBackgroundOptions, PlatformGradientBackgroundOptions>;

/// The colours and end that every kind has.
inline GradientBackgroundOptions& GradientOf(LauncherBackgroundOptions& options) {
    return std::visit([](auto& kind) -> GradientBackgroundOptions& { return kind; }, options);
}
inline const GradientBackgroundOptions& GradientOf(const LauncherBackgroundOptions& options) {
    return std::visit([](const auto& kind) -> const GradientBackgroundOptions& { return kind; }, options);
}

/// The frame behind every launcher screen: background, falling bricks, back button and the sheet on phones or the
/// split on tablets. Screens reach it through their creation options.
class ILauncherPresentation {
public:
    virtual ~ILauncherPresentation() = default;

    /// Screens place themselves under this one.
    virtual RectTransform* GetRectTransform() const = 0;
    /// Where the screens of the current device layout stand.
    virtual RectTransform* GetElementsTransform() const = 0;
    virtual void ToggleElements(bool toggle) = 0;
    virtual void ToggleDevButton(bool enable) = 0;
    virtual void SetBackButtonInteractable(bool interactable) = 0;
    /// Replaces what both back buttons do, until the view is enabled again.
    virtual void SetBackButtonAction(Action<> action) = 0;
    virtual void EnableFallingBricksEffect(bool enable) = 0;
    /// Null does nothing. Radial options show the radial image, all others the linear one.
    virtual void SetBackgroundImageProperties(const std::optional<LauncherBackgroundOptions>& properties) = 0;
    virtual ILocalizationService* GetLocalization() const = 0;
    virtual void SetBricksEffectColor(Color colorLight, Color colorDark) = 0;
    /// Null collapses the sheet on phones and slides the tablet's left half away.
    virtual void SetSheetContent(LauncherSheetContent* sheetContent) = 0;
};

} // namespace QudaPlatform::CoBuilding
