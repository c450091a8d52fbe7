#pragma once

#include "co-building/protocol/WebSocketAction.h"
#include "engine/json/Json.h"

namespace QudaPlatform::CoBuilding {

/// Reads an action frame on the server's side, choosing the data record by the action's name. It only reads:
/// actions are written the ordinary way. A name that is not an action fails with "Unknown action: " and the name.
class ActionSessionDataConverter final : public Engine::JsonConverterFor<WebSocketAction> {
public:
    Engine::JsonValue Write(const WebSocketAction& action, Engine::JsonWriter& writer) const override;
    void Read(const Engine::JsonValue& json, WebSocketAction& action, Engine::JsonReader& reader) const override;
};

} // namespace QudaPlatform::CoBuilding
