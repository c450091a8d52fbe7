/*
 * Plays the co-building server inside the client's own process, with a generated companion as
 * second builder. Client text enters at OnMessageReceived, waits out the set latency, and is
 * parsed and dispatched by HandleAction; answers leave through SendMessage, while the REST calls
 * answer by callback and debug requests run controls by name. A join sets up the shared state in
 * order: PrepareJoin loads the product and picks a sub-model, ProcessJoinSession makes the code
 * and session id, and InitSessionForSubModel builds the session. OnOpen has to come before a join,
 * since it supplies the client's identity and a live cancellation token.
 */
#include "co-building/simulated-server/LocalServer.h"

#include <algorithm>
#include <charconv>
#include <ranges>

#include "co-building/manager/VarnelManager.h"
#include "co-building/protocol/ProtocolJson.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "content/assets/TextAsset.h"
#include "content/loading/BiLoadManager.h"
#include "content/loading/SkuLoader.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/async/Wait.h"
#include "engine/storage/Settings.h"
#include "engine/text/DateTime.h"
#include "engine/text/Encoding.h"
#include "engine/text/Strings.h"
#include "framework/logging/TavoLogger.h"
#include "services/theming/FranchiseManager.h"

namespace QudaPlatform::CoBuilding {

namespace {

constexpr std::string_view LOGGER = "VarnelExperience.LocalServer";
constexpr std::string_view PLAYGROUND = "Playground";
// Lifetime of a code that ProcessGetPincode renews, and the fallback when ForceNewPinGeneration
// gets a timeout below 1. The first code takes its lifetime from the options instead.
constexpr int RENEWED_PIN_SECONDS = 60;
constexpr int COMPLETED_SUB_BUILDS_SEED = 10;

using Broadcast = WebSocketMessageBroadcast;

/// The product that a join by party code loads, which names none itself.
std::string JoinProductNumber() { return Settings::GetString("coBuilding.simulatedServer.joinProduct"); }
/// The product whose metadata leaves out its second sub-model.
std::string SingleModelProductNumber() { return Settings::GetString("coBuilding.simulatedServer.singleModelProduct"); }

} // namespace

// Step identifiers

void StepIdentifier::SetStepId(std::string id, int index) {
    // Setting one key clears the other, so that a name left from an earlier call cannot match a
    // different step in IsStep.
    StepId = std::move(id);
    StepName.reset();
    MultiBuildIndex = index;
}

void StepIdentifier::SetStepName(std::string name, int index) {
    StepName = std::move(name);
    StepId.reset();
    MultiBuildIndex = index;
}

void StepIdentifier::SetStepIdAndName(std::string id, std::string name, int index) {
    StepId = std::move(id);
    StepName = std::move(name);
    MultiBuildIndex = index;
}

void StepIdentifier::SetEmpty() {
    StepId.reset();
    StepName.reset();
    MultiBuildIndex = 0;
}

// An empty string counts as unset, and MultiBuildIndex is not looked at, so an identifier with
// only an index is still empty.
bool StepIdentifier::IsEmpty() const { return (!StepId || StepId->empty()) && (!StepName || StepName->empty()); }

bool StepIdentifier::IsStep(const CoreBiStep& step) const {
    // The index counts only for a step inside a sub-build. With id "s4" and index 1, step "s4" of
    // copy 0 is refused here and "s4" of copy 1 matches, while a step without a parent skips this
    // test and is compared by name and id alone.
    if (step.ParentSubBuild && step.ParentSubBuild->MultibuildIndex != MultiBuildIndex) return false;
    // One matching key is enough: when both are set, a step with the right name matches even if
    // its id differs.
    if (StepName && step.Name == *StepName) return true;
    return StepId && step.Id == *StepId;
}

// Construction and the socket

LocalServer::LocalServer(LocalServerOptions options) : Options(std::move(options)) {}

void LocalServer::Construct() {
    Object::Construct();
    // The server reports the client's own version, so the two agree unless the start state asks
    // for an upgrade in GetServerProtocol.
    _protocolVersion = VarnelManager::CurrentClientProtocolVersion.ToString();
    _pinValue = Options.StartPin;
    _pinTimeout = Options.StartPinTimeout;
    // This first code is made before a session or product exists, so it carries no session id and
    // an empty product number. ProcessJoinSession makes it again from the same stored value.
    _pincode = GenerateSessionPin(_pinValue, _pinTimeout);
    if (Options.StartState == LocalServerOptions::CompletedState) _progress = 100;
    RefillAvatarPool();
}

Ref<IWebSocket> LocalServer::GenerateWebSocketProxy() {
    // The handlers come off the old proxy before it is replaced; otherwise a late event from it
    // would still reach this server and could, for instance, cancel the jobs of the new connection
    // through OnClose. The old proxy is detached here but not disposed.
    if (WebSocket) {
        WebSocket->OnOpenServer -= Bind(this, &LocalServer::OnOpen);
        WebSocket->OnCloseServer -= Bind(this, &LocalServer::OnClose);
        WebSocket->OnErrorServer -= Bind(this, &LocalServer::OnError);
        WebSocket->OnMessageServer -= Bind(this, &LocalServer::OnMessageReceived);
    }
    // Latency is stored in the proxy, not in the server, so it has to be read before the proxy is
    // replaced and then set on the new one.
    const int latency = WebSocket ? WebSocket->GetLatency() : 0;
    WebSocket = Make<WebSocketProxy>();
    WebSocket->SetLatency(latency);
    WebSocket->OnOpenServer += Bind(this, &LocalServer::OnOpen);
    WebSocket->OnCloseServer += Bind(this, &LocalServer::OnClose);
    WebSocket->OnErrorServer += Bind(this, &LocalServer::OnError);
    WebSocket->OnMessageServer += Bind(this, &LocalServer::OnMessageReceived);
    return WebSocket;
}

void LocalServer::Dispose() {
    // Jobs are cancelled first, so that one still waiting on its latency stops at the token check
    // in ProcessMessageAsync instead of working on a disposed server.
    _cancellation.Cancel();
    // The member is emptied before the proxy is torn down, so a SendMessage that runs meanwhile
    // finds no socket and sends nothing.
    if (const Ref<WebSocketProxy> proxy = std::exchange(WebSocket, nullptr)) {
        proxy->OnOpenServer -= Bind(this, &LocalServer::OnOpen);
        proxy->OnCloseServer -= Bind(this, &LocalServer::OnClose);
        proxy->OnErrorServer -= Bind(this, &LocalServer::OnError);
        proxy->OnMessageServer -= Bind(this, &LocalServer::OnMessageReceived);
        proxy->Dispose();
    }
    if (const Ref<BiLoadManager> manager = std::exchange(_loadManager, nullptr)) manager->Dispose();
}

void LocalServer::SetLatency(int latencyMs) {
    // Without a proxy the value is dropped, not kept for later, so this has an effect only after
    // GenerateWebSocketProxy.
    if (WebSocket) WebSocket->SetLatency(latencyMs);
}

int LocalServer::GetLatency() const { return WebSocket ? WebSocket->GetLatency() : 0; }

void LocalServer::OnOpen(const ClientConnectInfo& client) {
    TavoLogger::LogDebug(LOGGER, "Opened with client " + client.Id + " " + client.InstallId);
    // SendMessage addresses its answers to this client, and InitSessionForSubModel builds the
    // player from its id and install id.
    ClientInfo = client;
    // OnClose has cancelled the former source and a cancelled source stays so; without a new one,
    // messages of the next connection would be dropped.
    _cancellation = CancellationTokenSource();
}

void LocalServer::OnClose(const ClientConnectInfo& client) {
    TavoLogger::LogDebug(LOGGER, "Close with client {0}", client.Id);
    _cancellation.Cancel();
}

void LocalServer::OnError(const ClientConnectInfo& client) {
    TavoLogger::LogDebug(LOGGER, "Error with client {0}", client.Id);
}

void LocalServer::OnMessageReceived(ByteView bytes, const ClientConnectInfo& client) {
    // The bytes are copied into a string because the job goes on after this call has returned.
    std::string text(AsText(bytes));
    TavoLogger::LogDebug(LOGGER, "[LOCALSERVER][" + client.Id + "]\n" + text);
    // The token is the one current on arrival, so closing the link also stops messages that still
    // wait. Jobs are not queued behind each other: a message that arrives while a join is loading
    // its product can be handled before that join is answered.
    ProcessMessageAsync(std::move(text), _cancellation.Token()).Forget();
}

Task<> LocalServer::ProcessMessageAsync(std::string text, CancellationToken token) {
    if (const int latency = GetLatency(); latency > 0) {
        // Milliseconds become seconds, so 250 waits 0.25 s. A cancelled wait does not throw here;
        // the token check below ends the job quietly.
        co_await Delay(static_cast<float>(latency) / 1000.0f, token).SuppressCancellation();
    }
    if (token.IsCancellationRequested()) co_return;
    // An action that does not read, the unknown one included, ends its job and is logged as its failure.
    WebSocketAction action = ProtocolJson::ReadAction(text);
    co_await HandleAction(action, token);
}

Task<> LocalServer::HandleAction(WebSocketAction action, CancellationToken token) {
    using A = WebSocketAction;
    // A view into the action, which is a by-value parameter and so lives in the coroutine's frame.
    // Taking the action by reference could leave this view dangling after the first co_await.
    const std::string_view name = action.Action;
    if (name == A::ActionHostSession || name == A::ActionJoinSession || name == A::ActionJoinWithPincode) {
        co_await PrepareJoin(action, token);
        // The link may have closed while the product loaded; a session must not be built for a
        // client that has gone.
        if (token.IsCancellationRequested()) co_return;
        ProcessJoinSession(action);
    } else if (name == A::ActionGetPin) {
        ProcessGetPincode();
    } else if (name == A::ActionStartBuild) {
        SendStartBuildMessage();
    } else if (name == A::ActionLeaveSession) {
        // Leaving only puts the session back in the lobby. The session and its builders stay, and
        // no answer is sent.
        if (_session) _session->State = SessionStates::Lobby;
    } else if (name == A::ActionChangeSubModel) {
        // The cast gives null for a missing payload as well as for one of another type, so a
        // malformed action is passed over without an answer. The other casts in this method work
        // the same way.
        if (const auto* data = dynamic_cast<const ActionChangeSubModelData*>(action.Data.get()))
            ProcessChangeSubModel(data->SubModelId);
    } else if (name == A::ActionIdleBuilder) {
        ProcessIdleBuilder();
    } else if (name == A::ActionCompleteStep) {
        if (const auto* data = dynamic_cast<const ActionStepData*>(action.Data.get())) ProcessCompleteStep(*data);
    } else if (name == A::ActionCompleteMultiBuild) {
        ProcessCompleteMultiBuild(action);
    } else if (name == A::ActionAcknowledgeHandover) {
        if (const auto* data = dynamic_cast<const ActionAcknowledgeHandoverData*>(action.Data.get()))
            ProcessAcknowledgeHandover(*data);
    } else if (name == A::ActionRequestCompletedSubBuilds) {
        SendCompletedSubBuilds();
    } else if (name == A::ActionRequestBuildHistory) {
        SendHistory();
    } else if (name == A::ActionRequestAvatar) {
        // The -1 asks ProcessAvatar for the next free avatar instead of a given one.
        if (const auto me = MyBuilder()) ProcessAvatar(me, -1);
    } else if (name == A::ActionChooseAvatar) {
        const auto* data = dynamic_cast<const ActionChooseAvatarData*>(action.Data.get());
        if (const auto me = MyBuilder(); me && data) ProcessAvatar(me, data->AvatarIndex);
    } else if (name == A::ActionAvailableAvatars) {
        auto payload = std::make_shared<MessageAvailableAvatarsData>();
        payload->AvailableAvatars = _avatarPool;
        SendMessage(Broadcast::MessageAvailableAvatarse, std::move(payload));
    } else if (name == A::ActionBuildersInSession) {
        auto payload = std::make_shared<MessageSessionBuildersData>();
        if (_session) payload->Builders = _session->Builders();
        SendMessage(Broadcast::MessageSessionBuilders, std::move(payload));
    }
    // Keepalives, resets and deletions have no answer.
}

std::string LocalServer::GetServerProtocol() const {
    // The upgrade state makes the server look one major version ahead: a client at major 2 is told
    // major 3, with minor and build 0. Both the socket messages and GetServerProtocolVersion take
    // their version from here.
    if (Options.StartState != LocalServerOptions::ProtocolUpgradeState) return _protocolVersion;
    const VarnelVersion version = VarnelVersion::Parse(_protocolVersion);
    return VarnelVersion{.Major = version.Major + 1, .Minor = 0, .Build = 0}.ToString();
}

// Wraps the payload with its type and the server's protocol version and sends it to the client
// last opened; without a proxy the message is dropped. The body stands in this source file, so a
// payload type that another source file sends needs an explicit instantiation below, or linking
// fails.
template <class Payload>
void LocalServer::SendMessage(std::string_view type, std::shared_ptr<Payload> payload) {
    WebSocketMessage<Payload> message;
    message.MessageType = std::string(type);
    message.Message = std::move(payload);
    message.ProtocolVersion = GetServerProtocol();
    if (WebSocket) WebSocket->SendTextServer(ProtocolJson::Write(message), ClientInfo);
}

// The step scheduling sends these too.
template void LocalServer::SendMessage(std::string_view, std::shared_ptr<BuildStep>);
template void LocalServer::SendMessage(std::string_view, std::shared_ptr<SubbuildData>);
template void LocalServer::SendMessage(std::string_view, std::shared_ptr<HandoverAcknowledgedData>);
template void LocalServer::SendMessage(std::string_view, std::shared_ptr<SimpleSessionStateData>);

// The refusal's kind is in the message type itself, such as a wrong code or a full session.
// SendBadRequest instead uses the general response message and puts the kind in its type and
// status code.
void LocalServer::SendRefusal(std::string_view type, std::string text) {
    auto refusal = std::make_shared<ResponseMessage>();
    refusal->Message = std::move(text);
    SendMessage(type, std::move(refusal));
}

void LocalServer::SendBadRequest(std::string text) {
    auto response = std::make_shared<ResponseMessage>();
    response->Type = ResponseMessage::BadRequest;
    response->StatusCode = 400;
    response->Message = std::move(text);
    SendMessage(Broadcast::MessageResponseMessage, std::move(response));
}

// Joining and the session

std::string LocalServer::GetJoinHostProductNumber(const WebSocketAction& action) const {
    // The payload's type decides, not the action's name. An action with neither payload falls back
    // to the configured join product.
    if (const auto* join = dynamic_cast<const ActionJoinSessionData*>(action.Data.get())) return join->ProductNumber;
    if (const auto* host = dynamic_cast<const ActionHostSessionData*>(action.Data.get())) return host->ProductNumber;
    return JoinProductNumber();
}

Task<> LocalServer::PrepareJoin(WebSocketAction action, CancellationToken token) {
    // The product is loaded once and then kept, so a later join reuses it even when it names
    // another product. Cleanup is what makes the next join load again.
    if (!_sku) _sku = co_await LoadSku(GetJoinHostProductNumber(action), "", token);
    // A sub-model chosen earlier stays, whether by a former join or by ProcessChangeSubModel.
    if (_subModel || !_sku || _sku->SubModels.empty()) co_return;
    const std::string& wanted = Options.StartSubModelVxIdOrName;
    Ref<SubModelInfo> chosen;
    if (wanted.empty()) {
        chosen = _sku->SubModels.front();
    } else {
        // Ids are tried over the whole list before names, so an id match wins wherever it stands.
        // If the first sub-model is named "A" and the second has the id "A", the second is chosen.
        // With no match _subModel stays null and ProcessJoinSession gives no answer.
        for (const Ref<SubModelInfo>& subModel : _sku->SubModels)
            if (!chosen && subModel->VxId == wanted) chosen = subModel;
        for (const Ref<SubModelInfo>& subModel : _sku->SubModels)
            if (!chosen && subModel->Name == wanted) chosen = subModel;
    }
    _subModel = chosen;
}

void LocalServer::ProcessJoinSession(const WebSocketAction& action) {
    const std::string_view name = action.Action;
    // The value is the stored one, so the code already on screen stays the same while its lifetime
    // starts again. A value set by ForceNewPinGeneration takes effect here.
    _pincode = GenerateSessionPin(_pinValue, _pinTimeout);
    // The code is made before the session that it opens, so it names the session from before this join, if any.
    _sessionId = GetJoinHostProductNumber(action) + "-" + _pincode.Value;

    if (name == WebSocketAction::ActionJoinWithPincode) {
        const auto* data = dynamic_cast<const ActionJoinSessionWithPinData*>(action.Data.get());
        const std::string given = data ? data->Pincode : "";
        // This and the refusal below come before InitSessionForSubModel, so a refused join leaves
        // the builders and progress of the current session as they are.
        if (given != _pincode.Value) {
            TavoLogger::LogDebug(LOGGER, "Pin mismatch. Expected " + _pincode.Value + " but got " + given);
            return SendRefusal(Broadcast::MessageWrongOrExpiredPincode, "Pin mismatch");
        }
    }
    if (Options.StartState == LocalServerOptions::MaxUsersState) {
        TavoLogger::LogDebug(LOGGER, "Max Users reached MessageMaxBuilders");
        return SendRefusal(Broadcast::MessageMaxBuilders, "Max builders reached");
    }
    // InitSessionForSubModel reads the sub-model's id and revision without a test of its own, so
    // null has to stop here.
    if (!_subModel) {
        TavoLogger::LogWarning(LOGGER, "No sub-model to build; the join is not answered.");
        return;
    }
    InitSessionForSubModel(_subModel, _sessionId);
    // Someone who enters a code joins another builder's session, so the companion takes over as
    // host. This has to follow the session's setup, which makes the player host and creates the
    // companion.
    if (name == WebSocketAction::ActionJoinWithPincode) {
        if (const auto companion = Companion()) _session->SetHost(*companion);
    }
    auto joined = std::make_shared<SessionAndBuilderData>();
    joined->Session = _session;
    joined->Builder = MyBuilder();
    SendMessage(Broadcast::MessageSessionJoined, std::move(joined));
    // A host needs the code to invite others and gets it unasked, after the joined message. Other
    // clients get it through ProcessGetPincode.
    if (name == WebSocketAction::ActionHostSession) {
        auto pin = std::make_shared<PinCodeData>();
        pin->Pincode = std::make_shared<Pincode>(_pincode);
        SendMessage(Broadcast::MessageSessionPincode, std::move(pin));
    }
}

void LocalServer::InitSessionForSubModel(Ref<SubModelInfo> subModel, std::string sessionId) {
    // A simulated reconnect keeps the session as it is.
    if (_reconnecting) return;
    // Progress from the former sub-model is dropped before the new sub-builds are created, so no
    // finished sub-build, handover or history entry carries over into the new session.
    _subModel = std::move(subModel);
    _unfinishedSubBuilds.clear();
    _finishedSubBuilds.clear();
    _openedBags.clear();
    _unacknowledgedHandovers.clear();
    _stepHistory.clear();
    _currentStep = nullptr;
    _currentSubBuild = nullptr;
    // The former builders are discarded without giving their avatars back, so the pool is filled
    // afresh before new ones draw from it. The player then gets avatar 0 and the companion avatar
    // 1.
    RefillAvatarPool();
    CreateAllSubBuilds();

    auto player = std::make_shared<Builder>();
    player->Id = ClientInfo.Id;
    player->Name = ClientInfo.Id;
    player->InstallId = ClientInfo.InstallId;
    player->BuilderIndex = 0;
    player->AvatarIndex = GetNextAvatarIndex(-1);
    const auto companion = GenerateBuilder(1);

    _session = std::make_shared<Session>();
    _session->Id = std::move(sessionId);
    _session->ProductNumber = _sku ? _sku->Id : "";
    _session->SubModelId = _subModel->VxId;
    _session->Revision = _subModel->Revision;
    // The player hosts by default; the start state below, or a join by code afterwards, can hand
    // the role to the companion.
    _session->SetHost(*player);
    _session->State = SessionStates::Lobby;
    _session->AnyCompletedSubBuilds = Options.StartState != LocalServerOptions::LobbyState;
    auto configuration = std::make_shared<Connection::Configuration>();
    configuration->ExpandMultiBuildEnabled = true;
    _session->SetConfiguration(std::move(configuration));
    _session->MaxBuilders = MaxBuilders;

    const std::string& state = Options.StartState;
    using O = LocalServerOptions;
    if (state == O::OtherHostBuilder) _session->SetHost(*companion);
    if (state == O::StartWithPartialStepHandover) {
        _forcedNextStep.SetStepName("Step #QC", 0);
        _fromSelf = true;
    } else if (state == O::StartWithPartialStepHandoverwithInvalidAvatar) {
        _forcedNextStep.SetStepName("Step #ND", 0);
        _forceInvalidAvatar = true;
    } else if (state == O::StartWithHistory) {
        SimulateBuilding({.ProgressPercent = 70});
        _switches.UseBags = false;
    } else if (state == O::CompletedState) {
        SimulateBuilding({.ProgressPercent = 100});
        _switches.UseBags = false;
    }
    // These start states skip the lobby. The others are not moved on here.
    if (state == O::StartedState || state == O::WaitingState || state == O::StartWithHistory ||
        state == O::StartWithPartialStepHandover)
        _session->State = SessionStates::Started;
    // The whole number drops the fraction, so 70.6 gives 70, while ProgressDecimals keeps it. Both
    // are read after the simulated building above.
    _session->Progress = static_cast<int>(_progress);
    _session->ProgressDecimals = _progress;

    // The order matters: Companion takes whoever is second in the list, and TestRemoveUser removes
    // from the end and relies on the player being first.
    _session->AddBuilder(player);
    _session->AddBuilder(companion);
    _session->SetPlayer(*player);
}

std::shared_ptr<Builder> LocalServer::MyBuilder() const {
    // Looks the player up by id and install id together, using the client from the last OnOpen.
    // The result is null before the first join, so callers have to test it.
    return _session ? _session->GetUserById(ClientInfo.Id, ClientInfo.InstallId) : nullptr;
}

std::shared_ptr<Builder> LocalServer::Companion() const {
    return _session && _session->Builders().size() > 1 ? _session->Builders()[1] : nullptr;
}

// Names follow the index, so 2 gives "User-2" and "UserInstallID-2". The call also takes an avatar
// out of the pool, which has to be given back when the builder leaves.
std::shared_ptr<Builder> LocalServer::GenerateBuilder(int builderIndex) {
    auto builder = std::make_shared<Builder>();
    builder->BuilderIndex = builderIndex;
    builder->Id = builder->Name = "User-" + std::to_string(builderIndex);
    builder->InstallId = "UserInstallID-" + std::to_string(builderIndex);
    builder->AvatarIndex = GetNextAvatarIndex(-1);
    return builder;
}

// Party codes

Pincode LocalServer::GenerateSessionPin(std::string value, int seconds) const {
    // The lifetime is turned into a fixed UTC time, so 60 means one minute from this call, not
    // from when the code is shown.
    return Pincode{.Value = std::move(value),
                   .SessionId = _sessionId.empty() ? std::nullopt : std::optional(_sessionId),
                   .ProductNumber = _sku ? _sku->Id : "",
                   .Ttl = DateTime::UtcNow() + TimeSpanFromSeconds(seconds)};
}

std::string LocalServer::GeneratePinCodeValue() {
    // The code is built as text, so leading zeros stay and it always has six characters, as in
    // "042713".
    std::string value;
    for (int digit = 0; digit < 6; ++digit) value += static_cast<char>('0' + _random.Range(0, 9));
    return value;
}

// Only the value and lifetime are stored; the current code changes at the next ProcessJoinSession.
// If ProcessGetPincode renews an expired code before that, it replaces both. An empty value asks
// for random digits.
void LocalServer::ForceNewPinGeneration(std::string getPinCode, int getPinTimeout) {
    _pinValue = getPinCode.empty() ? GeneratePinCodeValue() : std::move(getPinCode);
    _pinTimeout = getPinTimeout < 1 ? RENEWED_PIN_SECONDS : getPinTimeout;
}

void LocalServer::ProcessGetPincode() {
    // A code that is still valid is sent again, so that the one on screen stays right; only an expired one is renewed.
    if (_pincode.Value.empty() || PinCodeExtensions::IsExpired(_pincode)) {
        // The new value is stored as well as used, because ProcessJoinSession rebuilds the code
        // from it; otherwise the next join would go back to the expired one.
        _pinValue = GeneratePinCodeValue();
        _pinTimeout = RENEWED_PIN_SECONDS;
        _pincode = GenerateSessionPin(_pinValue, _pinTimeout);
    }
    auto pin = std::make_shared<PinCodeData>();
    pin->Pincode = std::make_shared<Pincode>(_pincode);
    SendMessage(Broadcast::MessageSessionPincode, std::move(pin));
}

// Avatars

void LocalServer::RefillAvatarPool() {
    _avatarPool.clear();
    for (int index = 0; index < Builder::MaxNumberOfAvatars; ++index) _avatarPool.push_back(index);
}

// Walks up from the index after the current one, wrapping at the maximum, until one is free. With
// current 3 and avatar 4 taken, it skips 4, returns 5 and puts 3 back at the end of the pool. A
// current of -1 means that the builder holds none yet, so the walk starts at 0 and nothing goes
// back.
int LocalServer::GetNextAvatarIndex(int current) {
    const auto isFree = [&](int index) { return std::ranges::find(_avatarPool, index) != _avatarPool.end(); };
    int candidate = (current + 1) % Builder::MaxNumberOfAvatars;
    // With -1 the walk ends at a free index, since 8 builders never take all 16.
    for (int tries = 0; !isFree(candidate) && candidate != current && tries < Builder::MaxNumberOfAvatars; ++tries)
        candidate = (candidate + 1) % Builder::MaxNumberOfAvatars;
    std::erase(_avatarPool, candidate);
    if (current != -1) _avatarPool.push_back(current);
    return candidate;
}

// A negative index takes the next free avatar; another index must be within range and in the pool.
// Both ways keep the rule that an avatar is either held by a builder or listed in the pool.
void LocalServer::ProcessAvatar(const std::shared_ptr<Builder>& builder, int index) {
    if (index < 0) {
        index = GetNextAvatarIndex(builder->AvatarIndex);
    } else {
        const bool outOfBounds = index >= Builder::MaxNumberOfAvatars;
        // The test runs before the builder's own avatar goes back, so asking for the one already
        // held is refused as in use.
        if (outOfBounds || std::ranges::find(_avatarPool, index) == _avatarPool.end()) {
            if (outOfBounds)
                TavoLogger::LogError(LOGGER, "Avatar index out of bounds {0}", index);
            else
                TavoLogger::LogWarning(LOGGER, "Avatar index already in use {0}", index);
            // The refusal carries the builder with the avatar unchanged, so the client can go back
            // to showing it.
            auto refusal = std::make_shared<SessionAndBuilderData>();
            refusal->Session = _session;
            refusal->Builder = builder;
            return SendMessage(Broadcast::MessageAvatarNotAvailable, std::move(refusal));
        }
        if (builder->AvatarIndex >= 0) _avatarPool.push_back(builder->AvatarIndex);
        std::erase(_avatarPool, index);
    }
    builder->AvatarIndex = index;
    auto changed = std::make_shared<SessionAndBuilderData>();
    changed->Session = _session;
    changed->Builder = builder;
    SendMessage(Broadcast::MessageAvatarChanged, std::move(changed));
}

// Sub-models, completed sub-builds and the history

void LocalServer::ProcessChangeSubModel(const std::string& subModelId) {
    SubModelInfo* subModel = _sku ? _sku->FindSubModel(subModelId) : nullptr;
    if (!subModel) {
        TavoLogger::LogWarning(LOGGER, "No sub-model " + subModelId + "; the session stays as it is.");
        return;
    }
    // The whole session is built anew under the same id. Builders added by TestAddUser are gone
    // afterwards; only the player and one companion remain.
    InitSessionForSubModel(Ref<SubModelInfo>(subModel), _sessionId);
    auto changed = std::make_shared<SimpleSessionStateData>();
    changed->Session = _session;
    SendMessage(Broadcast::MessageSubModelChanged, std::move(changed));
}

// Makes up who completed each sub-build and when, as neither is recorded. It reseeds the shared
// _random to do so, so later draws from that generator start from the same point too.
void LocalServer::SendCompletedSubBuilds() {
    SubBuildList list = _finishedSubBuilds;
    if (_switches.TestAllSubbuildsOnBack)
        list.insert(list.end(), _unfinishedSubBuilds.begin(), _unfinishedSubBuilds.end());
    // Equal lists give equal answers.
    _random = RandomGenerator(COMPLETED_SUB_BUILDS_SEED);
    auto payload = std::make_shared<CompletedSubBuildsData>();
    std::vector<std::shared_ptr<Builder>> builders;
    if (_session) builders = _session->Builders();
    const DateTime now = DateTime::Now();
    for (std::size_t position = 0; position < list.size(); ++position) {
        std::shared_ptr<Builder> builder;
        int builderIndex = 0;
        if (!builders.empty()) {
            builder = builders[_random.Range(0, static_cast<int>(builders.size()))];
            builderIndex = builder->BuilderIndex;
        }
        // With a single builder, a draw of 0 out of 0 to 2 gives the entry to nobody, which lets
        // the client meet a builder it does not know. The draw stands before the count test so
        // that it is used up for each entry; swapping them would change the later picks.
        if (_random.Range(0, 3) == 0 && builders.size() == 1) {
            builder = nullptr;
            builderIndex = 1;
        }
        auto entry = std::make_shared<SubBuildItemData>();
        // Times are spaced a minute apart by position from one common start, so the third entry is
        // 120 seconds after the first.
        entry->CompletedAt =
            (now + TimeSpanFromSeconds(60.0 * static_cast<double>(position))).ToString("yyyy-MM-dd HH:mm:ss");
        entry->CompletedBy = builder ? builder->Id : "broken";
        entry->InstallId = builder ? builder->InstallId : "broken-install";
        entry->BuilderIndex = builderIndex;
        const CoreSubBuildInfo& subBuild = *list[position];
        // A sub-build without an id is reported under its name, so the entry still identifies it.
        entry->SubBuildId = subBuild.Id.empty() ? subBuild.Name : subBuild.Id;
        payload->SubBuilds.push_back(std::move(entry));
    }
    SendMessage(Broadcast::MessageCompletedSubBuilds, std::move(payload));
}

void LocalServer::SendHistory() {
    auto payload = std::make_shared<BuildHistoryResponse>();
    // The history goes out in reverse of the stored order: steps a, b, c are sent as c, b, a.
    payload->StepHistory.assign(_stepHistory.rbegin(), _stepHistory.rend());
    SendMessage(Broadcast::BuildHistoryResponse, std::move(payload));
}

// The REST API

void LocalServer::GetSessionData(const std::string& sessionId, Action<const SessionResponse&> onSuccess,
                                 ErrorCallback) {
    // Progress is brought up to date before it is copied below. The rest comes from constants and
    // the loaded product, not from _session, so the state reads as lobby even while building.
    UpdateProgress();
    SessionResponse response;
    response.Id = sessionId;
    response.MaxBuilders = RestMaxBuilders;
    response.MinSubBuildSize = 3;
    response.ProductNumber = _sku ? _sku->Id : "";
    response.State = SessionStates::Lobby;
    response.Progress = static_cast<int>(_progress);
    if (onSuccess) onSuccess(response);
}

void LocalServer::GetSkuMetadata(const std::string& productId, Action<const SkuMetadataResponse&> onSuccess,
                                 ErrorCallback onError, bool) {
    // A product that is already loaded answers at once, inside this call, whatever productId says.
    // Only the first request has to load, and its callback comes later.
    if (_sku) {
        if (onSuccess) onSuccess(GenerateResponseFromSku(*_sku));
        return;
    }
    // Everything is passed as a parameter and nothing is captured: parameters are kept in the
    // coroutine's frame, while captures would vanish with this temporary lambda at the first
    // suspension. The Ref to the server keeps it alive until the load ends.
    [](Ref<LocalServer> self, std::string productId, Action<const SkuMetadataResponse&> onSuccess,
       ErrorCallback onError) -> Task<> {
        std::string failure;
        try {
            self->_sku = co_await self->LoadSku(productId, "", self->_cancellation.Token());
        } catch (const std::exception& exception) {
            failure = exception.what();
        }
        // The product is tested, not the failure text, so a load that ends without an exception
        // but without a product is reported too. The callbacks run outside the try block, so an
        // exception from one of them is not mistaken for a failed load.
        if (!self->_sku) {
            if (onError) onError({failure.empty() ? "The product did not load." : failure});
        } else if (onSuccess) {
            onSuccess(self->GenerateResponseFromSku(*self->_sku));
        }
    }(Ref<LocalServer>(this), productId, std::move(onSuccess), std::move(onError))
                                     .Forget();
}

SkuMetadataResponse LocalServer::GenerateResponseFromSku(const SkuInfo& sku) const {
    SkuMetadataResponse response;
    response.ProductNumber = sku.Id;
    for (const Ref<SubModelInfo>& subModel : sku.SubModels) {
        response.SubModels.push_back(
            {.Id = subModel->VxId, .Revision = subModel->Revision, .MaxBuilders = 6, .RecommendedBuilders = 3});
    }
    const bool dropSecond =
        Options.StartState == LocalServerOptions::NonValidSubModelInfos || sku.Id == SingleModelProductNumber();
    // The second entry goes by position, so A, B, C becomes A, C. The size test is needed because
    // begin() + 1 may not be erased from a shorter list.
    if (dropSecond && response.SubModels.size() >= 2) response.SubModels.erase(response.SubModels.begin() + 1);
    // Only the entry with the wanted id is left. The list is empty if no id matches, or if the
    // wanted one was just dropped as second.
    if (!Options.StartSubModelVxIdOrName.empty()) {
        std::erase_if(response.SubModels, [&](const SubModelMetadataResponse& entry) {
            return entry.Id != Options.StartSubModelVxIdOrName;
        });
    }
    return response;
}

void LocalServer::GetServerProtocolVersion(Action<const Protocol&> onSuccess, ErrorCallback) {
    ProtocolVersion version;
    // In the empty protocol state the version keeps its default values and success is still
    // reported. Otherwise the major number is parsed from the same text, so the two agree.
    if (Options.StartState != LocalServerOptions::EmptyProtocolState) {
        version.Version = GetServerProtocol();
        version.MajorVersion = VarnelVersion::Parse(version.Version).Major;
    }
    if (onSuccess) onSuccess(Protocol{.CurrentProtocol = version});
}

// Products

Task<Ref<SkuInfo>> LocalServer::LoadSku(std::string skuId, std::string vxid, CancellationToken token) {
    BiLoadManagerOptions options;
    if (skuId == PLAYGROUND || Options.FromStreamingAssets) {
        options.ServiceEnvironment = ServiceBackend::PRODUCTION;
        options.ConfigLoadMethod = options.ModelLoadMethod = options.ResourcesLoadMethod = LoadMethod::STREAMING_ASSETS;
        options.ConfigsFromResources = true;
    } else {
        options.ServiceEnvironment = Options.QudaServiceBackend;
    }
    // The server owns one load manager at a time; the former is disposed before the next is made,
    // and Dispose takes care of the last.
    if (_loadManager) _loadManager->Dispose();
    _loadManager = Make<BiLoadManager>(options, _wexaService);
    // A local reference is held because another load or Dispose may replace _loadManager while
    // this one is suspended.
    const Ref<BiLoadManager> manager = _loadManager;
    co_await manager->GetConfigurationAccessor(token);
    co_await manager->GetGlobalDataAccessor(token);
    const Ref<VarnelFranchiseFactory> themes = CreateFranchiseFactory();
    const Ref<SkuLoader> loader = co_await manager->GetSkuLoader(token, skuId, themes, vxid);
    const Ref<SkuAssetAccessor> accessor = co_await loader->Load(token, {});
    // The theme is read as the co-building mode reads it once a product has loaded: one that does not read fails the
    // load.
    LoadFranchiseData(*themes, *accessor->SkuInfo);
    co_return accessor->SkuInfo;
}

Ref<VarnelFranchiseFactory> LocalServer::CreateFranchiseFactory() {
    // The server reads a product as the co-building mode does, with its avatars but without the theme catalogue.
    return Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources());
}

