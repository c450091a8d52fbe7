/*
 * Builds the single-user manager for an exporter run out of the run's parameters and load methods.
 * `SetupManager` fills `_manager`, `Manager` hands it back as its concrete type, and the end of
 * the exit clears it.
 */
#include "host/developer/ExporterLaunch.h"

#include "content/launch/LoadArgs.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"
#include "single-user/experience/VanillaManager.h"
#include "tools/exporter/ScreenshotControllerParameters.h"

namespace QudaPlatform {

// Gives null for an empty `_manager` and also for one of another type.
VanillaManager* ExporterLaunch::Manager() const { return dynamic_cast<VanillaManager*>(_manager.Get()); }

Task<> ExporterLaunch::OnExperienceExitEndEvent(ExitExperienceArguments arguments) {
    // Dropped before the base class handles the exit, so `Manager` already returns null when that
    // handler starts.
    _manager = nullptr;
    return ScreenshotControllerManager::OnExperienceExitEndEvent(std::move(arguments));
}

void ExporterLaunch::SetupManager() {
    const LoadArgs args{
        .SkuId = _parameters->SKU,
        .SubmodelVXID = _parameters->Vxid.value_or(""),
        .FranchiseOverride = "None",
        // The run walks every step, which would otherwise count as somebody's progress.
        .IgnoreProgress = true,
        .ConfigLoadMethod = _configLoadMethod,
        .ModelLoadMethod = _modelLoadMethod,
        .ResourcesLoadMethod = _resourcesLoadMethod,
        .ServiceEnvironment = _qudaEnvironment,
        .ScreenshotController = _screenshotController,
    };
    _manager = Make<VanillaManager>(args, _appSettings);
}

} // namespace QudaPlatform
