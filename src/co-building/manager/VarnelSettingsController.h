#pragma once

#include "engine/core/Collections.h"
#include "services/settings/SettingsController.h"

namespace QudaPlatform::CoBuilding {

/// What one user of co-building keeps on the device.
struct VarnelSettings {
    /// Product id to the session last joined or hosted for it.
    OrderedMap<std::string, std::string> Sessions;
    /// By session id.
    OrderedMap<std::string, bool> FirstStepVideoPlayed;
    OrderedMap<std::string, bool> NpsCompleted;

    DESCRIBE(VarnelSettings, Sessions, FirstStepVideoPlayed, NpsCompleted)
};

/// The session to rejoin for each product and the per-session flags. Every change is saved at once.
class VarnelSettingsController final : public SettingsController<VarnelSettings> {
public:
    VarnelSettingsController(Ref<IPersistence> persistence, std::string userId)
        : SettingsController(std::move(persistence)), _userId(std::move(userId)) {}

    std::string PersistenceKey() const override { return "VarnelSettings_" + _userId; }

    /// Empty when the product has none.
    std::string GetSessionId(const std::string& productId) const;
    /// Replaces the product's earlier session.
    void AddSession(const std::string& productId, const std::string& sessionId);
    /// Also forgets whether the session's first video was shown; its survey flag stays.
    void RemoveSession(const std::string& productId);
    void SetFirstStepVideoPlayedForSession(const std::string& sessionId);
    bool WasFirstStepVideoPlayedForSession(const std::string& sessionId) const;
    void SetNpsCompletedForSession(const std::string& sessionId, bool completed);
    bool WasNpsCompletedForSession(const std::string& sessionId) const;

private:
    std::string _userId;
};

using IVarnelSettingsController = VarnelSettingsController;

} // namespace QudaPlatform::CoBuilding