Ref<VarnelFranchiseData> LocalServer::LoadFranchiseData(const VarnelFranchiseFactory& themes, const SkuInfo& sku) {
    // The first sub-model's theme stands for the whole product. Without sub-models, or with a
    // missing or incomplete theme, the default is used.
    const JsonAsset* styled = sku.SubModels.empty() ? nullptr : sku.SubModels.front()->StyledThemeAsset.Get();
    return styled && styled->IsComplete() ? themes.FromJson(styled->JsonText, std::nullopt) : themes.DefaultVarnel();
}

Task<> LocalServer::SetSkuAndSubModel(std::string skuId, std::string vxid) {
    // Only the product is replaced. PrepareJoin picks a sub-model later, and only while _subModel
    // is null, so Cleanup has to come first if the choice is to be made anew.
    _sku = co_await LoadSku(std::move(skuId), std::move(vxid), _cancellation.Token());
}

void LocalServer::Cleanup() {
    _sku = nullptr;
    _subModel = nullptr;
    RefillAvatarPool();
}

// Test controls of builders and the link

void LocalServer::TestRemoveUser() {
    // The last builder goes, and the player is first in the list, so stopping at one builder keeps
    // the player in the session.
    if (!_session || _session->Builders().size() <= 1) return;
    // This copy keeps the builder alive after the session drops it, as the message below still
    // needs it.
    const std::shared_ptr<Builder> removed = _session->Builders().back();
    // The host role passes to the player before the removal, so the session does not name a host
    // who has left.
    if (_session->IsHost(*removed)) {
        if (const auto me = MyBuilder()) _session->SetHost(*me);
    }
    _avatarPool.push_back(removed->AvatarIndex);
    _session->RemoveBuilder(*removed);
    auto left = std::make_shared<SessionAndBuilderData>();
    left->Session = _session;
    left->Builder = removed;
    SendMessage(Broadcast::MessageBuilderLeftSession, std::move(left));
}

