#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/connection/LeavingParty.h"
#include "co-building/connection/PartyOver.h"
#include "co-building/launcher/LauncherAbstraction.h"
#include "co-building/launcher/LauncherPresentation.h"
#include "co-building/launcher/LauncherStateManager.h"
#include "co-building/launcher/avatar-editor/IAvatarEditorControl.h"
#include "co-building/launcher/build-selector/IBuildSelectorControl.h"
#include "co-building/launcher/host-or-join/IHostOrJoinControl.h"
#include "co-building/launcher/lobby/ILobbyControl.h"
#include "co-building/launcher/party-code/IPartyCodeConfirmationControl.h"
#include "co-building/launcher/party-code/IPartyCodeInputControl.h"
#include "co-building/launcher/pre-lobby/IPreLobbyControl.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/protocol/Session.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "framework/async/FrameLoopUpdate.h"
#include "services/events/PlatformEvents.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform::CoBuilding {
namespace {

namespace Labels = VarnelTrackingButtonClickConstants;

using Type = LauncherState::Type;
using Message = WebSocketMessageBroadcast;

constexpr auto ConnectionErrorPopup = "ErrorSembraPopup";
constexpr auto MaxBuildersPopup = "MaxBuildersPopup";
constexpr auto NeedUpgradePopup = "NeedUpgradePopup";
constexpr auto LOST_LINK_POPUP = "ConnectionErrorPopup";
constexpr auto RECOMMENDED_BUILDERS_POPUP = "RecommendedBuildersPopup";
/// The server answered the join in a form that cannot be taken, and the builder is told so: the link was not lost.
constexpr auto UNREADABLE_ANSWER_POPUP = "UnreadableAnswerPopup";
/// The server was heard, and would not host the party or let the builder into it by its code.
constexpr auto REFUSED_PARTY_POPUP = "RefusedPartyPopup";
/// Between the tries to get back into a party whose link was lost, while the word of it stands.
constexpr Engine::Seconds REJOIN_INTERVAL = 5s;

bool IsStartedState(const std::string& state) {
    return state == Session::SessionStateStarted || state == Session::SessionStateCompleted;
}

/// The ids of a session name it and its builders, and they become the names of files: none may be a path. An empty
/// one, as of a builder whom the simulated server knows by no account, names nothing.
bool HasPathsForIds(const Session& session) {
    const auto isPath = [](std::string_view id) { return !id.empty() && !Engine::Files::IsPlainName(id); };
    return isPath(session.Id) || isPath(session.SubModelId) ||
           std::ranges::any_of(session.Builders(), [&](const std::shared_ptr<Builder>& builder) {
               return builder && (isPath(builder->Id) || isPath(builder->InstallId));
           });
}

} // namespace

