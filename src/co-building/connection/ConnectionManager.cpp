/*
 * Stands between the WebSocket connection's events and the rest of co-building: it listens to the
 * mediator, updates the request handlers and the hand-over queue, and raises events of its own.
 * One flag holds back session and sub-build messages in two bounded queues, which the Process
 * methods later hand out; another flag holds back build steps, of which the newest survives. While
 * the session has no more steps, a timer keeps telling the server that this builder is idle. The
 * request handlers belong to one connection, so setting another makes them anew. Dispose ends the
 * waits, the timer and the listening.
 */
#include "co-building/connection/ConnectionManager.h"

#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/connection/PartyCodeRequestHandler.h"
#include "co-building/connection/PartyOver.h"
#include "co-building/manager/BuilderIdleTimer.h"
#include "co-building/web-socket/ConnectionLogCategories.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketEventMediator.h"
#include "engine/async/Wait.h"
#include "engine/json/JsonSerializer.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {

namespace {

using Broadcast = WebSocketMessageBroadcast;

/// Sums the lengths of a record's texts, by the members that its description lists.
template <class Record>
struct TextBytes {
    const Record& Of;
    std::size_t Bytes = 0;
    // Gives Add something to return a reference to; nothing here reads what a description writes
    // into it.
    MemberInfo Options{"", nullptr, nullptr, nullptr};

    template <auto Member>
    MemberInfo& Add(std::string_view) {
        // The two conditions are nested and not joined by &&, because Of.*Member must not even be
        // formed for a member that is not a data member. Numbers and other types that are not
        // std::string add nothing, as sizeof in HeldBytesOf has them already.
        if constexpr (std::is_member_object_pointer_v<decltype(Member)>)
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Of.*Member)>, std::string>)
                Bytes += (Of.*Member).size();
        return Options;
    }
};

// Estimates the memory of a held record as its own size plus the lengths of its described texts.
// Texts of 8 and 12 characters add 20 to sizeof(Record). Spare capacity and the contents of
// containers or nested records are not counted. The record's own DescribeMembers drives the sum,
// so a text member added to the description is counted without a change here.
template <class Record>
std::size_t HeldBytesOf(const std::shared_ptr<Record>& record) {
    if (!record) return 0;
    TextBytes<Record> texts{*record};
    Record::DescribeMembers(texts);
    return sizeof(Record) + texts.Bytes;
}

/// Texts side by side, apart by a character that none of them needs.
std::string KindOf(std::initializer_list<std::string_view> parts) {
    std::string kind;
    // The character ends each part, so that different splits of the same text stay different: "ab"
    // and "c" give ab\0c\0, while "a" and "bc" give a\0bc\0.
    for (const std::string_view part : parts) kind.append(part).push_back('\0');
    return kind;
}

} // namespace

// Messages about other builders name no kind; if any held message was let go,
// ProcessSessionEventsQueue asks the server who is in the party. For the others the opcode alone
// is the kind, so two messages with the same opcode are equal here whatever session they carry.
std::optional<std::string> ConnectionManager::SessionEvent::KindPastTheCeiling() const {
    const bool isAboutAnotherBuilder = Opcode == Broadcast::MessageBuilderJoinedSession ||
                                       Opcode == Broadcast::MessageBuilderLeftSession ||
                                       Opcode == Broadcast::MessageAvatarChanged;
    if (isAboutAnotherBuilder) return std::nullopt;
    return Opcode;
}

// The builder's record is counted, but of the session just the pointer inside SessionEvent.
std::size_t ConnectionManager::SessionEvent::HeldBytes() const {
    return sizeof(SessionEvent) + Opcode.size() + HeldBytesOf(Builder);
}