void LocalServer::TestAddUser() {
    if (!_session) return;
    // The new index follows the highest in use, not the count: builders 0 and 1 are joined by 2.
    // Indexes stay below MaxBuilders.
    int highest = 0;
    for (const auto& builder : _session->Builders()) highest = std::max(highest, builder->BuilderIndex);
    if (highest + 1 >= MaxBuilders) return;
    const auto added = GenerateBuilder(highest + 1);
    _session->AddBuilder(added);
    auto joined = std::make_shared<SessionAndBuilderData>();
    joined->Session = _session;
    joined->Builder = added;
    SendMessage(Broadcast::MessageBuilderJoinedSession, std::move(joined));
}

void LocalServer::TestChangeAvatar() {
    if (!_session) return;
    const auto me = MyBuilder();
    for (const auto& builder : _session->Builders()) {
        // Only the first builder other than the player changes avatar, one per call.
        if (builder != me) return ProcessAvatar(builder, -1);
    }
}

void LocalServer::TestSendErrorCode() {
    if (WebSocket) WebSocket->FakeDisconnect();
}

void LocalServer::TestHandoverAcknowledgeMessage(std::string) {
    if (_unacknowledgedHandovers.empty() || !WebSocket) return;
    const std::shared_ptr<SubbuildData>& handover = _unacknowledgedHandovers.front();
    auto data = std::make_shared<ActionAcknowledgeHandoverData>();
    data->SessionId = _sessionId;
    data->SubBuildId = handover->SubBuildId;
    // An acknowledgement travels back, so its sender is the builder to whom the handover went.
    data->HandoverFromBuilderId = handover->HandoverTo;
    data->HandoverFromInstallId = handover->InstallId;
    // Through the device's own path, latency and all, as if the companion's device had sent it.
    WebSocket->SendText(ProtocolJson::Write(WebSocketAction(WebSocketAction::ActionAcknowledgeHandover, data)))
        .Forget();
}

