#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "tools/exporter/ScreenshotControllerManager.h"

namespace QudaPlatform {

class IScreenshotController;
class VanillaManager;
struct VanillaExperienceAppSettings;

/// An exporter run as a desktop host starts it for a developer: a single-user manager for the product of the run's
/// settings, with the exporter in its load arguments, and without the progress of any child.
class ExporterLaunch final : public Engine::Object, public ScreenshotControllerManager {
public:
    explicit ExporterLaunch(std::shared_ptr<VanillaExperienceAppSettings> appSettings)
        : _appSettings(std::move(appSettings)) {}

    /// Null before `Setup`.
    VanillaManager* Manager() const;
    IScreenshotController* Exporter() const { return _screenshotController; }
    Engine::Task<> OnExperienceExitEndEvent(ExitExperienceArguments arguments) override;

protected:
    void SetupManager() override;

private:
    std::shared_ptr<VanillaExperienceAppSettings> _appSettings;
};

} // namespace QudaPlatform
