#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "co-building/protocol/BuildStep.h"
#include "co-building/protocol/Pincode.h"
#include "co-building/protocol/ResponseMessage.h"
#include "co-building/protocol/Session.h"

namespace QudaPlatform::CoBuilding {

/// What the server sends: a message type and its payload, which may come compressed. The device lower-cases the
/// type before any use.
struct WebSocketMessageBroadcast {
    static constexpr std::string_view MessageBuilderJoinedSession = "builderjoinedsession";
    static constexpr std::string_view MessageSessionJoined = "sessionjoined";
    static constexpr std::string_view MessageBuilderLeftSession = "builderleftsession";
    static constexpr std::string_view MessageBuildStarted = "buildstarted";
    static constexpr std::string_view MessageBuildComplete = "buildcomplete";
    static constexpr std::string_view MessageSubModelChanged = "submodelchanged";
    static constexpr std::string_view MessageSessionDeleted = "sessiondeleted";
    static constexpr std::string_view MessageBuildStep = "buildstep";
    static constexpr std::string_view MessageHandoverSubBuild = "handoversubbuild";
    static constexpr std::string_view MessageBuilderNoSteps = "nostepsavailable";
    static constexpr std::string_view MessageSubbuildCompleted = "subbuildcompleted";
    static constexpr std::string_view MessageSessionReset = "sessionreset";
    static constexpr std::string_view MessageResponseMessage = "responsemessage";
    static constexpr std::string_view MessageMaxBuilders = "maxbuildersreached";
    static constexpr std::string_view MessageCompletedSubBuilds = "completedsubbuilds";
    static constexpr std::string_view MessageSessionPincode = "sessionpincode";
    static constexpr std::string_view MessageWrongOrExpiredPincode = "wrongorexpiredpincode";
    static constexpr std::string_view MessageHandoverAcknowledged = "handoveracknowledged";
    static constexpr std::string_view MessageAvatarChanged = "avatarchanged";
    static constexpr std::string_view MessageAvatarNotAvailable = "avatarnotavailable";
    static constexpr std::string_view MessageAvailableAvatarse = "availableavatars";
    static constexpr std::string_view BuildHistoryResponse = "stephistory";
    static constexpr std::string_view MessageSessionBuilders = "sessionbuilders";

    // The types of events that the connection raises itself; they never travel.
    static constexpr std::string_view ReconnectEventMessageType = "system.reconnect";
    static constexpr std::string_view LogEventMessageType = "system.log";
    static constexpr std::string_view OpenEventMessageType = "system.opensocket";
    static constexpr std::string_view CloseEventMessageType = "system.closesocket";
    static constexpr std::string_view ErrorEventMessageType = "system.error";

    /// The value of "Compression" that marks a compressed payload, exactly as written.
    static constexpr std::string_view BrotliCompression = "Brotli";

    /// The server's protocol version; the device checks it over the REST interface instead.
    std::string ProtocolVersion;
    std::optional<std::string> MessageType;
    std::optional<std::string> Compression;

    DESCRIBE(WebSocketMessageBroadcast, ProtocolVersion, MessageType, Compression)

    bool IsCompressed() const { return Compression == BrotliCompression; }
};

/// The envelope of one message type with its payload. The payload is null when the frame has none.
template <class Payload>
struct WebSocketMessage : WebSocketMessageBroadcast {
    std::shared_ptr<Payload> Message;

    DESCRIBE_DERIVED(WebSocketMessage, WebSocketMessageBroadcast, Message)
};

/// The envelope of a compressed payload: base64 text of Brotli-packed JSON.
struct WebSocketMessageBroadcastCompressed : WebSocketMessageBroadcast {
    std::optional<std::string> Message;

    DESCRIBE_DERIVED(WebSocketMessageBroadcastCompressed, WebSocketMessageBroadcast, Message)
};

/// A session-wide event; "Session" is the whole session as the server holds it afterwards.
struct SimpleSessionStateData : InternalMessageData {
    std::shared_ptr<CoBuilding::Session> Session;