/// Takes a builder from the start of the co-building experience to the building phase: it chooses the first screen,
/// turns the screens' events and the server's messages into server actions, popups and screen changes, and asks the
/// experience to start the building session once the server has started the build.
class LauncherControl final : public BaseLauncherScreenControl<LauncherPresentation, LauncherAbstraction>,
                              public virtual ILauncherControl {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

    void Notify(EventArgument& event) override;
    void Show(Action<> onComplete) override;
    void ShowImmediate(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void HideImmediate(Action<> onComplete) override;

protected:
    void Construct() override;
    void OnDispose() override;
    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<LauncherBackButtonEventArgument>();
    }

private:
    LauncherStateManager& StateManager();
    /// Every switch of the launcher's runs the callback of the launcher's own show, once, when its screen has shown.
    LauncherState State(Type type, bool animateHide = true, bool showFromRight = true);
    void SwitchForward(Type type) { StateManager().SwitchState(State(type, false, true)); }
    void SwitchBack(Type type) { StateManager().SwitchState(State(type, false, false)); }
    void RunPendingShowCallback();

    void AddListeners();
    void RemoveListeners();
    void ComputeCurrentAgent();
    /// Without a product and a link there is nothing to host: the builder can only join.
    bool ShouldShowPartyCodeInput() const { return !Abstraction->IsConnected() && Abstraction->NoSkuStart(); }
    void SetInitialState(Type type, bool animateHide);
    void HandleContinueFlow();
    void HandleNewSession();
    void HandleExistingSession();
    void HandleSessionState();
    void HostSession();
    /// `isNewParty`: hosting or joining by a party code, whose refusal says nothing of a party that the device was in.
    void BeginConnecting(bool isNewParty = false) {
        _wasDisconnectRequested = false;
        _awaitsNewParty = isNewParty;
        _lostParty.clear();
        _leftLostParty = false;
        StopRejoining();
    }

    bool HandleScreenEvent(EventArgument& event);
    void OnHostOrJoinBack();
    void OnPreLobbyReady();
    void OnBuildSelectorBack();
    void OnSessionMessage(const std::string& opCode, const std::shared_ptr<Session>& session,
                          const std::shared_ptr<Builder>& builder);
    void OnSessionJoined(std::shared_ptr<Session> session);
    void ProcessSessionJoin(std::shared_ptr<Session> session);
    void StartOrRemember();
    void OnSimpleMessage(const std::string& messageType);
    void OnConnectionError(const std::string& errorType);
    /// While the word that the link to the party was lost stands, the device goes on trying to get back in, as the
    /// child would tap to: a server that is back lets it in, which takes the word away, or says that the party is
    /// over, which takes the word's place. Left to the child's answer, the word stood for as long as the child was
    /// away, over a server that had been back for minutes.
    Task<> RejoinWhileTold(CancellationToken token);
    void StopRejoining();
    void ExitSession();
    void OnPartyOver();
    /// Tells the child once that the party of that id is over.
    void TellPartyOver(const std::string& sessionId);
    void OnJoinRefused(int statusCode);
    /// Lets the link go and goes back to where a party begins, for a popup to say why.
    void LeaveForHostOrJoin();
    void HandleConnectionError(const std::string& popupName);
    /// The question whether to leave the party, in the words that fit whether anybody else is in it.
    PopupArguments QuitPopup() const;
    void ShowExitLobbyPopup();
    void LeaveSession();
    void UpdateRecommendedBuildersPopup();
    void CheckRecommendedBuildersPopup(int recommended, int builders);
    void OnLauncherFranchiseChanged(FranchiseData* franchiseData);

    void Popup(PopupArguments arguments) { Raise(PopupEventArgument(std::move(arguments))); }
    void Track(const char* label) {
        if (ITrackingService* tracking = Abstraction->TrackingService)
            tracking->TrackEvent(ButtonClick{.Label = label});
    }
    void RaiseExit() { Raise(ExitExperienceEventArgument{}); }
    std::string StoredSession() const { return Abstraction->StoredSessionId(Abstraction->Sku()); }

    Ref<LauncherStateManager> _stateManagerInstance;
    FrameLoopUpdate _update;
    /// Runs once, when the first screen has shown.
    Action<> _pendingShowCallback;
    bool _wasDisconnectRequested = false;
    /// The launcher hosts, or joins by a party code, and the server has not let it in yet.
    bool _awaitsNewParty = false;
    /// The party whose link was lost while the launcher showed it, until the builder connects again.
    std::string _lostParty;
    /// The party that the child has been told is over.
    std::string _partyToldOver;
    /// Cancels the tries to get back into the lost party.
    std::optional<CancellationTokenSource> _rejoins;
    /// The child left the lost party while a try to get back in was under way, whose end is no news.
    bool _leftLostParty = false;
    bool _returnInLobby = false;
    bool _isSessionStarted = false;
    bool _recommendedBuildersPopupShown = false;
    bool _recommendedBuildersPopupRequest = false;
    bool _recommendedBuildersPopupActive = false;
};

void LauncherControl::Construct() {
    BaseLauncherScreenControl::Construct();
    Presentation->ToggleElements(false);
    AddListeners();
    Presentation->DevelopmentButtonClicked += Bind(this, &LauncherControl::OnDevelopmentButtonClicked);
    Presentation->ToggleDevButton(Abstraction->LocalServerController != nullptr);
    _update.StartUpdating(Bind(this, [this] {
        if (_recommendedBuildersPopupActive) UpdateRecommendedBuildersPopup();
    }));
}

