#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/core/Object.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Who this device is to the co-building server: an install id that renews itself every 30 days, and optionally an
/// account's token and the backend's key.
class BaseIdentityHandler : public Object {
public:
    static constexpr auto INSTALL_TOKEN_KEY = "SEMBRA_INSTALL_TOKEN";
    static constexpr auto INSTALL_TOKEN_CREATION_TIME_KEY = "SEMBRA_INSTALL_TOKEN_CREATION_TIME";
    static constexpr int INSTALL_TOKEN_DAYS = 30;

    /// Connects without an account's token.
    bool DisableTavoId = false;
    bool UseApiBackendKey = false;

    virtual Task<> Initialize() { return {}; }
    virtual Task<std::string> GetAccessTokenAsync() { return FromResult(GetAccessToken()); }
    virtual std::string GetAccessToken() const { return {}; }
    /// Empty unless the build supplies one.
    virtual std::string GetApiBackendKey() const;
    virtual std::string GetId() const { return {}; }
    virtual std::string GetName() const { return {}; }
    virtual std::string GetInstallId() const { return InstallToken(); }

    /// The stored token, or a new one when there is none, it is 30 days old or its date cannot be read. The date is
    /// kept in UTC in one fixed form, so that no change of language or zone makes the device someone else.
    static std::string InstallToken();
};

using IIdentityHandler = BaseIdentityHandler;

/// A builder without an account, known by name only.
class NoTavoIdIdentityHandler final : public BaseIdentityHandler {
public:
    explicit NoTavoIdIdentityHandler(std::string name) : _name(std::move(name)) { DisableTavoId = true; }

    std::string GetName() const override { return _name; }

private:
    std::string _name;
};

/// An identity given whole, as a test or a host tool gives it.
class ManualIdentityHandler final : public BaseIdentityHandler {
public:
    /// An empty install id takes the stored install token.
    ManualIdentityHandler(std::string accessToken, std::string id, std::string name, bool disableTavoId,
                          std::string installId);

    std::string GetAccessToken() const override { return _accessToken; }
    std::string GetId() const override { return _id; }
    std::string GetName() const override { return _name; }
    std::string GetInstallId() const override;

private:
    std::string _accessToken;
    std::string _id;
    std::string _name;
    std::string _installId;
};

} // namespace QudaPlatform::CoBuilding
