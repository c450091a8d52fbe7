#pragma once

#include <string>

#include "content/providers/LoadMethod.h"
#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "framework/logging/TavoLogger.h"

namespace Engine {
class SceneObject;
struct Guid;
} // namespace Engine

namespace QudaPlatform {

/// The base of a developer scene's test driver: one lives, across scene loads, and a subclass sets up and cleans up.
class Tester : public Engine::Component {
public:
    Handle<Engine::SceneObject> loadingScreenGo;
    int FontSize = 50;
    TavoLogger::LogCategory LogTarget = TavoLogger::LogCategory::Debug;
    WebBackend Environment = WebBackend::NONE;
    LoadMethod ConfigLoadMethod = LoadMethod::NONE;
    LoadMethod ModelLoadMethod = LoadMethod::NONE;
    LoadMethod ResourcesLoadMethod = LoadMethod::NONE;
    bool IsSoundEnabled = true;
    bool IsMusicEnabled = true;
    int OverrideMemorySize = 0;
    std::string ChosenLocale;
    bool UseIntegrationHub = false;

    static Tester* Instance();

    void SetActive(bool value) { SetEnabled(value); }
    /// Lets the screen turn to every orientation, or to none; allowing them also lets it follow the device.
    void SetAllOrientations(bool state);
    /// Completes the host's answer to an authenticated request.
    void OnFinishRESTRequest(const Engine::Guid& guid, bool success, const std::string& result);
    virtual void Setup(Engine::Action<> done);
    virtual void CleanUp() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace QudaPlatform