void LauncherControl::OnDispose() {
    StopRejoining();
    RemoveListeners();
    _update.StopUpdating();
    BaseLauncherScreenControl::OnDispose();
}

LauncherStateManager& LauncherControl::StateManager() {
    if (!_stateManagerInstance)
        _stateManagerInstance = Make<LauncherStateManager>(Presentation.Get(), Abstraction.Get(), this);
    return *_stateManagerInstance;
}

LauncherState LauncherControl::State(Type type, bool animateHide, bool showFromRight) {
    LauncherState state(type, animateHide, true,
                        Bind(this, [this](IBaseLauncherScreenControl*) { RunPendingShowCallback(); }));
    state.ShowFromRight = showFromRight;
    return state;
}

void LauncherControl::RunPendingShowCallback() {
    if (const Action<> callback = std::exchange(_pendingShowCallback, nullptr)) callback();
}

void LauncherControl::AddListeners() {
    RemoveListeners();
    IConnectionManager* connection = Abstraction->ConnectionManager;
    if (!connection) return;
    connection->OnSessionMessage += Bind(this, &LauncherControl::OnSessionMessage);
    connection->OnErrorEvent += Bind(this, &LauncherControl::OnConnectionError);
    connection->OnPartyOver += Bind(this, &LauncherControl::OnPartyOver);
    connection->OnJoinRefused += Bind(this, &LauncherControl::OnJoinRefused);
    connection->OnSimpleMessage += Bind(this, &LauncherControl::OnSimpleMessage);
    if (FranchiseManager* themes = Abstraction->FranchiseManager)
        themes->FranchiseChanged += Bind(this, &LauncherControl::OnLauncherFranchiseChanged);
}

void LauncherControl::RemoveListeners() {
    IConnectionManager* connection = Abstraction->ConnectionManager;
    if (!connection) return;
    connection->OnSessionMessage -= Bind(this, &LauncherControl::OnSessionMessage);
    connection->OnErrorEvent -= Bind(this, &LauncherControl::OnConnectionError);
    connection->OnPartyOver -= Bind(this, &LauncherControl::OnPartyOver);
    connection->OnJoinRefused -= Bind(this, &LauncherControl::OnJoinRefused);
    connection->OnSimpleMessage -= Bind(this, &LauncherControl::OnSimpleMessage);
    if (FranchiseManager* themes = Abstraction->FranchiseManager)
        themes->FranchiseChanged -= Bind(this, &LauncherControl::OnLauncherFranchiseChanged);
}

void LauncherControl::Show(Action<> onComplete) {
    Raise(SetScreenRefreshEventArgument(ScreenRefreshRate::Full));
    Presentation->Show([] {});
    AddListeners();
    _pendingShowCallback = std::move(onComplete);
    ComputeCurrentAgent();
}

void LauncherControl::ShowImmediate(Action<> onComplete) {
    AddListeners();
    Raise(SetScreenRefreshEventArgument(ScreenRefreshRate::Full));
    Presentation->ShowImmediate();
    if (onComplete) onComplete();
    ComputeCurrentAgent();
}

void LauncherControl::Hide(Action<> onComplete) {
    RemoveListeners();
    Presentation->Hide(std::move(onComplete));
}

void LauncherControl::HideImmediate(Action<> onComplete) {
    RemoveListeners();
    if (_stateManagerInstance)
        if (IBaseLauncherScreenControl* screen = _stateManagerInstance->GetCurrentAgent()) screen->HideImmediate({});
    Presentation->HideImmediate();
    if (onComplete) onComplete();
}

void LauncherControl::ComputeCurrentAgent() {
    if (ShouldShowPartyCodeInput()) return SetInitialState(Type::PartyCodeInput, true);
    if (Abstraction->NoSkuStart()) return;
    if (Abstraction->Continue) return HandleContinueFlow();
    SetInitialState(Type::HostOrJoin, true);
}

void LauncherControl::SetInitialState(Type type, bool animateHide) {
    StateManager().SwitchState(State(type, animateHide));
}

