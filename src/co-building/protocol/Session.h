#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "co-building/protocol/Builder.h"
#include "engine/core/Collections.h"

namespace QudaPlatform::CoBuilding {

namespace Connection {

/// The server's experiment switches for one session. The device keeps them with the session; no feature reads them.
struct Configuration {
    bool ExpandMultiBuildEnabled = false;
    std::string ClientExperimentId;
    Engine::OrderedMap<std::string, std::string> ClientExperimentsDict;

    DESCRIBE(Configuration, ExpandMultiBuildEnabled, ClientExperimentId, ClientExperimentsDict)

    void Update(const Configuration& other) { *this = other; }
};

} // namespace Connection

using IConfiguration = Connection::Configuration;

/// The texts of a session's "State".
struct SessionStates {
    static constexpr std::string_view Lobby = "Lobby";
    static constexpr std::string_view Started = "Started";
    static constexpr std::string_view Completed = "Completed";
    static constexpr std::string_view Terminated = "Terminated";
};

/// A co-building session as the server holds it. The device keeps one copy for a whole run, which received sessions
/// are merged into, so that every holder sees the same object; the simulated server keeps its own in the same form.
class Session {
public:
    /// What only the device knows of its session; a merge never touches it.
    struct SessionState {
        std::string PlayerBuilderId;
        std::string PlayerBuilderInstallId;
        /// The server has no step for this device at the moment.
        bool NoMoreSteps = false;
        /// The copy has been refreshed from the server since the connection last reset.
        bool IsConnected = false;
    };

    static constexpr std::string_view SessionStateLobby = SessionStates::Lobby;
    static constexpr std::string_view SessionStateStarted = SessionStates::Started;
    static constexpr std::string_view SessionStateCompleted = SessionStates::Completed;
    static constexpr std::string_view SessionStateTerminated = SessionStates::Terminated;

    std::string Id;
    std::string ProductNumber;
    std::string SubModelId;
    std::string State;
    std::string Revision;
    /// The host's builder id. Without one, the first builder of the list hosts.
    std::optional<std::string> Initiator;
    std::string InitiatorInstallId;
    std::optional<int> Progress;
    std::optional<float> ProgressDecimals;
    std::optional<int> EstimatedRemainingBuildTime;
    int MaxBuilders = 0;
    bool AnyCompletedSubBuilds = false;
    /// Never sent.
    SessionState StateData;

    DESCRIBE(Session, Id, ProductNumber, SubModelId, State, Revision, Initiator, InitiatorInstallId, Progress,
             ProgressDecimals, EstimatedRemainingBuildTime, MaxBuilders, AnyCompletedSubBuilds,
             (_builders, Key("Builders")), (_configuration, Key("Configuration")))

    /// In the server's order. A builder that a message brought is the message's own object.
    const std::vector<std::shared_ptr<Builder>>& Builders() const { return _builders; }
    /// Null until a session with one is merged.
    const std::shared_ptr<Connection::Configuration>& Configuration() const { return _configuration; }
    /// Throws `ArgumentException` for null.
    void SetConfiguration(std::shared_ptr<Connection::Configuration> configuration);

    bool IsCompleted() const;
    std::shared_ptr<Builder> GetHostBuilder() const;
    /// The device's own builder, or null.
    std::shared_ptr<Builder> GetMyBuilder() const;
    bool HasNoMoreSteps() const { return StateData.NoMoreSteps; }
    bool IsHost(const Builder& builder) const;
    /// A builder of this id; with an install id, only one of that install id too.
    std::shared_ptr<Builder> GetUserById(std::string_view builderId, std::string_view installId) const;
    /// Null without builders, or when only the player is found after as many draws as there are builders. A lone
    /// builder is given even when it is the player.
    std::shared_ptr<Builder> GetRandomBuilder(bool excludePlayer) const;
    std::string SessionToString() const;

    void SetPlayer(const Builder& player);
    void SetHost(const Builder& host);
    /// Every builder works out its player flag again.
    void RefreshBuilders();
    /// Appends the builder itself, without looking for a duplicate.
    void AddBuilder(std::shared_ptr<Builder> builder);
    /// The host's role passes to the first builder that remains.
    void RemoveBuilder(const Builder& builder);
    void SetBuilders(std::vector<std::shared_ptr<Builder>> builders);
    /// Brings the copy up to date with a session from the server. Known builders keep their objects, state texts and
    /// player flags; new ones are taken over as they are; missing ones are removed; the local state stays.
    void UpdateSession(const Session& incoming);

private:
    std::vector<std::shared_ptr<Builder>> _builders;
    std::shared_ptr<Connection::Configuration> _configuration;
};
using ISession = Session;
using ISessionState = Session::SessionState;

} // namespace QudaPlatform::CoBuilding
