/*
 * Builds a connection and its manager from the bottom up, each part handed to the next; a new GUID
 * as install id sets every guest apart.
 */
#include "support/co-building/Guest.h"

#include "engine/text/Guid.h"
#include "support/co-building/TestEndpoints.h"

namespace Testing {

using namespace QudaPlatform::CoBuilding;
using Engine::Make;

Guest::Guest(const std::string& restUrl, const std::string& socketUrl)
    : Identity(Make<ManualIdentityHandler>("", "", "Builder", true, Engine::Guid::NewGuid().ToString())),
      Endpoints(EndpointsAt(restUrl, socketUrl)),
      Connection(Make<QudaPlatform::CoBuilding::WebSocketConnection>(WebSocketConnectionOptions{
          .EnableDebugLog = false, .IdentityHandler = Identity, .VarnelEndpoints = Endpoints})),
      Manager(Make<ConnectionManager>(Connection, nullptr)) {}

Guest::~Guest() {
    // The manager goes first, while the connection that it was made over still stands.
    Manager->Dispose();
    Connection->Dispose();
}

} // namespace Testing