void LauncherControl::HandleContinueFlow() {
    if (!Abstraction->HasSessionProgress() || Abstraction->ResetSession) return HandleNewSession();
    HandleExistingSession();
}

void LauncherControl::HandleNewSession() {
    BeginConnecting(true);
    Abstraction->HostSession(Abstraction->Sku(), Bind(this, [this] { HandleConnectionError(ConnectionErrorPopup); }),
                             {});
}

void LauncherControl::HandleExistingSession() {
    BeginConnecting();
    Abstraction->SetQueueBuildMessages(true);
    Abstraction->JoinSessionWithSessionId(StoredSession(), Abstraction->Sku(),
                                          Bind(this, &LauncherControl::HandleSessionState));
}

void LauncherControl::HandleSessionState() {
    const std::shared_ptr<Session> session = Abstraction->Session();
    const std::string state = session ? session->State : "";
    if (state == Session::SessionStateLobby || IsStartedState(state)) {
        _isSessionStarted = state != Session::SessionStateLobby;
        return SetInitialState(Type::AvatarEditor, false);
    }
    // A session that cannot be continued leaves the builder where a new one begins.
    SetInitialState(Type::HostOrJoin, false);
}

void LauncherControl::HostSession() {
    BeginConnecting(true);
    Abstraction->HostSession(Abstraction->Sku(), Bind(this, [this] { HandleConnectionError(ConnectionErrorPopup); }),
                             {});
}

void LauncherControl::Notify(EventArgument& event) {
    HandleScreenEvent(event);
    if (!IsDisposed()) BaseLauncherScreenControl::Notify(event);
}

bool LauncherControl::HandleScreenEvent(EventArgument& event) {
    if (auto* action = event.As<LauncherBackButtonSetActionEventArgument>()) {
        Presentation->SetBackButtonAction(action->TargetAction);
    } else if (auto* state = event.As<LauncherBackButtonSetStateEventArgument>()) {
        Presentation->SetBackButtonInteractable(state->Interactable);
    } else if (event.Is<LauncherBackButtonEventArgument>()) {
        Hide({});
        RaiseExit();
    } else if (event.Is<HostPressedEventArgument>()) {
        if (auto* screen = StateManager().TryGetCurrentAgentAs<IHostOrJoinControl>()) screen->ToggleLoading(true);
        HostSession();
    } else if (event.Is<JoinPressedEventArgument>()) {
        SwitchForward(Type::PartyCodeInput);
    } else if (event.Is<ContinueRequestedEventArgument>()) {
        BeginConnecting();
        Abstraction->SetQueueBuildMessages(true);
        Abstraction->JoinSessionWithSessionId(StoredSession(), Abstraction->Sku(), {});
        if (auto* screen = StateManager().TryGetCurrentAgentAs<IHostOrJoinControl>()) screen->ToggleLoading(true);
    } else if (event.Is<HostOrJoinBackButtonEventArgument>()) {
        OnHostOrJoinBack();
    } else if (auto* gone = event.As<HostOrJoinPartyGoneEventArgument>()) {
        // The home screen's question about the party whose link was lost reached the server, which holds it no more:
        // however long the server was away, the party is over, and the child is told so.
        if (!_lostParty.empty() && gone->SessionId == _lostParty) TellPartyOver(std::exchange(_lostParty, {}));
    } else if (auto* submit = event.As<PartyCodeInputSubmitEventArgument>()) {
        BeginConnecting(true);
        Abstraction->SetQueueBuildMessages(true);
        Abstraction->JoinSessionWithPin(submit->PinCode);
        if (auto* screen = StateManager().TryGetCurrentAgentAs<IPartyCodeInputControl>()) screen->ToggleLoading(true);
    } else if (event.Is<PartyCodeInputBackButtonEventArgument>()) {
        if (IVarnelSkuDataLoader* loader = Abstraction->SkuLoader(); loader && loader->IsLoading())
            loader->CancelLoad();
        if (Abstraction->NoSkuStart())
            RaiseExit();
        else
            SwitchBack(Type::HostOrJoin);
    } else if (event.Is<PartyCodeConfirmationNextScreenEventArgument>()) {
        SwitchForward(Type::AvatarEditor);
    } else if (event.Is<PartyCodeConfirmationBackButtonEventArgument>()) {
        if (auto* screen = StateManager().TryGetCurrentAgentAs<IPartyCodeConfirmationControl>())
            screen->CancelTransitionToNextScreen();
        ShowExitLobbyPopup();
    } else if (event.Is<PreLobbyReadyToStartEventArgument>()) {
        OnPreLobbyReady();
    } else if (event.Is<PreLobbyBackButtonEventArgument>() || event.Is<LobbyBackButtonEventArgument>()) {
        ShowExitLobbyPopup();
    } else if (auto* choice = event.As<BuildSelectorChooseSubModelEventArgument>()) {
        Abstraction->SendChooseSubModel(choice->SubModelId);
        if (auto* screen = StateManager().TryGetCurrentAgentAs<IBuildSelectorControl>()) screen->ToggleLoading(true);
    } else if (event.Is<BuildSelectorErrorEventArgument>()) {
        HandleConnectionError(ConnectionErrorPopup);
    } else if (event.Is<BuildSelectorBackButtonEventArgument>()) {
        OnBuildSelectorBack();
    } else if (event.Is<AvatarEditorReadyEventArgument>()) {
        _returnInLobby = false;
        if (_isSessionStarted)
            Raise(StartSessionEventArgument{});
        else
            SwitchForward(Type::Lobby);
    } else if (event.Is<AvatarEditorBackButtonEventArgument>()) {
        if (!std::exchange(_returnInLobby, false)) return ShowExitLobbyPopup(), true;
        SwitchBack(Type::Lobby);
    } else if (event.Is<LobbyStartSessionEventArgument>()) {
        Abstraction->SendStartBuilding();
        if (auto* screen = StateManager().TryGetCurrentAgentAs<ILobbyControl>()) screen->ToggleLoading(true);
    } else if (event.Is<LobbyChangeAvatarClickedEventArgument>()) {
        _returnInLobby = true;
        SwitchForward(Type::AvatarEditor);
    } else {
        return false;
    }
    return true;
}

