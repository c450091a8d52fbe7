#pragma once

#include <string>
#include <string_view>

#include "engine/core/Describe.h"
#include "services/settings/ServiceBackend.h"

namespace QudaPlatform::CoBuilding {

/// How the simulated server starts: the scenario it plays, where it loads products from and its party codes.
struct LocalServerOptions {
    static constexpr std::string_view WaitingState = "Waiting";
    static constexpr std::string_view MaxUsersState = "MaxUsers";
    static constexpr std::string_view ProtocolUpgradeState = "ProtocolUpgrade";
    static constexpr std::string_view EmptyProtocolState = "EmptyProtocol";
    static constexpr std::string_view OtherHostBuilder = "OtherHostBuilder";
    static constexpr std::string_view NonValidSubModelInfos = "NonValidSubModelInfos";
    static constexpr std::string_view StartWithPartialStepHandover = "StartWithPartialStepHandover";
    static constexpr std::string_view StartWithPartialStepHandoverwithInvalidAvatar =
        "StartWithPartialStepHandover, invalid avatar";
    static constexpr std::string_view StartWithHistory = "StartWithHistory";
    static constexpr std::string_view CompletedState = "Completed";
    static constexpr std::string_view StartedState = "Started";
    static constexpr std::string_view LobbyState = "Lobby";

    /// One of the states above, or empty.
    std::string StartState;
    /// The step that the first idle request starts at, by name.
    std::string StartStepName;
    ServiceBackend QudaServiceBackend = ServiceBackend::PRODUCTION;
    /// Seconds for which a party code is valid.
    int StartPinTimeout = 30;
    std::string StartPin = "580958";
    /// Matched against the sub-models' ids, then their names.
    std::string StartSubModelVxIdOrName;
    /// Products come from the app's own files instead of the web.
    bool FromStreamingAssets = false;

    DESCRIBE(LocalServerOptions, StartState, StartStepName, QudaServiceBackend, StartPinTimeout, StartPin,
             StartSubModelVxIdOrName, FromStreamingAssets)
};

} // namespace QudaPlatform::CoBuilding
