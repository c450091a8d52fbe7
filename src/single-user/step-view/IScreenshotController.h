#pragma once

#include "engine/core/Callback.h"

#include <memory>
#include <string>

namespace QudaPlatform {

class ScreenshotControllerParameters;
struct ScreenshotControllerContext;

/// A batch tool that photographs every step of the path that the single-user experience opens for it, and writes what
/// it finds beside the pictures. An automation tool puts one in the load arguments; the experience then opens the
/// path at once and leaves when the run ends.
class IScreenshotController {
public:
    virtual ~IScreenshotController() = default;

    virtual ScreenshotControllerParameters& Parameters() const = 0;
    virtual void SetParameters(std::shared_ptr<ScreenshotControllerParameters> parameters) = 0;
    /// Whether these settings still want a run: they name a product and have not been processed.
    virtual bool ShouldRun() const = 0;
    virtual bool IsRunning() const = 0;
    virtual void SetVxId(std::string vxId, std::string revision) = 0;
    virtual void OnStart() = 0;
    /// Returns at once. `completed` is told whether the run went to its end.
    virtual void ProcessScreenshots(ScreenshotControllerContext context, Engine::Action<bool> completed) = 0;
};

} // namespace QudaPlatform