void LauncherControl::OnHostOrJoinBack() {
    auto* screen = StateManager().TryGetCurrentAgentAs<IHostOrJoinControl>();
    if (!screen) return;
    const Action<> leave = Bind(this, [this] {
        Abstraction->DoDisconnect(true);
        RaiseExit();
    });
    if (!Abstraction->HasSessionProgress()) return leave();
    if (IVarnelSkuDataLoader* loader = Abstraction->SkuLoader(); loader && loader->IsLoading()) {
        loader->CancelLoad();
        return screen->ToggleLoading(false);
    }
    screen->InitHideSequence(false);
    screen->Hide(leave);
}

void LauncherControl::OnPreLobbyReady() {
    const std::shared_ptr<Session> session = Abstraction->Session();
    const std::shared_ptr<Builder> me = session ? session->GetMyBuilder() : nullptr;
    const auto subModels = Abstraction->GetAllSubModels();
    const bool isHost = me && session->IsHost(*me);
    if (isHost && subModels && subModels->size() > 1 && Abstraction->IsFreshSession)
        return SwitchForward(Type::BuildSelector);
    SwitchForward(Type::AvatarEditor);
}

PopupArguments LauncherControl::QuitPopup() const {
    return LeavingParty::LobbyPopup(Abstraction->Session().get(), Presentation->GetLocalization(), {});
}

void LauncherControl::OnBuildSelectorBack() {
    PopupArguments popup = QuitPopup();
    popup.OnPrimaryButtonClicked = Bind(this, [this] {
        Track(Labels::VN_QUIT_LOBBY_POPUP_ACCEPT);
        LauncherState state = State(Type::HostOrJoin, true, false);
        state.OnOldStateHide = Bind(this, [this](IBaseLauncherScreenControl*) {
            if (!Abstraction->IsConnected()) return;
            _wasDisconnectRequested = true;
            Abstraction->DoDisconnect(true);
        });
        StateManager().SwitchState(std::move(state));
    });
    Popup(std::move(popup));
}