// Names a hand-over or an acknowledgement by its opcode, sub-build and receiver, so that the same
// sub-build passed to two builders makes two kinds. Null data and sub-build messages that are not
// hand-overs have no kind.
std::optional<std::string> ConnectionManager::GenericEvent::KindPastTheCeiling() const {
    if (const auto* acknowledged = std::get_if<std::shared_ptr<HandoverAcknowledgedData>>(&Data)) {
        if (!*acknowledged) return std::nullopt;
        const HandoverAcknowledgedData& data = **acknowledged;
        return KindOf({Opcode, data.SubBuildId, data.HandedoverToBuilderId, data.HandedoverToInstallId});
    }
    const std::shared_ptr<SubbuildData>& subBuild = std::get<std::shared_ptr<SubbuildData>>(Data);
    if (!subBuild || Opcode != Broadcast::MessageHandoverSubBuild) return std::nullopt;
    return KindOf({Opcode, subBuild->SubBuildId, subBuild->HandoverTo, subBuild->InstallId});
}

std::size_t ConnectionManager::GenericEvent::HeldBytes() const {
    return sizeof(GenericEvent) + Opcode.size() + std::visit([](const auto& data) { return HeldBytesOf(data); }, Data);
}

ConnectionManager::~ConnectionManager() = default;

// Without a connection AddListeners does nothing and the handlers are made with an empty one.
// SetWebSocketConnection then repeats both steps with the real connection.
void ConnectionManager::Construct() {
    Object::Construct();
    AddListeners();
    CreateRequestHandlers();
}

void ConnectionManager::CreateRequestHandlers() {
    _partyCodeRequestHandler = Make<CoBuilding::PartyCodeRequestHandler>(_webSocketConnection);
    _subBuildsListRequestHandler = Make<CompletedSubBuildsRequestHandler>(_webSocketConnection);
    _buildHistoryRequestHandler = Make<CoBuilding::BuildHistoryRequestHandler>(_webSocketConnection);
    _handoverQueueHandler = Make<HandoverQueueManager>();
    // The new hand-over queue has to be asked afresh whether it knows the model, so the single
    // sweep in HoldGenericEvent must be able to run again.
    _heldAgainstTheModel = false;
}

void ConnectionManager::SetWebSocketConnection(Handle<IWebSocketConnection> webSocketConnection) {
    _webSocketConnection = std::move(webSocketConnection);
    AddListeners();
    CreateRequestHandlers();
}

// Null both without a connection and when the connection has no session, so callers test one
// result for both cases.
std::shared_ptr<CoBuilding::Session> ConnectionManager::Session() const {
    return _webSocketConnection ? _webSocketConnection->GetSession() : nullptr;
}

void ConnectionManager::OnConnectionJoinRefused(const std::string& askedForSession, int statusCode) {
    // Every refusal is reported with its status code first; the end of the party follows as a
    // second event when the code and the session asked for say so.
    OnJoinRefused(statusCode);
    if (PartyOver::IsToldBy(askedForSession, statusCode)) OnPartyOver();
}

void ConnectionManager::AddListeners() {
    if (!_webSocketConnection) return;
    // Taking the bindings off first keeps a repeated call, such as Construct followed by
    // SetWebSocketConnection with the same connection, from binding a handler twice.
    RemoveEvents();
    IWebSocketEventMediator& mediator = _webSocketConnection->EventMediator();
    mediator.OnOpenEvent += Bind(this, &ConnectionManager::OnConnectionOpened);
    mediator.OnBuildMessage += Bind(this, &ConnectionManager::OnConnectionBuildMessage);
    mediator.OnSessionMessage += Bind(this, &ConnectionManager::OnConnectionSessionMessage);
    mediator.OnSubbuildMessage += Bind(this, &ConnectionManager::OnConnectionSubBuildMessage);
    mediator.OnHandoverAcknowledgedMessage += Bind(this, &ConnectionManager::OnConnectionHandoverAcknowledged);
    mediator.OnErrorEvent += Bind(this, &ConnectionManager::OnConnectionError);
    mediator.OnJoinRefused += Bind(this, &ConnectionManager::OnConnectionJoinRefused);
    mediator.OnSimpleMessage += Bind(this, &ConnectionManager::OnConnectionSimpleMessage);
    mediator.OnReconnectEvent += Bind(this, &ConnectionManager::OnConnectionReconnect);
    mediator.OnLinkHeardAgain += Bind(this, &ConnectionManager::OnConnectionLinkHeardAgain);
    mediator.OnBuildHistoryResponseMessage += Bind(this, &ConnectionManager::OnConnectionBuildHistory);
    mediator.OnAvailableAvatars += Bind(this, &ConnectionManager::OnConnectionAvailableAvatars);
    mediator.OnSessionBuildersReceived += Bind(this, &ConnectionManager::OnConnectionSessionBuilders);
    mediator.OnApplicationPauseEvent += Bind(this, &ConnectionManager::OnConnectionApplicationPause);
}

