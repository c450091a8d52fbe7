/*
 * Keeps a session's builder list, host and player consistent while sessions from the server are
 * merged in. Player flags live in the builders but derive from StateData, so every change of the
 * list or the player ends in RefreshBuilders. The merge copies plain fields first, then adds or
 * updates builders, then removes the missing ones, and finally takes the configuration. Lookups
 * return shared pointers to the list's own builders, so changes through them show in the session.
 */
#include "co-building/protocol/Session.h"

#include <ranges>

#include "engine/core/Exception.h"
#include "engine/math/Random.h"
#include "engine/text/Format.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

void Session::SetConfiguration(std::shared_ptr<Connection::Configuration> configuration) {
    if (!configuration) throw ArgumentException("Value must be of type Configuration");
    _configuration = std::move(configuration);
}

// Either sign is enough: progress of 100 completes a session whose State still reads "Started".
// Absent progress counts as 0.
bool Session::IsCompleted() const { return State == SessionStates::Completed || Progress.value_or(0) >= 100; }

std::shared_ptr<Builder> Session::GetHostBuilder() const {
    return GetUserById(Initiator.value_or(""), InitiatorInstallId);
}

std::shared_ptr<Builder> Session::GetMyBuilder() const {
    // Relies on the stored flags, so it finds nobody until SetPlayer has named a player who is in
    // the list.
    const auto found = std::ranges::find_if(_builders, [](const auto& builder) { return builder->State.IsPlayer; });
    return found == _builders.end() ? nullptr : *found;
}

bool Session::IsHost(const Builder& builder) const {
    if (!Initiator) return !_builders.empty() && _builders.front()->Id == builder.Id;
    return *Initiator == builder.Id && !InitiatorInstallId.empty() && InitiatorInstallId == builder.InstallId;
}

std::shared_ptr<Builder> Session::GetUserById(std::string_view builderId, std::string_view installId) const {
    const auto found = std::ranges::find_if(_builders, [&](const auto& builder) {
        // An empty install id acts as a wildcard: the first builder with the id is taken, whatever
        // its install id.
        return builder->Id == builderId && (installId.empty() || builder->InstallId == installId);
    });
    return found == _builders.end() ? nullptr : *found;
}

std::shared_ptr<Builder> Session::GetRandomBuilder(bool excludePlayer) const {
    const int count = Count(_builders);
    if (count == 0) return nullptr;
    if (count == 1) return _builders.front();
    auto pick = [&] { return _builders[Random::Range(0, count)]; };
    std::shared_ptr<Builder> picked = pick();
    if (!excludePlayer) return picked;
    // The first pick is followed by at most as many redraws as there are builders: with three
    // builders, up to four picks. The bound ends the loop even if each pick is the player, and the
    // result is then null.
    for (int draws = 0; picked->State.IsPlayer && draws < count; ++draws) picked = pick();
    return picked->State.IsPlayer ? nullptr : picked;
}

std::string Session::SessionToString() const {
    std::string text = Format("Session ID: {0}\nProduct Number: {1}\nSubModel ID: {2}\nState: {3}\nRevision: {4}\n"
                              "Initiator: {5}\nBuilders:\n",
                              Id, ProductNumber, SubModelId, State, Revision, Initiator.value_or(""));
    for (const auto& builder : _builders) {
        text +=
            Format("    Builder ID: {0}\n    Builder Index: {1}\n    Avatar Index: {2}\n    Name: {3}\n"
                   "    Is Player: {4}\n    Builder Data: \n",
                   builder->Id, builder->BuilderIndex, builder->AvatarIndex, builder->Name, builder->State.IsPlayer);
    }
    return text;
}

void Session::SetPlayer(const Builder& player) {
    StateData.PlayerBuilderId = player.Id;
    // Both ids must be stored before the refresh, which compares every builder with them. The
    // player need not be in the list yet, as AddBuilder refreshes again.
    StateData.PlayerBuilderInstallId = player.InstallId;
    RefreshBuilders();
}

void Session::SetHost(const Builder& host) {
    Initiator = host.Id;
    InitiatorInstallId = host.InstallId;
}

void Session::RefreshBuilders() {
    for (const auto& builder : _builders) builder->RefreshBuilderState(*this);
}

void Session::AddBuilder(std::shared_ptr<Builder> builder) {
    // The pointer must not be null: the refresh that follows dereferences every entry.
    _builders.push_back(std::move(builder));
    RefreshBuilders();
}

void Session::RemoveBuilder(const Builder& builder) {
    // The argument may be one of the list's own builders, which the erase below would free.
    const std::string removedId = builder.Id;
    const auto found = std::ranges::find_if(_builders, [&](const auto& each) { return each->IsSameBuilder(&builder); });
    if (found != _builders.end()) {
        _builders.erase(found);
        // An absent initiator never equals the id, so a session without a named host stays that
        // way and the first builder goes on hosting.
        if (Initiator == removedId) {
            if (_builders.empty()) {
                Initiator.reset();
            } else {
                SetHost(*_builders.front());
            }
        }
    }
    RefreshBuilders();
}

void Session::SetBuilders(std::vector<std::shared_ptr<Builder>> builders) {
    // The list arrives by value, so clearing the member cannot empty the argument, even when a
    // caller passes this session's own Builders().
    _builders.clear();
    for (auto& builder : builders) AddBuilder(std::move(builder));
}

void Session::UpdateSession(const Session& incoming) {
    Id = incoming.Id;
    ProductNumber = incoming.ProductNumber;
    SubModelId = incoming.SubModelId;
    State = incoming.State;
    Revision = incoming.Revision;
    // Set before the builders are compared, so that if a removal below takes out the named host,
    // the role passes on from the new value and is not overwritten afterwards.
    Initiator = incoming.Initiator;
    InitiatorInstallId = incoming.InitiatorInstallId;
    Progress = incoming.Progress;
    ProgressDecimals = incoming.ProgressDecimals;
    EstimatedRemainingBuildTime = incoming.EstimatedRemainingBuildTime;
    MaxBuilders = incoming.MaxBuilders;
    AnyCompletedSubBuilds = incoming.AnyCompletedSubBuilds;

    // A snapshot, since the incoming session may be this one.
    const std::vector<std::shared_ptr<Builder>> arrived = incoming._builders;
    for (const auto& builder : arrived) {
        // A known builder is updated in place, so holders of its pointer see the new values. A new
        // one is added as the incoming object itself, which both sessions then share.
        if (const auto known = GetUserById(builder->Id, builder->InstallId))
            known->UpdateBuilder(*builder);
        else
            AddBuilder(builder);
    }
    // Runs from the end so that an erase shifts only entries already visited. With A, B, C here
    // and A, C arriving, B goes at index 1 and A is still at index 0.
    for (int index = Count(_builders) - 1; index >= 0; --index) {
        const std::shared_ptr<Builder> builder = _builders[index];
        if (!incoming.GetUserById(builder->Id, builder->InstallId)) RemoveBuilder(*builder);
    }

    if (incoming._configuration) {
        if (!_configuration) _configuration = std::make_shared<Connection::Configuration>();
        // Copies the values into this session's own object, so the two sessions do not share a
        // configuration. Without an incoming one, the present configuration stays.
        _configuration->Update(*incoming._configuration);
    }
    StateData.IsConnected = true;
    RefreshBuilders();
}

} // namespace QudaPlatform::CoBuilding