void LauncherControl::OnSessionMessage(const std::string& opCode, const std::shared_ptr<Session>& session,
                                       const std::shared_ptr<Builder>&) {
    if (!session) return;
    if (opCode == Message::MessageSessionJoined) {
        StopRejoining();
        // A try that the child's answer came too late to stop has brought the device back into the party that it
        // left: it leaves it again, as the answer does with a link that is back.
        if (std::exchange(_leftLostParty, false)) {
            _wasDisconnectRequested = true;
            return Abstraction->DoDisconnect(true);
        }
        _awaitsNewParty = false;
        _lostParty.clear();
        return OnSessionJoined(session);
    }
    if (opCode == Message::MessageBuilderJoinedSession) {
        if (Abstraction->StoredSessionId(session->ProductNumber).empty())
            Abstraction->StoreSessionId(session->ProductNumber, session->Id);
    } else if (opCode == Message::MessageBuildStarted) {
        StartOrRemember();
    } else if (opCode == Message::MessageSubModelChanged) {
        if (StateManager().TryGetCurrentAgentAs<IBuildSelectorControl>())
            StateManager().SwitchState(State(Type::AvatarEditor, false));
    }
}

void LauncherControl::OnSessionJoined(std::shared_ptr<Session> session) {
    // A server names a session and its builders by ids, never by paths: such an answer cannot be taken, and the
    // child is told so and may try again.
    if (HasPathsForIds(*session)) {
        Engine::Log::Warning("The session joined names itself or its builders by paths, and is left: " + session->Id);
        return HandleConnectionError(ConnectionErrorPopup);
    }
    const std::string stored = Abstraction->StoredSessionId(session->ProductNumber);
    Abstraction->IsFreshSession = stored.empty() || stored != session->Id;
    if (stored.empty() && session->Builders().size() >= 2)
        Abstraction->StoreSessionId(session->ProductNumber, session->Id);
    IVarnelSkuDataLoader* loader = Abstraction->SkuLoader();
    if (!loader) return ProcessSessionJoin(std::move(session));
    loader
        ->LoadSkuInfo(Make<SubscribableProgress<float>>(), Bind(this, [this, session] { ProcessSessionJoin(session); }),
                      Bind(this, [this](std::exception_ptr) { HandleConnectionError(ConnectionErrorPopup); }))
        .Forget();
}

void LauncherControl::StartOrRemember() {
    if (StateManager().IsInState(Type::Lobby))
        Raise(StartSessionEventArgument{});
    else
        _isSessionStarted = true;
}

void LauncherControl::ProcessSessionJoin(std::shared_ptr<Session> session) {
    _recommendedBuildersPopupActive = true;
    if (IsStartedState(session->State)) StartOrRemember();
    LauncherStateManager& states = StateManager();
    if (!states.IsInState(Type::HostOrJoin) && !states.IsInState(Type::PartyCodeInput) && !states.IsInState(Type::None))
        return;
    if (Abstraction->ShowOnboardingFlow || !Abstraction->HasSessionProgress() || Abstraction->IsFreshSession) {
        const std::shared_ptr<Builder> me = session->GetMyBuilder();
        if (!me || !session->IsHost(*me)) {
            if (!states.IsInState(Type::PartyCodeConfirmation)) SwitchForward(Type::PartyCodeConfirmation);
        } else if (!states.IsInState(Type::PreLobby)) {
            states.SwitchState(State(Type::PreLobby));
        }
        return;
    }
    if (_isSessionStarted) return Raise(StartSessionEventArgument{});
    states.SwitchState(State(Type::Lobby));
}

void LauncherControl::OnSimpleMessage(const std::string& messageType) {
    if (messageType == Message::MessageMaxBuilders) HandleConnectionError(MaxBuildersPopup);
}