// Has to name the same events and methods as AddListeners. One that is added there but forgotten
// here would be bound again by the next AddListeners and would outlive Dispose. The connection
// must be present, which both callers check.
void ConnectionManager::RemoveEvents() {
    IWebSocketEventMediator& mediator = _webSocketConnection->EventMediator();
    mediator.OnOpenEvent -= Bind(this, &ConnectionManager::OnConnectionOpened);
    mediator.OnBuildMessage -= Bind(this, &ConnectionManager::OnConnectionBuildMessage);
    mediator.OnSessionMessage -= Bind(this, &ConnectionManager::OnConnectionSessionMessage);
    mediator.OnSubbuildMessage -= Bind(this, &ConnectionManager::OnConnectionSubBuildMessage);
    mediator.OnHandoverAcknowledgedMessage -= Bind(this, &ConnectionManager::OnConnectionHandoverAcknowledged);
    mediator.OnErrorEvent -= Bind(this, &ConnectionManager::OnConnectionError);
    mediator.OnJoinRefused -= Bind(this, &ConnectionManager::OnConnectionJoinRefused);
    mediator.OnSimpleMessage -= Bind(this, &ConnectionManager::OnConnectionSimpleMessage);
    mediator.OnReconnectEvent -= Bind(this, &ConnectionManager::OnConnectionReconnect);
    mediator.OnLinkHeardAgain -= Bind(this, &ConnectionManager::OnConnectionLinkHeardAgain);
    mediator.OnBuildHistoryResponseMessage -= Bind(this, &ConnectionManager::OnConnectionBuildHistory);
    mediator.OnAvailableAvatars -= Bind(this, &ConnectionManager::OnConnectionAvailableAvatars);
    mediator.OnSessionBuildersReceived -= Bind(this, &ConnectionManager::OnConnectionSessionBuilders);
    mediator.OnApplicationPauseEvent -= Bind(this, &ConnectionManager::OnConnectionApplicationPause);
}

void ConnectionManager::Dispose() {
    _subBuildsListRequestHandler->Dispose();
    _buildHistoryRequestHandler->Dispose();
    _partyCodeRequestHandler->Dispose();
    StopRequestStepsCheck();
    // Ends the frame waits of CheckHeldBackStep and SendIdleBuilderAndWaitForResponse, which would
    // otherwise go on using this object.
    _lifetime.Cancel();
    if (_webSocketConnection) RemoveEvents();
}

void ConnectionManager::OnConnectionSimpleMessage(const std::string& type) {
    const std::shared_ptr<CoBuilding::Session> session = Session();
    // The server can repeat this message, as the timer keeps asking. Testing the flag makes the
    // timer start and OnNoMoreStepsStarted fire once for each such phase, while OnSimpleMessage
    // below is raised every time.
    if (type == Broadcast::MessageBuilderNoSteps && session && !session->IsCompleted() &&
        !session->StateData.NoMoreSteps) {
        session->StateData.NoMoreSteps = true;
        StartRequestStepsCheck();
        OnNoMoreStepsStarted(session);
    }
    OnSimpleMessage(type);
}

