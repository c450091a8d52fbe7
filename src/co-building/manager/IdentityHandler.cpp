/*
 * Keeps one install token per device in the preferences, beside the time it was made, and hands it
 * out until that time is too old or unreadable. The two entries belong together: a token without a
 * readable time is replaced. A handler with its own install id bypasses the store.
 */
#include "co-building/manager/IdentityHandler.h"

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"
#include "engine/text/DateTime.h"
#include "engine/text/Guid.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto CREATION_TIME_FORMAT = "o";

bool IsFresh(const std::optional<std::string>& creationTime) {
    if (!creationTime) return false;
    const std::optional<DateTime> created = DateTime::TryParse(*creationTime);
    if (!created) return false;
    const TimeSpan age = DateTime::UtcNow() - *created;
    // Rounds down to whole days, so 29 days and 23 hours count as 29 and keep the token, while
    // exactly 30 days renew it. A creation time in the future gives a negative count and also
    // stays fresh.
    return std::chrono::floor<std::chrono::days>(age).count() < BaseIdentityHandler::INSTALL_TOKEN_DAYS;
}

} // namespace

std::string BaseIdentityHandler::GetApiBackendKey() const { return Settings::GetString("coBuilding.backendKey"); }

std::string BaseIdentityHandler::InstallToken() {
    const std::optional<std::string> token = Preferences::Find(INSTALL_TOKEN_KEY);
    if (token && IsFresh(Preferences::Find(INSTALL_TOKEN_CREATION_TIME_KEY))) return *token;

    std::string renewed = Guid::NewGuid().ToString();
    Preferences::SetString(INSTALL_TOKEN_KEY, renewed);
    Preferences::SetString(INSTALL_TOKEN_CREATION_TIME_KEY, DateTime::UtcNow().ToString(CREATION_TIME_FORMAT));
    Guarded([] { Preferences::Flush(); });
    return renewed;
}

ManualIdentityHandler::ManualIdentityHandler(std::string accessToken, std::string id, std::string name,
                                             bool disableTavoId, std::string installId)
    : _accessToken(std::move(accessToken)),
      _id(std::move(id)),
      _name(std::move(name)),
      _installId(std::move(installId)) {
    // Set in the body because a base class member cannot stand in this initializer list.
    DisableTavoId = disableTavoId;
}

std::string ManualIdentityHandler::GetInstallId() const { return _installId.empty() ? InstallToken() : _installId; }

} // namespace QudaPlatform::CoBuilding