void LauncherControl::OnConnectionError(const std::string& errorType) {
    if (errorType == ResponseMessage::WrongClientProtocol) return HandleConnectionError(NeedUpgradePopup);
    if (errorType == ResponseMessage::MessageParsingError) return HandleConnectionError(UNREADABLE_ANSWER_POPUP);
    if (errorType != ResponseMessage::ConnectionError && errorType != ResponseMessage::SocketConnectionError) return;
    if (std::exchange(_wasDisconnectRequested, false) || _leftLostParty) return;
    if (const std::shared_ptr<Session> session = Abstraction->Session(); session && !session->Id.empty())
        _lostParty = session->Id;
    PopupArguments popup{.PopupName = LOST_LINK_POPUP};
    popup.OnPrimaryButtonClicked = Bind(this, &LauncherControl::ExitSession);
    popup.OnCloseButtonClicked = Bind(this, &LauncherControl::ExitSession);
    Popup(std::move(popup));
    if (!_lostParty.empty() && !_rejoins) RejoinWhileTold(_rejoins.emplace().Token()).Forget();
}

Task<> LauncherControl::RejoinWhileTold(CancellationToken token) {
    try {
        while (true) {
            co_await Delay(REJOIN_INTERVAL, token);
            IConnectionManager* connection = Abstraction->ConnectionManager;
            // A try under way, the link's own retry among them, or a link that is back and awaits its answer.
            if (!connection || connection->IsConnected() || connection->IsReconnecting()) continue;
            Engine::Log::Info("Trying again to get back into the party " + _lostParty);
            connection->TryReconnect();
        }
    } catch (const OperationCanceledException&) {
    }
}

void LauncherControl::StopRejoining() {
    if (auto rejoins = std::exchange(_rejoins, std::nullopt)) rejoins->Cancel();
}

void LauncherControl::ExitSession() {
    Track(Labels::VN_CONNECTION_ERROR_POPUP_ACCEPT);
    StopRejoining();
    if (IConnectionManager* connection = Abstraction->ConnectionManager) _leftLostParty = connection->IsReconnecting();
    if (Abstraction->NoSkuStart()) return RaiseExit();
    StateManager().SwitchState(State(Type::HostOrJoin, false), true);
    // A link that dropped for a moment may have come straight back into the party: the builder leaves it as the
    // screen does, or the others would wait in the lobby for someone who is choosing to host or join.
    if (!Abstraction->IsConnected()) return;
    _wasDisconnectRequested = true;
    Abstraction->DoDisconnect(true);
}

// A server that refuses to let the builder back into the stored session, or into the party whose link it lost, no
// longer holds it. Trying again could not help: the child is told so where a new party begins.
void LauncherControl::OnPartyOver() {
    StopRejoining();
    const std::shared_ptr<Session> session = Abstraction->Session();
    const std::string sessionId = session ? session->Id : "";
    LeaveForHostOrJoin();
    TellPartyOver(sessionId);
}

void LauncherControl::TellPartyOver(const std::string& sessionId) {
    // The try that the child asked for may hear it too, over a word that has said it already.
    if (!sessionId.empty() && std::exchange(_partyToldOver, sessionId) == sessionId) return;
    Popup(PartyOver::Popup({}));
}

// The server answered the hosting, or the join by a party code, with a refusal: it was heard, and said no. The link
// that it came on is let go here, which also ends the wait for the join, so that the refusal is not told again as a
// lost link. A refused rejoin of a party is the connection's to tell.
void LauncherControl::OnJoinRefused(int) {
    if (!std::exchange(_awaitsNewParty, false)) return;
    HandleConnectionError(REFUSED_PARTY_POPUP);
}

void LauncherControl::LeaveForHostOrJoin() {
    StopRejoining();
    Abstraction->SetForceReconnectOnAbnormalClose(false);
    Abstraction->DoDisconnect(false);
    StateManager().SwitchState(State(Type::HostOrJoin, false), true);
}

void LauncherControl::HandleConnectionError(const std::string& popupName) {
    LeaveForHostOrJoin();
    PopupArguments popup{.PopupName = popupName};
    popup.OnClose = Bind(this, [this, popupName] {
        if (popupName != NeedUpgradePopup) return;
        Track(Labels::VN_WRONG_CLIENT_POPUP_CLOSE);
        Raise(UpgradeRequiredEventArgument{});
    });
    // Only the error popup has a second button, which leaves building together altogether.
    popup.OnSecondaryButtonClicked = Bind(this, &LauncherControl::RaiseExit);
    Popup(std::move(popup));
}

