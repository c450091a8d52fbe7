#pragma once

#include <string>

#include "services/settings/ServiceBackend.h"
#include "tools/testing/TestingInterface.h"

namespace QudaPlatform::CoBuilding {
class ILocalServerController;
}

namespace QudaPlatform {

/// The testing interface with the questions and commands of the co-building experience.
class TestingInterfaceVarnel final : public TestingInterface {
public:
    /// Flags read "true" or "false" in any letter case, else false; back ends by name, else NONE.
    void SetVarnelTesterSettingsStrings(const std::string& sku, const std::string& sessionId,
                                        const std::string& offlineModeString, const std::string& vnWebBackendString,
                                        const std::string& qudaWebBackEndString, const std::string& subModel,
                                        const std::string& revision, const std::string& startStep,
                                        const std::string& startSubModel, const std::string& cleanCacheString);
    void SetVarnelTesterSettings(const std::string& sku, const std::string& sessionId, bool offlineMode,
                                 ServiceBackend vnWebBackend, ServiceBackend qudaWebBackEnd,
                                 const std::string& subModel, const std::string& revision, const std::string& startStep,
                                 const std::string& startSubModel, bool cleanCache);
    bool IsInVarnelTesterScene() const;
    bool IsInVarnelCelebrationScreen();
    bool IsVarnelSessionFinished();
    void HandleLocalServerDebugRequest(const std::string& method, const std::string& parameter);
    /// The step's name, or an empty text.
    std::string GetActiveFullscreenHandoverStep();
    std::string GetActiveHandoverNotificationStep();
    bool HasActiveFullscreenHandover();
    bool HasActiveNoMoreSteps();
    bool IsDuzeActive();
    bool IsWaitingForStepCompletedResponse();
    void ExitVarnelExperience();
    bool IsTroubleshooterModeActive();
    bool IsTroubleshooterButtonActive();
    bool IsInBuildingState();
    bool IsInLauncherState();
    /// Null: nothing in the experience answers for the simulated server's controller.
    CoBuilding::ILocalServerController* GetLocalServerController();
    bool IsTablet() const;
    bool IsLandscape() const;
    bool IsPortrait() const;

private:
    bool Ask(const DebugRequest& request) const;
};

} // namespace QudaPlatform