void ConnectionManager::OnConnectionBuildMessage(const std::string& type, const std::shared_ptr<BuildStep>& step) {
    if (type != Broadcast::MessageBuildStep || !step) return;
    // Set even while steps are held back, so SendIdleBuilderAndWaitForResponse stops waiting when
    // a step arrives and not when it is handed out.
    CurrentBuildStep = step;
    TavoLogger::LogDebug(LogCategories::Generic,
                         "Received SembraMessageBroadcast.MessageBuildStep with step id {0}and step name {1} [{2}]",
                         step->StepId, step->StepName, step->MultiBuildIndex);
    // Comes before the test for the hold: a step that arrives ends the phase without steps and its
    // timer, even if listeners get the step later.
    if (const std::shared_ptr<CoBuilding::Session> session = Session(); session && session->StateData.NoMoreSteps) {
        session->StateData.NoMoreSteps = false;
        StopRequestStepsCheck();
        OnNoMoreStepsEnded(session, step);
    }
    if (_queueBuildStepMessages) {
        // Only the newest step held back is handed out, on the first frame after the hold ends.
        _queuedStep = CurrentBuildStep;
        // Every step that arrives during the hold starts a wait of its own. With steps 4 and 5
        // held, two waits run and _queuedStep is 5; the first to wake hands out 5 and the second
        // finds nothing.
        CheckHeldBackStep().Forget();
        return;
    }
    HandOutBuildStep(type, step);
}

Task<> ConnectionManager::CheckHeldBackStep() {
    const CancellationToken lifetime = _lifetime.Token();
    // The flag is tested after the wait, so at least one Update passes before a held step goes
    // out, even if the hold ends at once.
    do co_await NextStage(FrameStage::Update, lifetime);
    while (_queueBuildStepMessages);
    ProcessBuildStepQueue();
}

void ConnectionManager::ProcessBuildStepQueue() {
    // Emptied before the step is handed out, so neither another wait nor a listener that calls
    // back can hand it out twice.
    if (const std::shared_ptr<BuildStep> step = std::exchange(_queuedStep, nullptr))
        HandOutBuildStep(std::string(Broadcast::MessageBuildStep), step);
}

void ConnectionManager::HandOutBuildStep(const std::string& type, const std::shared_ptr<BuildStep>& step) {
    // The received sub-builds are recorded and the history is marked stale before the event goes
    // out, so that listeners of OnBuildMessage find both handlers already up to date with this
    // step.
    if (step->Receive)
        for (const SubbuildData& received : *step->Receive)
            _subBuildsListRequestHandler->AddCompletedSubBuild(received);
    _buildHistoryRequestHandler->HistoryIsUpToDate = false;
    _buildHistoryRequestHandler->LatestBuildStep = std::make_shared<HistoricalBuildStep>(*step);
    OnBuildMessage(type, step);
}

void ConnectionManager::OnConnectionSessionMessage(const std::string& type,
                                                   const std::shared_ptr<CoBuilding::Session>& session,
                                                   const std::shared_ptr<Builder>& builder) {
    if (!_queueSessionMessages) {
        HandOutSessionMessage({type, session, builder});
        // Sends the question that AskForTheBuilders had to put off. The join is handed out first,
        // so listeners know of it before the question is sent.
        if (_asksForBuilders && type == Broadcast::MessageSessionJoined) AskForTheBuilders();
        return;
    }
    // Who comes and goes in the lobby is told again by the session itself once it has loaded.
    const bool isLobbyComing =
        session && session->State == SessionStates::Lobby &&
        (type == Broadcast::MessageBuilderJoinedSession || type == Broadcast::MessageBuilderLeftSession);
    if (!isLobbyComing) _sessionEvents.Hold({type, session, builder});
}

void ConnectionManager::HandOutSessionMessage(const SessionEvent& event) {
    // A model can be finished in two ways: the server says so now, or the device joins a session
    // that is complete already. OnSessionCompleted is raised before the message itself in both.
    const bool finishes =
        event.Opcode == Broadcast::MessageBuildComplete ||
        (event.Opcode == Broadcast::MessageSessionJoined && event.Session && event.Session->IsCompleted());
    if (finishes) OnSessionCompleted(event.Session);
    OnSessionMessage(event.Opcode, event.Session, event.Builder);
}