    DESCRIBE_DERIVED(SimpleSessionStateData, InternalMessageData, Session)
};

/// An event about one builder of the session.
struct SessionAndBuilderData : SimpleSessionStateData {
    /// May be null: a "sessionjoined" without it means the last builder of the session.
    std::shared_ptr<CoBuilding::Builder> Builder;

    DESCRIBE_DERIVED(SessionAndBuilderData, SimpleSessionStateData, Builder)
};

struct PinCodeData : InternalMessageData {
    std::shared_ptr<CoBuilding::Pincode> Pincode;

    DESCRIBE_DERIVED(PinCodeData, InternalMessageData, Pincode)
};

/// The receiver confirmed a hand-over that this device made.
struct HandoverAcknowledgedData : InternalMessageData {
    std::string SubBuildId;
    std::string HandedoverToBuilderId;
    std::string HandedoverToInstallId;

    DESCRIBE_DERIVED(HandoverAcknowledgedData, InternalMessageData, SubBuildId, HandedoverToBuilderId,
                     HandedoverToInstallId)
};

struct MessageAvailableAvatarsData : InternalMessageData {
    /// The avatar indexes that nobody uses.
    std::vector<int> AvailableAvatars;

    DESCRIBE_DERIVED(MessageAvailableAvatarsData, InternalMessageData, AvailableAvatars)
};

/// A completed sub-build of the session.
struct SubBuildItemData {
    std::string SubBuildId;
    /// Builder id of whoever completed it.
    std::string CompletedBy;
    /// As the server writes it; empty when the device made the entry itself.
    std::string CompletedAt;
    std::string InstallId;
    int BuilderIndex = 0;
    /// Empty counts as "Connected".
    std::string BuilderState;
    int AvatarIndex = 0;
    /// The builder of "CompletedBy", found on the device; never sent.
    std::shared_ptr<Builder> CompletedByBuilder;

    DESCRIBE(SubBuildItemData, SubBuildId, CompletedBy, CompletedAt, InstallId, BuilderIndex, BuilderState, AvatarIndex)
};

struct CompletedSubBuildsData : InternalMessageData {
    std::vector<std::shared_ptr<SubBuildItemData>> SubBuilds;

    DESCRIBE_DERIVED(CompletedSubBuildsData, InternalMessageData, SubBuilds)
};

/// The steps that one builder has finished so far.
struct BuildHistoryResponse : InternalMessageData {
    std::vector<HistoricalBuildStep> StepHistory;
    std::string BuilderInstallId;

    DESCRIBE_DERIVED(BuildHistoryResponse, InternalMessageData, StepHistory, BuilderInstallId)
};

/// The builders of the session; unlike the other payloads it has no "Type".
struct MessageSessionBuildersData {
    std::vector<std::shared_ptr<Builder>> Builders;

    DESCRIBE(MessageSessionBuildersData, Builders)
};

using MessageSessionAndBuilderData = WebSocketMessage<SessionAndBuilderData>;
using MessageSimpleSessionStateData = WebSocketMessage<SimpleSessionStateData>;
using MessagePinCodeData = WebSocketMessage<PinCodeData>;
using MessageDataBuildStep = WebSocketMessage<BuildStep>;
using MessageDataResponseMessage = WebSocketMessage<ResponseMessage>;
using MessageDataSubBuild = WebSocketMessage<SubbuildData>;
using MessageDataHandoverAcknowledged = WebSocketMessage<HandoverAcknowledgedData>;
using MessageAvailableAvatars = WebSocketMessage<MessageAvailableAvatarsData>;
/// The four types that the device knows by their type alone.
using MessageSimpleData = WebSocketMessage<InternalMessageData>;
using MessageCompletedSubBuildsData = WebSocketMessage<CompletedSubBuildsData>;
using MessageDataBuildHistoryResponse = WebSocketMessage<BuildHistoryResponse>;
using MessageSessionBuilders = WebSocketMessage<MessageSessionBuildersData>;

} // namespace QudaPlatform::CoBuilding
