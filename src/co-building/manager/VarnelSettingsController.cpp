/*
 * Looks up and edits three persisted maps, one from product id to session id and two from session
 * id to a flag. Reads search the maps without adding entries, while the changing methods edit
 * DataModel() in place and then call Save(). The session id that GetSessionId returns is the key
 * for the flag methods.
 */
#include "co-building/manager/VarnelSettingsController.h"

#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr std::string_view GENERIC = "VarnelExperience.Generic";

// A session without an entry reads as false, just like one whose flag was set to false.
bool FlagOf(const OrderedMap<std::string, bool>& flags, const std::string& sessionId) {
    const auto found = flags.find(sessionId);
    return found != flags.end() && found->second;
}

} // namespace

std::string VarnelSettingsController::GetSessionId(const std::string& productId) const {
    if (productId.empty()) {
        TavoLogger::LogWarning(GENERIC, "No session found for skuId: " + productId);
        return {};
    }
    const auto found = DataModel().Sessions.find(productId);
    return found == DataModel().Sessions.end() ? std::string() : found->second;
}

void VarnelSettingsController::AddSession(const std::string& productId, const std::string& sessionId) {
    auto& sessions = DataModel().Sessions;
    // The check only decides on the warning; the assignment below overwrites either way, and flags
    // stored under the replaced session id stay.
    if (sessions.count(productId) > 0) {
        TavoLogger::LogWarning(GENERIC, "Session already exists for skuId: " + productId +
                                            " replacing with new session: " + sessionId);
    }
    sessions[productId] = sessionId;
    Save();
}

void VarnelSettingsController::RemoveSession(const std::string& productId) {
    auto& sessions = DataModel().Sessions;
    if (const auto found = sessions.find(productId); found != sessions.end()) {
        // This flag is keyed by session id, so it goes first: erasing the entry invalidates found
        // and the id it holds.
        DataModel().FirstStepVideoPlayed.erase(found->second);
        sessions.erase(found);
    } else {
        TavoLogger::LogWarning(GENERIC, "No session found for skuId: " + productId);
    }
    Save();
}

void VarnelSettingsController::SetFirstStepVideoPlayedForSession(const std::string& sessionId) {
    DataModel().FirstStepVideoPlayed[sessionId] = true;
    Save();
}

bool VarnelSettingsController::WasFirstStepVideoPlayedForSession(const std::string& sessionId) const {
    return FlagOf(DataModel().FirstStepVideoPlayed, sessionId);
}

void VarnelSettingsController::SetNpsCompletedForSession(const std::string& sessionId, bool completed) {
    DataModel().NpsCompleted[sessionId] = completed;
    Save();
}

bool VarnelSettingsController::WasNpsCompletedForSession(const std::string& sessionId) const {
    return FlagOf(DataModel().NpsCompleted, sessionId);
}

} // namespace QudaPlatform::CoBuilding
