/*
 * Keeps the list of finished sub-builds, filled whole by a server reply and extended one by one
 * through AddCompletedSubBuild. The vector holds the order and the map finds an entry by sub-build
 * id; both point to the same entries, so a change through one shows in the other. Refresh ties
 * each entry to a builder before it is stored. A reply replaces the vector, the map and the count
 * of entries let go together.
 */
#include "co-building/connection/CompletedSubBuildsRequestHandler.h"

#include "co-building/web-socket/ConnectionLogCategories.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketEventMediator.h"
#include "engine/core/Limits.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {

void CompletedSubBuildsRequestHandler::Construct() {
    RequestAsyncHandler::Construct();
    _ignoreConnectedCheck = true;
}

void CompletedSubBuildsRequestHandler::RequestInitiator() {
    _webSocketConnection->ActionsHandler().SendRequestCompletedSubBuilds().Forget();
}

void CompletedSubBuildsRequestHandler::ResponseHandler() {
    _response = nullptr;
    // Bound for the time of a request; the reply itself or OnCleanup takes it off again.
    _webSocketConnection->EventMediator().OnSubBuildsCompletedMessage +=
        Bind(this, &CompletedSubBuildsRequestHandler::OnSubBuildsCompletedMessage);
}

void CompletedSubBuildsRequestHandler::OnCleanup() {
    _response = nullptr;
    if (_webSocketConnection)
        _webSocketConnection->EventMediator().OnSubBuildsCompletedMessage -=
            Bind(this, &CompletedSubBuildsRequestHandler::OnSubBuildsCompletedMessage);
}

void CompletedSubBuildsRequestHandler::OnSubBuildsCompletedMessage(
    const std::shared_ptr<CompletedSubBuildsData>& data) {
    _subBuildsCompleted.clear();
    _entries.clear();
    // The count starts over with the list, so the next overflow is logged once more.
    _letGo = 0;
    if (data) {
        for (const std::shared_ptr<SubBuildItemData>& entry : data->SubBuilds) {
            if (!entry) continue;
            Refresh(*entry);
            _subBuildsCompleted.push_back(entry);
            // When the server lists a sub-build twice, the vector keeps both entries and the map
            // the first, so later updates reach the first.
            _entries.try_emplace(entry->SubBuildId, entry);
        }
    }
    // List and response are in place before the event is raised, so a listener that reads the
    // handler sees the new state. Null data empties the list and still raises the event.
    _response = data;
    OnSubBuildsCompleted(data);
    _webSocketConnection->EventMediator().OnSubBuildsCompletedMessage -=
        Bind(this, &CompletedSubBuildsRequestHandler::OnSubBuildsCompletedMessage);
}

bool CompletedSubBuildsRequestHandler::AnyCompletedSubBuilds() const {
    if (!_subBuildsCompleted.empty()) return true;
    // With an empty list, for example before the first reply, the session's own flag decides.
    const std::shared_ptr<Session> session = _webSocketConnection ? _webSocketConnection->GetSession() : nullptr;
    return session && session->AnyCompletedSubBuilds;
}

void CompletedSubBuildsRequestHandler::AddCompletedSubBuild(const SubbuildData& data) {
    // A message that names a sender credits that builder; otherwise the credit goes to BuilderId.
    const std::string& completedBy = data.FromBuilderId.empty() ? data.BuilderId : data.FromBuilderId;
    // A known sub-build is updated in place, which leaves its position and AvatarIndex as they
    // were and works even when the list is full.
    if (const auto found = _entries.find(data.SubBuildId); found != _entries.end()) {
        SubBuildItemData& entry = *found->second;
        entry.CompletedBy = completedBy;
        entry.InstallId = data.InstallId;
        entry.BuilderIndex = data.BuilderIndex;
        entry.BuilderState = data.BuilderState;
        Refresh(entry);
        return;
    }
    // A list of more is refused when the server sends it whole; a sub-build past it is let go the same way.
    if (_subBuildsCompleted.size() >= Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS) {
        // The count is tested before it goes up: the first one let go finds 0 and is logged, the
        // second finds 1 and is silent. A long run of them therefore writes one warning.
        if (_letGo++ == 0)
            TavoLogger::LogWarning(LogCategories::Generic,
                                   "Sub-build {0} and any other new ones are not recorded: the list of finished "
                                   "sub-builds holds its ceiling of {1}",
                                   data.SubBuildId, Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS);
        return;
    }
    // A new entry takes the builder's avatar from the message, so that a builder who has left shows their own.
    const auto entry = std::make_shared<SubBuildItemData>(SubBuildItemData{.SubBuildId = data.SubBuildId,
                                                                           .CompletedBy = completedBy,
                                                                           .InstallId = data.InstallId,
                                                                           .BuilderIndex = data.BuilderIndex,
                                                                           .BuilderState = data.BuilderState,
                                                                           .AvatarIndex = data.AvatarIndex});
    Refresh(*entry);
    _subBuildsCompleted.push_back(entry);
    _entries.emplace(entry->SubBuildId, entry);
}

void CompletedSubBuildsRequestHandler::Refresh(SubBuildItemData& entry) const {
    const std::shared_ptr<Session>& session = _webSocketConnection->GetSession();
    std::shared_ptr<Builder> builder = session->GetUserById(entry.CompletedBy, entry.InstallId);
    if (entry.BuilderState.empty()) entry.BuilderState = Builder::StateConnected;
    if (!builder)
        builder = Builder::GenerateBuilder(entry.CompletedBy, entry.InstallId, entry.BuilderIndex, entry.AvatarIndex,
                                           *session);
    entry.CompletedByBuilder = std::move(builder);
}

} // namespace QudaPlatform::CoBuilding
