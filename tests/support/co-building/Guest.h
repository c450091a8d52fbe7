#pragma once

#include <string>

#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/web-socket/WebSocketConnection.h"

namespace Testing {

/// A second builder of a party, as little as the server needs: a connection of an install of its own, which joins
/// when told and leaves when it goes.
///
///     const Guest guest(content.Origin(), server->WebSocketUrl());
///     guest.Manager->JoinSessionWithPin(code);
struct Guest {
    Guest(const std::string& restUrl, const std::string& socketUrl);
    ~Guest();
    Guest(const Guest&) = delete;

    Engine::Ref<QudaPlatform::CoBuilding::ManualIdentityHandler> Identity;
    Engine::Ref<QudaPlatform::CoBuilding::VarnelEndpoints> Endpoints;
    Engine::Ref<QudaPlatform::CoBuilding::WebSocketConnection> Connection;
    Engine::Ref<QudaPlatform::CoBuilding::ConnectionManager> Manager;
};

} // namespace Testing
