/*
 * Reads an incoming action from JSON, choosing the type of its data by the action's name. Read
 * takes the name, looks it up in a table of reader functions and lets the one found build the
 * matching data object. The conversion goes one way, and malformed or unknown actions end in a
 * JsonException.
 */
#include "co-building/protocol/ActionSessionDataConverter.h"

#include <array>
#include <utility>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Engine;

using DataReader = std::shared_ptr<ActionSessionData> (*)(const JsonValue& json, JsonReader& reader);

// Each instantiation creates its own data type but returns the base pointer, so all share one
// signature and fit in the table.
template <class Data>
std::shared_ptr<ActionSessionData> ReadData(const JsonValue& json, JsonReader& reader) {
    auto data = std::make_shared<Data>();
    reader.Read(json, *data);
    return data;
}

using Action = WebSocketAction;

// Actions mapped to the base type have no data type of their own. A new action needs an entry here
// and a larger array size: too many entries do not compile, while too few leave a blank name with
// a null reader.
const std::array<std::pair<std::string_view, DataReader>, 20> DATA_BY_ACTION{{
    {Action::ActionStartBuild, &ReadData<ActionSessionData>},
    {Action::ActionIdleBuilder, &ReadData<ActionSessionData>},
    {Action::ActionDeleteSession, &ReadData<ActionSessionData>},
    {Action::ActionRequestCompletedSubBuilds, &ReadData<ActionSessionData>},
    {Action::ActionAvailableAvatars, &ReadData<ActionSessionData>},
    {Action::ActionLeaveSession, &ReadData<ActionSessionData>},
    {Action::ActionKeepAlive, &ReadData<ActionSessionData>},
    {Action::ActionBuildersInSession, &ReadData<ActionSessionData>},
    {Action::ActionResetSession, &ReadData<ActionSessionData>},
    {Action::ActionGetPin, &ReadData<ActionGetPinData>},
    {Action::ActionChooseAvatar, &ReadData<ActionChooseAvatarData>},
    {Action::ActionRequestBuildHistory, &ReadData<ActionRequestHistoryData>},
    {Action::ActionJoinSession, &ReadData<ActionJoinSessionData>},
    {Action::ActionAcknowledgeHandover, &ReadData<ActionAcknowledgeHandoverData>},
    {Action::ActionChangeSubModel, &ReadData<ActionChangeSubModelData>},
    {Action::ActionCompleteStep, &ReadData<ActionStepData>},
    {Action::ActionRequestAvatar, &ReadData<ActionRequestAvatarData>},
    {Action::ActionCompleteMultiBuild, &ReadData<ActionMultiBuildData>},
    {Action::ActionHostSession, &ReadData<ActionHostSessionData>},
    {Action::ActionJoinWithPincode, &ReadData<ActionJoinSessionWithPinData>},
}};

} // namespace

JsonValue ActionSessionDataConverter::Write(const WebSocketAction&, JsonWriter&) const {
    throw JsonException("Actions are written without the action reader.");
}

void ActionSessionDataConverter::Read(const JsonValue& json, WebSocketAction& action, JsonReader& reader) const {
    const JsonValue* name = json.Find("action");
    const JsonValue* data = json.Find("data");
    // Data must be present even for actions that use the base type.
    if (!json.IsObject() || !name || !data) throw JsonException("An action needs its \"action\" and its \"data\".");
    action.Action = reader.ReadScalar<std::string>(*name);
    const auto found =
        std::ranges::find(DATA_BY_ACTION, action.Action, &std::pair<std::string_view, DataReader>::first);
    // The name is already stored by now, so after this exception the action holds the new name
    // with its earlier data.
    if (found == DATA_BY_ACTION.end()) throw JsonException("Unknown action: " + action.Action);
    action.Data = found->second(*data, reader);
}

} // namespace QudaPlatform::CoBuilding
