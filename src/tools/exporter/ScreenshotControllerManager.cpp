/*
 * Drives one exporter run: the exporter is made from the settings and, if wanted, started before
 * the manager is built, since SetupManager passes it on in the load arguments.
 */
#include "tools/exporter/ScreenshotControllerManager.h"

#include "experience/BaseQudaManager.h"
#include "tools/exporter/ScreenshotController.h"

namespace QudaPlatform {

void ScreenshotControllerManager::Setup() {
    InitScreenshotController();
    SetupManager();
}

void ScreenshotControllerManager::Start() { _manager->StartExperienceAsync().Forget(); }

Task<> ScreenshotControllerManager::OnExperienceExitEndEvent(ExitExperienceArguments) {
    _screenshotController = nullptr;
    return {};
}

void ScreenshotControllerManager::InitScreenshotController() {
    _screenshotController = Make<ScreenshotController>(_parameters);
    StartScreenshotController();
}

void ScreenshotControllerManager::StartScreenshotController() {
    // An exporter that wants no run is kept all the same, merely not started.
    if (_screenshotController->ShouldRun()) _screenshotController->OnStart();
}

} // namespace QudaPlatform
