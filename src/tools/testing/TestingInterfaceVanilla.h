#pragma once

#include <string>

#include "services/settings/ServiceBackend.h"
#include "tools/testing/TestingInterface.h"

namespace QudaPlatform {

/// Asks a tester scene to start the single-user experience with these choices.
struct VanillaLobbyTesterSettingsRequest : DebugRequest {
    VanillaLobbyTesterSettingsRequest(std::string sku, std::string subModel, std::string subBuild,
                                      std::string startStep, ServiceBackend qudaWebBackEnd)
        : sku(std::move(sku)),
          subModel(std::move(subModel)),
          startStep(std::move(startStep)),
          subBuild(std::move(subBuild)),
          qudaWebBackEnd(qudaWebBackEnd) {}

    std::string sku;
    std::string subModel;
    std::string startStep;
    std::string subBuild;
    ServiceBackend qudaWebBackEnd;
};

/// The testing interface with the questions that only the single-user experience answers.
class TestingInterfaceVanilla final : public TestingInterface {
public:
    std::string GetAllHistory() const { return {}; }
    bool IsTablet() const;
    bool IsLandscape() const;
    bool IsPortrait() const;
    bool IsCYPActive();
    void ExitCYPSession() {}
    /// The back end by its exact name or its number; NONE for anything else.
    void SetVanillaTesterSettingsStrings(const std::string& sku, const std::string& qudaWebBackEndString,
                                         const std::string& subModel, const std::string& subBuild,
                                         const std::string& startStep);
    void SetVanillaTesterSettings(const std::string& sku, ServiceBackend qudaWebBackEnd, const std::string& subModel,
                                  const std::string& subBuild, const std::string& startStep);
    bool IsInVanillaTesterScene() const;
    void ExitVanillaExperience();
    bool IsInBuildingState();
};

} // namespace QudaPlatform
