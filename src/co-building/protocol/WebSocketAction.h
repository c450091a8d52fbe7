/*
 * Defines the requests a device sends: an envelope with an action name and a polymorphic data
 * record. A sender picks a name constant, builds the matching record and passes both to the
 * envelope; nothing here checks that the two fit together. The DESCRIBE lines list the members
 * that go into the JSON, so a member left out of them is not sent. Plain strings have no null
 * state and are written even when empty, while optional ones can be left out.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Describe.h"

namespace QudaPlatform::CoBuilding {

/// The values of an action's "compression": how the reply should come.
struct Compression {
    static constexpr std::string_view None = "None";
    static constexpr std::string_view Brotli = "Brotli";
};

/// The data of an action about a session. "SessionId" is filled just before sending: null leaves it out, and
/// empty text is written as it stands.
struct ActionSessionData {
    // Makes the records polymorphic, so that code holding a base pointer can tell the concrete
    // type, and deleting through that pointer is well defined.
    virtual ~ActionSessionData() = default;

    std::optional<std::string> SessionId;

    DESCRIBE(ActionSessionData, SessionId)
};

// Joins by product number; the base's SessionId names the session when it is set.
struct ActionJoinSessionData : ActionSessionData {
    std::string BuilderName;
    std::string ProductNumber;

    DESCRIBE_DERIVED(ActionJoinSessionData, ActionSessionData, BuilderName, ProductNumber)
};

struct ActionJoinSessionWithPinData : ActionSessionData {
    std::string BuilderName;
    // Just the code's text, not the Pincode record with its expiry.
    std::string Pincode;

    DESCRIBE_DERIVED(ActionJoinSessionWithPinData, ActionSessionData, BuilderName, Pincode)
};

struct ActionHostSessionData : ActionSessionData {
    std::string BuilderName;
    std::string ProductNumber;
    std::string SessionIdPrefix;

    DESCRIBE_DERIVED(ActionHostSessionData, ActionSessionData, BuilderName, ProductNumber, SessionIdPrefix)
};

// Carries the builder's name besides the session id, as the joining and hosting records do.
struct ActionGetPinData : ActionSessionData {
    std::string BuilderName;

    DESCRIBE_DERIVED(ActionGetPinData, ActionSessionData, BuilderName)
};

struct ActionChangeSubModelData : ActionSessionData {
    std::string SubModelId;

    DESCRIBE_DERIVED(ActionChangeSubModelData, ActionSessionData, SubModelId)
};

struct ActionStepData : ActionSessionData {
    std::string StepId;

    DESCRIBE_DERIVED(ActionStepData, ActionSessionData, StepId)
};

// Has the same shape as ActionStepData but is a type of its own, with its own entry among the JSON
// subtypes.
struct ActionMultiBuildData : ActionSessionData {
    std::string StepId;

    DESCRIBE_DERIVED(ActionMultiBuildData, ActionSessionData, StepId)
};

struct ActionAcknowledgeHandoverData : ActionSessionData {
    std::string SubBuildId;
    // Together with the install id below, this identifies the giving builder, since a builder id
    // alone does not tell two installs apart.
    std::string HandoverFromBuilderId;
    std::string HandoverFromInstallId;

    DESCRIBE_DERIVED(ActionAcknowledgeHandoverData, ActionSessionData, SubBuildId, HandoverFromBuilderId,
                     HandoverFromInstallId)
};

struct ActionChooseAvatarData : ActionSessionData {
    // A number is always written, so an index left at its default goes out as 0, not as an absent
    // member.
    int AvatarIndex = 0;

    DESCRIBE_DERIVED(ActionChooseAvatarData, ActionSessionData, AvatarIndex)
};

// Adds no member: the session id is all it sends. The derived description is still needed to give
// the type its own subtype entry.
struct ActionRequestAvatarData : ActionSessionData {
    DESCRIBE_DERIVED(ActionRequestAvatarData, ActionSessionData)
};

struct ActionRequestHistoryData : ActionSessionData {
    /// Null leaves it out.
    std::optional<std::string> BuilderId;

    DESCRIBE_DERIVED(ActionRequestHistoryData, ActionSessionData, BuilderId)
};

/// What the device asks of the server: an action's name and its data, which is always written, if only as {}.
struct WebSocketAction {
    // These texts are what travels on the wire, all in lower case. They do not always follow the
    // constant's name: ActionGetPin is "getpincode" and ActionRequestBuildHistory is
    // "requesthistory".
    static constexpr std::string_view ActionJoinSession = "joinsession";
    static constexpr std::string_view ActionJoinWithPincode = "joinwithpincode";
    static constexpr std::string_view ActionHostSession = "hostsession";
    static constexpr std::string_view ActionGetPin = "getpincode";
    static constexpr std::string_view ActionLeaveSession = "leavesession";
    static constexpr std::string_view ActionChangeSubModel = "changesubmodel";
    static constexpr std::string_view ActionStartBuild = "startbuild";
    static constexpr std::string_view ActionKeepAlive = "keepalive";
    static constexpr std::string_view ActionCompleteStep = "completestep";
    static constexpr std::string_view ActionCompleteMultiBuild = "completemultibuild";
    static constexpr std::string_view ActionResetSession = "resetsession";
    static constexpr std::string_view ActionDeleteSession = "deletesession";
    static constexpr std::string_view ActionRequestCompletedSubBuilds = "requestcompletedsubbuilds";
    static constexpr std::string_view ActionIdleBuilder = "idlebuilder";
    static constexpr std::string_view ActionAcknowledgeHandover = "acknowledgehandover";
    static constexpr std::string_view ActionRequestAvatar = "requestavatar";
    static constexpr std::string_view ActionChooseAvatar = "chooseavatar";
    static constexpr std::string_view ActionAvailableAvatars = "availableavatars";
    static constexpr std::string_view ActionRequestBuildHistory = "requesthistory";
    static constexpr std::string_view ActionBuildersInSession = "buildersinsession";

    // Needed for reading, where an empty action is created first and filled afterwards; Data is
    // null until then.
    WebSocketAction() = default;
    // The name is copied into a string, so the view need not outlive the call. The data record is
    // shared with whoever else holds the pointer, so a change made before sending, such as filling
    // SessionId, shows in the action.
    WebSocketAction(std::string_view action, std::shared_ptr<ActionSessionData> data)
        : Action(action), Data(std::move(data)) {}
    virtual ~WebSocketAction() = default;

    std::string Action;
    std::shared_ptr<ActionSessionData> Data;

    // The envelope's keys are lower case, unlike those of the data records, and reading matches
    // keys exactly. A finished step goes out in the form {"action":"completestep","data":{...}},
    // with "StepId" inside the data.
    DESCRIBE(WebSocketAction, (Action, Key("action")), (Data, Key("data")))
};

/// The envelope of an action whose reply may come compressed; only the history request uses it.
struct WebSocketActionWithCompression : WebSocketAction {
    using WebSocketAction::WebSocketAction;

    // Starts as "None", so a compressed reply comes only if the sender sets "Brotli" here.
    std::string Compression{CoBuilding::Compression::None};

    // Must be sent as an envelope member beside "action" and "data", not inside the data record.
    DESCRIBE_DERIVED(WebSocketActionWithCompression, WebSocketAction, (Compression, Key("compression")))
};

} // namespace QudaPlatform::CoBuilding