void ConnectionManager::ProcessSessionEventsQueue() {
    const std::size_t letGo = _sessionEvents.LetGo();
    if (letGo)
        TavoLogger::LogWarning(
            LogCategories::Generic,
            "{0} session messages that came while loading were let go past the ceiling of what is held", letGo);
    // Goes straight to HandOutSessionMessage and past the test of the hold, so a replayed event
    // cannot land in the queue again.
    _sessionEvents.HandOut([this](const SessionEvent& event) { HandOutSessionMessage(event); });
    // The server tells again who is in the party, which is what the messages about builders that were let go said.
    if (letGo) AskForTheBuilders();
}

void ConnectionManager::AskForTheBuilders() {
    // A link that is not open drops the question unsent, so it waits for the device to be back in its session.
    _asksForBuilders = !IsInSession();
    if (!_asksForBuilders) ActionsHandler().SendRequestBuildersInSession().Forget();
}

// Hand-overs and their acknowledgements are the two types that can be junk; any other sub-build
// message passes whatever its id.
bool ConnectionManager::IsJunk(const std::string& type, const std::string& subBuildId) const {
    const bool isHandover =
        type == Broadcast::MessageHandoverSubBuild || type == Broadcast::MessageHandoverAcknowledged;
    return isHandover && !_handoverQueueHandler->IsOfTheModel(subBuildId);
}

bool ConnectionManager::IsJunk(const GenericEvent& event) const {
    // An event without data is not junk. Both kinds of record have a SubBuildId, so one lambda
    // serves the whole variant.
    return std::visit([&](const auto& data) { return data && IsJunk(event.Opcode, data->SubBuildId); }, event.Data);
}

void ConnectionManager::HoldGenericEvent(GenericEvent event) {
    // What was held before the model was known makes room for the model's own.
    if (!_heldAgainstTheModel && _handoverQueueHandler->KnowsTheModel()) {
        _genericEvents.LetGoOf([this](const GenericEvent& held) { return IsJunk(held); });
        _heldAgainstTheModel = true;
    }
    _genericEvents.Hold(std::move(event));
}

void ConnectionManager::OnConnectionSubBuildMessage(const std::string& type,
                                                    const std::shared_ptr<SubbuildData>& data) {
    if (!data) return;
    // Tested before the hold, so that junk takes no room from messages that matter.
    if (IsJunk(type, data->SubBuildId)) {
        TavoLogger::LogWarning(LogCategories::Generic, "Hand-over of {0}, which the model lacks, refused as junk",
                               data->SubBuildId);
        return;
    }
    // A held message leaves here before it is recorded or queued as a hand-over.
    if (_queueSessionMessages) return HoldGenericEvent({type, data});

    _subBuildsListRequestHandler->AddCompletedSubBuild(*data);
    if (type == Broadcast::MessageHandoverSubBuild) {
        // The sender is taken to be this device's builder, and the receiver is looked up by
        // HandoverTo together with InstallId. If the lookup fails, the hand-over is not queued,
        // but OnSubBuildMessage is still raised at the end.
        const auto handover = std::make_shared<HandoverInfo>(HandoverInfo{
            .StepId = data->StepId,
            .SubBuildId = data->SubBuildId,
            .Sender = GetMyBuilder(),
            .Receiver = GetUserById(data->HandoverTo, data->InstallId),
            .SubbuildCount = data->SubBuildCount,
        });
        // A receiver that the session copy does not know cannot be matched to its acknowledgement.
        if (!handover->Receiver)
            TavoLogger::LogWarning(LogCategories::Generic, "Hand-over of {0} to unknown builder {1} dropped",
                                   data->SubBuildId, data->HandoverTo);
        else if (!handover->Receiver->IsSameBuilder(handover->Sender.get())) {
            // Reached when the receiver is someone other than the sender. A builder who hands a
            // sub-build to themselves has nothing to wait for in the queue.
            handover->IsPassHandover = true;
            _handoverQueueHandler->AddHandover(handover);
        }
    }
    OnSubBuildMessage(type, data);
}

