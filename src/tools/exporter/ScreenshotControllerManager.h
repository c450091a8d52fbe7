#pragma once

#include <memory>

#include "content/providers/LoadMethod.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"

namespace QudaPlatform {

class BaseQudaManager;
class IScreenshotController;
class ScreenshotControllerParameters;
struct ExitExperienceArguments;

/// Sets up one exporter run for an automation tool: it makes the exporter from the run's settings, and then the
/// manager whose experience the exporter walks through. How that manager is made is the concrete form's business.
class ScreenshotControllerManager {
public:
    virtual ~ScreenshotControllerManager() = default;

    void SetParameters(std::shared_ptr<ScreenshotControllerParameters> parameters) {
        _parameters = std::move(parameters);
    }
    /// Makes the exporter, starts it when its settings still want a run, and then the manager.
    void Setup();
    /// Starts the manager's experience without waiting for it.
    void Start();
    bool IsFinished() const { return !_manager; }

    /// For the manager's exit-end event.
    virtual Engine::Task<> OnExperienceExitEndEvent(ExitExperienceArguments arguments);

protected:
    /// Builds `_manager` from the load methods and environments below, with `_screenshotController` in its load
    /// arguments.
    virtual void SetupManager() = 0;

    Engine::Ref<BaseQudaManager> _manager;
    LoadMethod _configLoadMethod = LoadMethod::WEB;
    LoadMethod _modelLoadMethod = LoadMethod::WEB;
    LoadMethod _resourcesLoadMethod = LoadMethod::WEB;
    ServiceBackend _qudaEnvironment = ServiceBackend::PRODUCTION;
    ServiceBackend _vnEnvironment = ServiceBackend::PRODUCTION;
    Engine::Ref<IScreenshotController> _screenshotController;
    std::shared_ptr<ScreenshotControllerParameters> _parameters;

private:
    void InitScreenshotController();
    void StartScreenshotController();
};

} // namespace QudaPlatform