void LocalServer::TestReconnect() {
    // While this is set, InitSessionForSubModel returns at once, so the join below answers with
    // the existing session, its builders and its progress. The join runs to its end within this
    // call, so the flag can be cleared right after it.
    _reconnecting = true;
    _cancellation = CancellationTokenSource();
    if (WebSocket) WebSocket->FakeReconnect();
    auto data = std::make_shared<ActionJoinSessionData>();
    data->BuilderName = "User";
    data->SessionId = _sessionId;
    data->ProductNumber = _sku ? _sku->Id : JoinProductNumber();
    ProcessJoinSession(WebSocketAction(WebSocketAction::ActionJoinSession, data));
    _reconnecting = false;
}

// Debug requests

namespace {

/// The controls that a debug request can run by name, each with its one argument as text.
using DebugControl = bool (*)(LocalServer&, const std::string&);

std::optional<bool> ReadBool(const std::string& text) {
    if (Strings::EqualsIgnoreCase(text, "true")) return true;
    if (Strings::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<int> ReadInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "250" and "-5" are read, while "", "12ms"
    // and an overflowing value give no result.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The switch is a template argument, so each one becomes a plain function of the DebugControl form
// and can stand in the table. If the text is not a bool, the switch stays as it was and the answer
// is false.
template <bool LocalServerSwitches::* Switch>
bool SetSwitch(LocalServer& server, const std::string& parameter) {
    const auto value = ReadBool(parameter);
    if (value) server.Switches().*Switch = *value;
    return value.has_value();
}

template <void (LocalServer::*Control)(bool)>
bool RunWithBool(LocalServer& server, const std::string& parameter) {
    const auto value = ReadBool(parameter);
    if (value) (server.*Control)(*value);
    return value.has_value();
}

template <void (LocalServer::*Control)(int)>
bool RunWithInt(LocalServer& server, const std::string& parameter) {
    const auto value = ReadInt(parameter);
    if (value) (server.*Control)(*value);
    return value.has_value();
}

template <void (LocalServer::*Control)(std::string)>
bool RunWithText(LocalServer& server, const std::string& parameter) {
    (server.*Control)(parameter);
    return true;
}

// A control is found by its exact name, case included. A new one needs a row here, with the
// wrapper that fits its parameter: SetSwitch for a plain switch, otherwise the RunWith form for
// bool, int or text.
const std::pair<std::string_view, DebugControl> DEBUG_CONTROLS[] = {
    {"SetUseBags", SetSwitch<&LocalServerSwitches::UseBags>},
    {"SetSplitMultibuilds", SetSwitch<&LocalServerSwitches::SplitMultibuilds>},
    {"SetUseUnblockedSubBuildsFirst", SetSwitch<&LocalServerSwitches::UseUnblockedSubBuildsFirst>},
    {"SetSendHandoverOnMountingStep", SetSwitch<&LocalServerSwitches::SendHandoverOnMountingStep>},
    {"SetTestAllSubbuildsOnBack", SetSwitch<&LocalServerSwitches::TestAllSubbuildsOnBack>},
    {"SetTestStepCompletedBadRequest", SetSwitch<&LocalServerSwitches::TestStepCompletedBadRequest>},
    {"SetLooseStepCompletePackage", SetSwitch<&LocalServerSwitches::LooseStepCompletePackage>},
    {"SetEnableNoMoreStepsReceiveHandover", SetSwitch<&LocalServerSwitches::EnableNoMoreStepsReceiveHandover>},
    {"TestHandoverReceive", RunWithText<&LocalServer::TestHandoverReceive>},
    {"TestHandoverSend", RunWithText<&LocalServer::TestHandoverSend>},
    {"TestHandoverAcknowledgeMessage", RunWithText<&LocalServer::TestHandoverAcknowledgeMessage>},
    {"SetLatency", RunWithInt<&LocalServer::SetLatency>},
    {"SetPinTimeout", RunWithInt<&LocalServer::SetPinTimeout>},
    {"SetTestReceiveSubBuildDisconnected", RunWithBool<&LocalServer::SetTestReceiveSubBuildDisconnected>},
    {"SetTestReceiveFromSelf", RunWithBool<&LocalServer::SetTestReceiveFromSelf>},
};

} // namespace

// Answers two kinds of request: one gets a handle to this server, the other runs a control and
// gets a bool. A null answer means that the request is neither. False covers an unknown name, an
// unreadable parameter and a control that threw.
DebugAnswer LocalServer::HandleDebugRequest(const DebugRequest& request) {
    if (request.As<LocalServerDebugRequestInstance>())
        return DebugRequestResult<Handle<ILocalServerController>>::Of(Handle<ILocalServerController>(this));
    const auto* control = request.As<LocalServerDebugRequest>();
    if (!control) return nullptr;
    const auto found =
        std::ranges::find(DEBUG_CONTROLS, control->Method, &std::pair<std::string_view, DebugControl>::first);
    if (found == std::end(DEBUG_CONTROLS)) return DebugRequestResult<bool>::Of(false);
    // A control's exception is logged and turned into false, so a failing test control does not
    // reach the caller as an exception.
    try {
        return DebugRequestResult<bool>::Of(found->second(*this, control->Parameter));
    } catch (const std::exception& exception) {
        TavoLogger::LogWarning(LOGGER, control->Method + " failed: " + exception.what());
        return DebugRequestResult<bool>::Of(false);
    }
}

namespace {
// A co-building launch that asks for the simulated server gets this one.
const LocalServerFactory::Registration LOCAL_SERVER_MAKER([] {
    return Ref<ILocalServerController>(Make<LocalServer>());
});
} // namespace

} // namespace QudaPlatform::CoBuilding