void ConnectionManager::OnConnectionHandoverAcknowledged(const std::string& type,
                                                         const std::shared_ptr<HandoverAcknowledgedData>& data) {
    if (!data || IsJunk(type, data->SubBuildId)) return;
    if (_queueSessionMessages) return HoldGenericEvent({type, data});
    // The queue is updated first, so listeners of the event see the hand-over as already
    // acknowledged.
    _handoverQueueHandler->HandoverAcknowledged(*data);
    OnHandoverAcknowledgedMessage(type, data);
}

void ConnectionManager::ProcessGenericEventsQueue() {
    if (const std::size_t letGo = _genericEvents.LetGo())
        TavoLogger::LogWarning(
            LogCategories::Generic,
            "{0} sub-build messages that came while loading were let go past the ceiling of what is held", letGo);
    // Replayed, they only raise their events: every sub-build before any acknowledgement.
    std::vector<GenericEvent> acknowledgements;
    // Acknowledgements are set aside and keep their order among themselves: if acknowledgement A,
    // sub-build B and acknowledgement C were held, the events go out as B, A, C.
    _genericEvents.HandOut([&](GenericEvent& event) {
        // Held before the model was known, and no later message made room.
        if (IsJunk(event)) return;
        if (const auto* data = std::get_if<std::shared_ptr<SubbuildData>>(&event.Data))
            OnSubBuildMessage(event.Opcode, *data);
        else
            acknowledgements.push_back(std::move(event));
    });
    for (const GenericEvent& event : acknowledgements)
        OnHandoverAcknowledgedMessage(event.Opcode, std::get<std::shared_ptr<HandoverAcknowledgedData>>(event.Data));
}

void ConnectionManager::OnConnectionBuildHistory(const std::shared_ptr<BuildHistoryResponse>& response) {
    // A null response reaches listeners as an empty history, so they need no null test.
    OnBuildHistoryReceived(response ? response->StepHistory : std::vector<HistoricalBuildStep>{});
}

// The timer exists only while it runs, so that an idle session costs no frame hook.
void ConnectionManager::StartRequestStepsCheck() {
    // A timer that exists already is used again, so repeated starts do not leave two of them
    // ticking.
    if (!_requestStepsTimer)
        _requestStepsTimer =
            Make<VexelSyncedTimer>(REQUEST_STEPS_INTERVAL, Bind(this, &ConnectionManager::OnRequestStepsTick), true);
    _requestStepsTimer->Start();
}

void ConnectionManager::StopRequestStepsCheck() {
    // The member is cleared before the timer is disposed of, so a second stop does nothing and the
    // next start makes a new timer.
    if (const Ref<VexelSyncedTimer> timer = std::exchange(_requestStepsTimer, nullptr)) timer->Dispose();
}

// No step follows a finished model, and the server answers each further request with the end once more.
void ConnectionManager::OnRequestStepsTick() {
    const std::shared_ptr<CoBuilding::Session> session = Session();
    // A missing session does not stop the message; a missing connection or a completed session
    // does.
    if (IsConnected() && !(session && session->IsCompleted())) ActionsHandler().SendIdleBuilder().Forget();
}