void LauncherControl::ShowExitLobbyPopup() {
    if (StateManager().IsSwitchingState()) return;
    PopupArguments popup = QuitPopup();
    popup.OnPrimaryButtonClicked = Bind(this, [this] {
        Track(Labels::VN_QUIT_LOBBY_POPUP_ACCEPT);
        LauncherState state = State(Type::HostOrJoin, false, false);
        state.OnOldStateHide = Bind(this, [this](IBaseLauncherScreenControl*) { LeaveSession(); });
        StateManager().SwitchState(std::move(state));
    });
    popup.OnSecondaryButtonClicked = Bind(this, [this] {
        if (!StateManager().IsInState(Type::PartyCodeConfirmation)) return;
        if (auto* screen = StateManager().TryGetCurrentAgentAs<IPartyCodeConfirmationControl>())
            screen->StartTransitionToNextScreen();
    });
    Popup(std::move(popup));
}

void LauncherControl::LeaveSession() {
    if (!Abstraction->IsConnected()) return;
    const std::shared_ptr<Session> session = Abstraction->Session();
    if (session && session->ProductNumber != Abstraction->Sku()) return RaiseExit();
    _recommendedBuildersPopupShown = false;
    _recommendedBuildersPopupRequest = false;
    _wasDisconnectRequested = true;
    Abstraction->DoDisconnect(true);
}

void LauncherControl::UpdateRecommendedBuildersPopup() {
    if (_recommendedBuildersPopupShown || !Abstraction->IsFreshSession ||
        StateManager().TryGetCurrentAgentAs<IBuildSelectorControl>())
        return;
    const std::shared_ptr<Session> session = Abstraction->Session();
    if (!session) return;
    const int builders = static_cast<int>(session->Builders().size());
    // The loaded sub-model knows its recommendation, so the party is measured against it every frame; the server is
    // asked only while nothing is loaded, and once.
    const IVarnelSkuDataLoader* loader = Abstraction->SkuLoader();
    if (const std::shared_ptr<SubModelData> data = loader ? loader->GetCurrentSubModelData() : nullptr)
        return CheckRecommendedBuildersPopup(data->SubModelMetadataResponse.RecommendedBuilders, builders);
    if (_recommendedBuildersPopupRequest) return;
    _recommendedBuildersPopupRequest = true;
    Abstraction->GetRecommendedAndMaxBuilders(
        Bind(this, [this, builders](int recommended, int) { CheckRecommendedBuildersPopup(recommended, builders); }),
        Bind(this, [this] { _recommendedBuildersPopupRequest = false; }));
}

void LauncherControl::CheckRecommendedBuildersPopup(int recommended, int builders) {
    if (builders <= recommended) return;
    _recommendedBuildersPopupShown = true;
    _recommendedBuildersPopupActive = false;
    PopupArguments popup{.PopupName = RECOMMENDED_BUILDERS_POPUP};
    popup.OnClose = Bind(this, [this] { Track(Labels::VN_RECOMMENDED_BUILDERS_POPUP_CLOSE); });
    Popup(std::move(popup));
}

void LauncherControl::OnLauncherFranchiseChanged(FranchiseData* franchiseData) {
    const auto* theme = dynamic_cast<VarnelFranchiseData*>(franchiseData);
    if (!theme) return;
    if (const auto& content = theme->IdentityColors().Content)
        Presentation->SetBricksEffectColor(content->LightColor(), content->DarkColor());
}

const AgentKind<ILauncherControl, LauncherControlCreateOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                            auto& request) {
    auto* view = factory.View<LauncherPresentation>(request);
    view->SetFranchiseData(VarnelAgentFactory::Theme(request.Options.FranchiseManager.Get()));
    return Make<LauncherControl>(view, Make<LauncherAbstraction>(request.Options), request.Parent, factory.AudioManager,
                                 request.Options);
});

} // namespace QudaPlatform::CoBuilding
