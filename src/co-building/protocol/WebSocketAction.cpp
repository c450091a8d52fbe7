/*
 * Ties each concrete data record, and the compressed envelope, to its base type and a text name.
 * The constants are not used by name afterwards; defining them is the whole work, done when the
 * program initialises its static objects. Actions hold their data as a pointer to
 * ActionSessionData, which alone does not tell which members to write.
 */
#include "co-building/protocol/WebSocketAction.h"

#include "engine/json/Json.h"

namespace QudaPlatform::CoBuilding {
namespace {

using Engine::JsonSubtype;

// Data records are written through a pointer to their base, so each says what it is.
const JsonSubtype<ActionJoinSessionData, ActionSessionData> JOIN("CoBuilding.ActionJoinSessionData");
// Has its own entry although it resembles the plain join: the two records differ in one member.
const JsonSubtype<ActionJoinSessionWithPinData, ActionSessionData>
    JOIN_WITH_PIN("CoBuilding.ActionJoinSessionWithPinData");
const JsonSubtype<ActionHostSessionData, ActionSessionData> HOST("CoBuilding.ActionHostSessionData");
const JsonSubtype<ActionGetPinData, ActionSessionData> GET_PIN("CoBuilding.ActionGetPinData");
const JsonSubtype<ActionChangeSubModelData, ActionSessionData> CHANGE_SUB_MODEL("CoBuilding.ActionChangeSubModelData");
const JsonSubtype<ActionStepData, ActionSessionData> STEP("CoBuilding.ActionStepData");
const JsonSubtype<ActionMultiBuildData, ActionSessionData> MULTI_BUILD("CoBuilding.ActionMultiBuildData");
const JsonSubtype<ActionAcknowledgeHandoverData, ActionSessionData>
    ACKNOWLEDGE_HANDOVER("CoBuilding.ActionAcknowledgeHandoverData");
const JsonSubtype<ActionChooseAvatarData, ActionSessionData> CHOOSE_AVATAR("CoBuilding.ActionChooseAvatarData");
const JsonSubtype<ActionRequestAvatarData, ActionSessionData> REQUEST_AVATAR("CoBuilding.ActionRequestAvatarData");
const JsonSubtype<ActionRequestHistoryData, ActionSessionData> REQUEST_HISTORY("CoBuilding.ActionRequestHistoryData");
// The one entry whose base is WebSocketAction, because here the envelope is the derived type, not
// the data inside it.
const JsonSubtype<WebSocketActionWithCompression, WebSocketAction>
    WITH_COMPRESSION("CoBuilding.WebSocketActionWithCompression");

} // namespace
} // namespace QudaPlatform::CoBuilding