// Tells the server that the builder is idle and then waits for a step, unless it is already clear
// that none will come. It returns nothing about the outcome: the caller has to look at
// CurrentBuildStep to tell a step from a wait that ran out.
Task<> ConnectionManager::SendIdleBuilderAndWaitForResponse() {
    const CancellationToken lifetime = _lifetime.Token();
    co_await ActionsHandler().SendIdleBuilder();

    const std::shared_ptr<CoBuilding::Session> session = Session();
    const bool isCompletedState = session && session->State == SessionStates::Completed;
    bool noStepWillCome = false;
    // While messages are held, the end of the model may sit in the queue without having been
    // handed out, so the queue is searched too. A held join or start counts as the end when the
    // session's state is Completed, a held build-complete in any state.
    _sessionEvents.ForEach([&](const SessionEvent& event) {
        noStepWillCome = noStepWillCome || event.Opcode == Broadcast::MessageBuildComplete ||
                         (isCompletedState && (event.Opcode == Broadcast::MessageSessionJoined ||
                                               event.Opcode == Broadcast::MessageBuildStarted));
    });
    if (noStepWillCome || (session && (session->IsCompleted() || session->StateData.NoMoreSteps))) co_return;

    float waited = 0;
    // A step that was there before the call ends the wait at once. Otherwise the frame times are
    // added up, so the wait can run past its limit by part of one frame.
    while (!CurrentBuildStep && waited < IDLE_RESPONSE_WAIT) {
        co_await NextFrame(lifetime);
        waited += Time::Delta();
    }
}

std::shared_ptr<Builder> ConnectionManager::GetUserById(const std::string& builderId,
                                                        const std::string& installId) const {
    const std::shared_ptr<CoBuilding::Session> session = Session();
    return session ? session->GetUserById(builderId, installId) : nullptr;
}

// Builds the sender from what the message carries and does not search the session, so it also
// works for a builder who is no longer listed there.
std::shared_ptr<Builder> ConnectionManager::ComputeDisconnectedSender(const SubbuildData& handover) const {
    return Builder::GenerateBuilder(handover.FromBuilderId, handover.InstallId, handover.BuilderIndex,
                                    handover.AvatarIndex, *Session());
}

// DoConnect takes no arguments: what to connect to is set on the connection beforehand, so the
// setters must come first. The three ways to connect differ in which values they set.
void ConnectionManager::HostSession(const std::string& skuId) {
    _webSocketConnection->SetConnectPin("");
    _webSocketConnection->SetConnectSku(skuId);
    _webSocketConnection->SetConnectSessionId("");
    _webSocketConnection->DoConnect();
}

void ConnectionManager::JoinSessionWithPin(const std::string& pinCode) {
    _webSocketConnection->SetConnectPin(pinCode);
    _webSocketConnection->SetConnectSessionId("");
    _webSocketConnection->DoConnect();
}

void ConnectionManager::JoinSessionWithSessionId(const std::string& sessionId, const std::string& skuId) {
    _webSocketConnection->SetConnectPin("");
    _webSocketConnection->SetConnectSessionId(sessionId);
    _webSocketConnection->SetConnectSku(skuId);
    _webSocketConnection->DoConnect();
}

// The handlers are replaced by SetWebSocketConnection, so callers should ask again and not keep
// the reference, or they may talk to a handler of the earlier connection.
IPartyCodeRequestHandler& ConnectionManager::PartyCodeRequestHandler() const { return *_partyCodeRequestHandler; }
ISubBuildsListRequestHandler& ConnectionManager::SubBuildsListRequestHandler() const {
    return *_subBuildsListRequestHandler;
}
IBuildHistoryRequestHandler& ConnectionManager::BuildHistoryRequestHandler() const {
    return *_buildHistoryRequestHandler;
}
IHandoverQueueHandler& ConnectionManager::HandoverQueueHandler() const { return *_handoverQueueHandler; }

// Null without a connection, so callers have to test it.
const IConfiguration* ConnectionManager::Configuration() const {
    return _webSocketConnection ? _webSocketConnection->GetConfiguration() : nullptr;
}

// Without a session the answer is false here and in IsComplete, so false does not mean that a step
// is on its way.
bool ConnectionManager::HasNoMoreSteps() const {
    const std::shared_ptr<CoBuilding::Session> session = Session();
    return session && session->HasNoMoreSteps();
}

bool ConnectionManager::IsComplete() const {
    const std::shared_ptr<CoBuilding::Session> session = Session();
    return session && session->IsCompleted();
}

void ConnectionManager::CancelSubBuildsCompletedList() { _subBuildsListRequestHandler->ForceStopRequest(); }

} // namespace QudaPlatform::CoBuilding
