#include "co-building/connection/ReconnectHandler.h"

#include "agents/popups/IPopupManagerControl.h"
#include "agents/popups/Popup.h"
#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/connection/IReconnectHistorySync.h"
#include "co-building/connection/LeavingParty.h"
#include "co-building/connection/PartyOver.h"
#include "co-building/web-socket/ConnectionLogCategories.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/text/Format.h"
#include "framework/logging/TavoLogger.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform::CoBuilding {

namespace {

constexpr Seconds STABLE_CONNECTION_BUDGET = 30s;
constexpr Seconds STABLE_CONNECTION_NEEDED = 2s;
constexpr Seconds SETTLE_AFTER_RECONNECT = 1s;
/// Beyond the join's own time-out, after which the connection lets the link go.
constexpr Seconds REJOIN_ANSWER_WAIT = 15s;
constexpr Seconds LOBBY_START_WAIT = 20s;
constexpr Seconds WATCHDOG_PERIOD = 2s;
constexpr Seconds WATCHDOG_PAUSE = 500ms;
constexpr Seconds DISPOSE_WAIT = 5s;
/// After the builder chose to leave, the offer comes back only if the app is still there by then.
constexpr std::chrono::milliseconds RECONNECT_POPUP_RETURN{1000};
/// The statuses with which a server asks to be asked again later.
constexpr int SERVICE_UNAVAILABLE = 503;
constexpr int TOO_MANY_REQUESTS = 429;

std::chrono::system_clock::time_point CalendarNow() { return Time::Calendar(); }

} // namespace

void ReconnectHandler::Construct() {
    Object::Construct();
    SetClock({});
    if (!_connectionManager) throw ArgumentNullException("connectionManager");
    if (!_popupManager) throw ArgumentNullException("popupManager");
    if (!_exitBuildExperience) throw ArgumentNullException("exitBuildExperience");
    _watchdogCancellationSource.emplace();
    Subscribe();
    ReconnectPopupWatchdog(_watchdogCancellationSource->Token()).Forget();
}

void ReconnectHandler::SetClock(Clock clock) { _utcNow = clock ? std::move(clock) : Clock(&CalendarNow); }

void ReconnectHandler::Subscribe() {
    Unsubscribe();
    _connectionManager->OnSessionMessage += Bind(this, &ReconnectHandler::OnSessionMessage);
    _connectionManager->OnReconnectEvent += Bind(this, &ReconnectHandler::OnReconnectEvent);
    _connectionManager->OnJoinRefused += Bind(this, &ReconnectHandler::OnJoinRefused);
    _connectionManager->OnPartyOver += Bind(this, &ReconnectHandler::OnPartyOver);
    _connectionManager->OnApplicationPauseEvent += Bind(this, &ReconnectHandler::OnApplicationPauseEvent);
}

void ReconnectHandler::Unsubscribe() {
    if (!_connectionManager) return;
    _connectionManager->OnSessionMessage -= Bind(this, &ReconnectHandler::OnSessionMessage);
    _connectionManager->OnReconnectEvent -= Bind(this, &ReconnectHandler::OnReconnectEvent);
    _connectionManager->OnJoinRefused -= Bind(this, &ReconnectHandler::OnJoinRefused);
    _connectionManager->OnPartyOver -= Bind(this, &ReconnectHandler::OnPartyOver);
    _connectionManager->OnApplicationPauseEvent -= Bind(this, &ReconnectHandler::OnApplicationPauseEvent);
}

void ReconnectHandler::OnApplicationPauseEvent(bool paused) {
    if (_isDisposed) return;
    if (paused) {
        _pausedAt = _utcNow();
        return;
    }

    const bool intentionalLeave = std::exchange(_intentionalLeave, false);
    const std::shared_ptr<Session> session = _connectionManager->Session();
    const char* noAction = nullptr;
    if (!_isInBuildingExperience())
        noAction = "[ReconnectHandler] Not in building experience - no action on resume";
    else if (session && session->IsCompleted())
        noAction = "[ReconnectHandler] Session is completed - no action on resume";
    else if (intentionalLeave)
        noAction = "[ReconnectHandler] Intentional leave detected - no action on resume";
    if (noAction) {
        Log::Info(noAction);
        _pausedAt.reset();
        return;
    }
    if (!_pausedAt) {
        Log::Info("[ReconnectHandler] No pause timestamp recorded - treating as brief/unknown pause, no action on "
                  "resume");
        return;
    }

    const auto elapsed = _utcNow() - *std::exchange(_pausedAt, std::nullopt);
    if (elapsed < SessionRefreshPauseThreshold) {
        const double seconds = std::chrono::duration<double>(elapsed).count();
        Log::Info(Format("[ReconnectHandler] App was unfocused for {0:F1}s (< 5 min) - no action on resume", seconds));
        return;
    }
    Log::Info("[ReconnectHandler] Long pause detected - triggering full session refresh");
    _isFullSessionRefreshInProgress = true;
    _isReconnecting = true;
    const CancellationTokenSource source = RenewReconnectSource();
    HandleReconnectNeeded(false, true);
    _currentEvaluateTask = FullSessionRefresh(source);
}

void ReconnectHandler::HandleReconnectNeeded(bool error, bool spinner) {
    if (_isDisposed) return;
    if (error) {
        _isReconnecting = false;
        SetConnectingState(false);
    }
    ShowReconnectPopup(std::chrono::milliseconds(0), spinner).Forget();
}

void ReconnectHandler::HandleReconnectErrorEvent(const std::string&) {
    // Once the model is finished the popup would stand over the celebration and the photo for as long as the network
    // is away, saying that the party goes on.
    if (_isDisposed || _isPartyOver || IsSessionCompleted()) return;
    if (_connectionManager->IsReconnecting() || IsInLobby()) return;
    HandleReconnectNeeded(true, false);
}

// It comes before the error that shows the popup, and before the try that it ends is counted.
void ReconnectHandler::OnJoinRefused(int statusCode) {
    _isServerBusy = statusCode == SERVICE_UNAVAILABLE || statusCode == TOO_MANY_REQUESTS;
}

// The server no longer holds the party (it was started again and has forgotten it, or everybody has left), and no try
// could bring it back. Any other refusal of the rejoin has let the link go, which the tries answer as a lost link.
void ReconnectHandler::OnPartyOver() {
    if (_isDisposed || _isPartyOver || IsSessionCompleted()) return;
    if (_isInBuildingExperience && _isInBuildingExperience()) ShowPartyOver();
}

// The offer to rejoin goes once the device is back in its session: an open link that the server then turns away has
// not brought it back, and each try must count until one does.
void ReconnectHandler::OnSessionMessage(const std::string& type, const std::shared_ptr<Session>&,
                                        const std::shared_ptr<Builder>&) {
    if (type != WebSocketMessageBroadcast::MessageSessionJoined || !_connectionManager->IsInSession()) return;
    _failedTries = 0;
    _isServerBusy = false;
    if (!_isFullSessionRefreshInProgress && !_isDisposed) HideReconnectPopup();
}

void ReconnectHandler::OnReconnectEvent(ReconnectionState state) {
    if (_isFullSessionRefreshInProgress || !_connectionManager || !_connectionManager->Session()) return;
    if (IsInLobby()) {
        Log::Info("[ReconnectHandler] OnReconnectEvent - In Lobby state, skipping popup");
        return;
    }
    // The connection stores its new state before it tells of it, so the other states count as reconnecting here.
    if (state == ReconnectionState::Default && _connectionManager->IsInSession() && !_isDisposed) HideReconnectPopup();
}

void ReconnectHandler::SetConnectingState(bool on) {
    if (_tryAgainButton && IsRetryPopupActive()) _tryAgainButton->SetWaiting(on);
}

Task<> ReconnectHandler::ShowReconnectPopup(std::chrono::milliseconds delay, bool spinner) {
    // A lost link reports two errors in one frame; a second showing would bring the popup back as soon as the
    // builder closed the first.
    if (_isDisposed || _isPartyOver || _isReconnectPopupPending) co_return;
    // One that stands already takes the words that fit now, such as that the server that refused the rejoin is busy.
    if (FitRetryPopup()) co_return;
    _isReconnectPopupPending = true;
    const ScopeExit shown([this] { _isReconnectPopupPending = false; });
    try {
        const CancellationToken token = PopupTasksToken();
        co_await WaitWhile(Bind(this, [this] { return _popupManager->HasActivePopup(); }), token);
        if (delay.count() > 0) co_await Delay(Seconds(delay), token);
        // The link may have come back meanwhile with the word that the model is finished.
        if (token.IsCancellationRequested() || IsSessionCompleted() || _isPartyOver) co_return;

        _popupManager->ShowPopup(RetryPopup(RetryPopupName(), spinner));
        // The connection is reconnecting by itself: follow it back into the session.
        if (!_isReconnecting && _connectionManager->IsReconnecting())
            _currentEvaluateTask = EvaluateReconnect(RenewReconnectSource());
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& error) {
        TavoLogger::LogError(LogCategories::Generic,
                             "[ReconnectHandler] ShowReconnectPopup - Unexpected exception: {0}",
                             DescribeException(error));
    }
}

const char* ReconnectHandler::RetryPopupName() const {
    if (_failedTries == 0) return _isServerBusy ? BUSY_POPUP : RECONNECT_POPUP;
    // The half minute is the builder's: the scaled clock counts a long frame as a third of a second, so on a device
    // that draws slowly it would stretch to minutes of trying in vain.
    const bool isLost = _failedTries >= MOST_TRIES && Time::UnscaledNow() - _firstFailedTryAt >= LOST_AFTER_SECONDS;
    if (_isServerBusy) return isLost ? STILL_BUSY_POPUP : BUSY_POPUP;
    return isLost ? LOST_POPUP : UNREACHABLE_POPUP;
}

PopupArguments ReconnectHandler::RetryPopup(const char* name, bool spinner) {
    const auto tryAgain = Bind(this, &ReconnectHandler::OnReconnectButtonClicked);
    const auto askToQuit = Bind(this, &ReconnectHandler::OnCloseReconnectPopupButtonClicked);
    const auto leave = Bind(this, &ReconnectHandler::Leave);
    PopupArguments popup{
        .PopupName = name,
        .OnCloseButtonClicked = askToQuit,
        .OnPopUpSpawned =
            Bind(this, [this, spinner](Popup* shown, SceneObject*) { OnReconnectPopupSpawned(shown, spinner); }),
    };
    // Each button leads somewhere: back in, or out of the party; only a try stays on the popup while it runs.
    if (name == std::string_view(LOST_POPUP) || name == std::string_view(STILL_BUSY_POPUP)) {
        popup.OnPrimaryButtonClicked = leave;
    } else {
        popup.OnPrimaryButtonClicked = tryAgain;
        popup.CloseOnPrimaryButtonClicked = false;
        popup.OnSecondaryButtonClicked = name == std::string_view(RECONNECT_POPUP) ? askToQuit : leave;
    }
    return popup;
}

void ReconnectHandler::OnTryFailed() {
    if (_isDisposed || _isPartyOver) return;
    if (_failedTries++ == 0) _firstFailedTryAt = Time::UnscaledNow();
    TavoLogger::LogWarning(LogCategories::Generic,
                           Format("[ReconnectHandler] Try {0} did not get back into the session", _failedTries));
    if (const std::string_view next = RetryPopupName(); next == LOST_POPUP || next == STILL_BUSY_POPUP)
        TavoLogger::LogWarning(LogCategories::Generic,
                               "[ReconnectHandler] The party cannot be reached; only leaving is offered");
    if (!FitRetryPopup()) ShowReconnectPopup(std::chrono::milliseconds(0), false).Forget();
}

// The words change with the tries and with what the server answers. The next popup waits behind the one that stands,
// which then goes: one follows the other on the dimmed screen, with no moment of nothing between them.
bool ReconnectHandler::FitRetryPopup() {
    if (!IsRetryPopupActive()) return false;
    const char* next = RetryPopupName();
    if (IsActivePopup(next)) return true;
    DropPopupTasks();
    _popupManager->ShowPopup(RetryPopup(next, false));
    _popupManager->ClosePopup();
    return true;
}

void ReconnectHandler::ShowPartyOver() {
    TavoLogger::LogWarning(LogCategories::Generic, "[ReconnectHandler] The server holds the session no more");
    _isPartyOver = true;
    _isReconnecting = false;
    // What would bring the device back, or offer it, has nothing to come back to.
    if (_reconnectCancellationTokenSource) _reconnectCancellationTokenSource->Cancel();
    DropPopupTasks();
    _tryAgainButton = nullptr;
    const bool replaces = IsRetryPopupActive();
    _popupManager->ShowPopup(PartyOver::Popup(Bind(this, &ReconnectHandler::Leave)));
    // It follows the offer to rejoin on the dimmed screen, as one offer follows another.
    if (replaces) _popupManager->ClosePopup();
}

void ReconnectHandler::OnReconnectPopupSpawned(Popup* popup, bool spinner) {
    _tryAgainButton = popup->PrimaryButton;
    if (spinner && _tryAgainButton) _tryAgainButton->SetWaiting(true);
}

void ReconnectHandler::HideReconnectPopup() {
    if (!IsRetryPopupActive() || (_isReconnecting && _isEvaluatingReconnect)) return;
    if (_reconnectCancellationTokenSource) _reconnectCancellationTokenSource->Cancel();
    _popupManager->ClosePopup();
}

void ReconnectHandler::OnReconnectButtonClicked() {
    // What the try meets tells anew what the popup says after it.
    _isServerBusy = false;
    _isReconnecting = true;
    const CancellationTokenSource source = RenewReconnectSource();
    SetConnectingState(true);
    _currentEvaluateTask = TryAgain(source);
}

Task<> ReconnectHandler::TryAgain(CancellationTokenSource source) {
    // A reconnect asked for while the link is still open would wait for ever for a disconnect that nobody starts. The
    // builder comes back: the link goes without a leave, which would give its place and step away.
    if (_connectionManager->IsConnected()) co_await _connectionManager->LetLinkGoAsync();
    _connectionManager->TryReconnect();
    co_await EvaluateReconnect(source);
    if (!source.Token().IsCancellationRequested() && !_connectionManager->IsInSession()) OnTryFailed();
}

void ReconnectHandler::OnCloseReconnectPopupButtonClicked() {
    _tryAgainButton = nullptr;
    ShowQuitPopup().Forget();
}

// The question follows the popup that the builder closed at once: a pause between them left a dimmed screen with
// nothing on it.
Task<> ReconnectHandler::ShowQuitPopup() {
    try {
        if (IsActivePopup(QUIT_POPUP)) co_return;
        const CancellationToken token = PopupTasksToken();
        co_await WaitWhile(Bind(this, [this] { return _popupManager->HasActivePopup(); }), token);
        if (token.IsCancellationRequested()) co_return;
        // In the words that fit the party as it stands now: the others, if any, may have gone meanwhile.
        const std::shared_ptr<Session> session = _connectionManager->Session();
        PopupArguments popup =
            LeavingParty::Popup(session.get(), _localization.Get(), Bind(this, &ReconnectHandler::Leave));
        popup.OnClose = Bind(this, &ReconnectHandler::OnQuitPopupClosed);
        _popupManager->ShowPopup(std::move(popup));
    } catch (const OperationCanceledException&) {
    }
}

void ReconnectHandler::OnQuitPopupClosed() {
    // The question closes as the experience that the builder left takes the handler down.
    if (_isDisposed || _isPartyOver) return;
    ShowReconnectPopup(_isLeaving ? RECONNECT_POPUP_RETURN : std::chrono::milliseconds(0), false).Forget();
}

void ReconnectHandler::Leave() {
    _isLeaving = true;
    _exitBuildExperience();
}

Task<> ReconnectHandler::EvaluateReconnect(CancellationTokenSource source) {
    _isEvaluatingReconnect = true;
    const int generation = _reconnectGeneration;
    const Task<bool> evaluation = EvaluateSteps(source.Token(), generation);
    const std::exception_ptr failure = co_await evaluation.Settled();
    // An evaluation replaced by a newer one (try again during a retry) leaves the newer one's state alone; clearing
    // it would let the opening link cancel the newer evaluation before the builder is brought back to its step.
    if (generation == _reconnectGeneration) {
        _isReconnecting = false;
        _isEvaluatingReconnect = false;
        SetConnectingState(false);
    }
    if (failure) std::rethrow_exception(failure);
    const bool canceled = evaluation.Result();
    if (!canceled && generation == _reconnectGeneration) _currentEvaluateTask.reset();
}

Task<bool> ReconnectHandler::EvaluateSteps(CancellationToken token, int generation) {
    // A cancelled evaluation lets go of its cancel source, unless a newer evaluation has one already.
    const auto canceled = [this, generation] {
        if (generation == _reconnectGeneration) _reconnectCancellationTokenSource.reset();
        return true;
    };
    try {
        while (_connectionManager->IsReconnecting()) {
            if (token.IsCancellationRequested()) co_return true;
            co_await NextFrame();
        }
        if (!_connectionManager->IsConnected()) co_return false;
        // The link that came back by itself cancels this evaluation as it opens; the builder must still ask for
        // its step, so only a disposal ends the waits before the idle builder. Nothing is asked of the server before
        // it has answered the rejoin, which it may refuse: a refusal or no answer in time lets the link go.
        double settled = 0;
        while (settled < SETTLE_AFTER_RECONNECT.count() ||
               (_connectionManager->IsConnected() && !_connectionManager->IsInSession() &&
                settled < REJOIN_ANSWER_WAIT.count())) {
            if (_isDisposed || _isPartyOver) co_return canceled();
            co_await NextFrame();
            settled += Time::Delta();
        }
        if (!_connectionManager->IsInSession()) co_return false;

        if (const std::shared_ptr<Session> session = _connectionManager->Session();
            session && IsInLobby() && IsHostedHere(*session)) {
            _connectionManager->ActionsHandler().SendStartBuilding().Forget();
            double waited = 0;
            while (IsInLobby() && waited < LOBBY_START_WAIT.count()) {
                if (_isDisposed) co_return canceled();
                co_await NextFrame();
                waited += Time::Delta();
            }
            if (!_connectionManager->IsConnected()) co_return false;
        }
        if (!_connectionManager->IsConnected()) co_return false;

        _connectionManager->CurrentBuildStep = nullptr;
        co_await _connectionManager->SendIdleBuilderAndWaitForResponse();
        if (token.IsCancellationRequested()) co_return canceled();
        const std::shared_ptr<BuildStep> cachedCurrentStep = _connectionManager->CurrentBuildStep;
        TavoLogger::LogDebug(LogCategories::Generic,
                             "[ReconnectHandler] After idlebuilder - cachedCurrentStep: " +
                                 (cachedCurrentStep ? cachedCurrentStep->StepName : "null") + " (" +
                                 (cachedCurrentStep ? cachedCurrentStep->StepId : "null") + ")");

        IBuildHistoryRequestHandler& history = _connectionManager->BuildHistoryRequestHandler();
        _isHistorySyncing = true;
        history.RequestAsync(
            Bind(this,
                 [this](const std::shared_ptr<BuildHistoryResponse>& response) {
                     _isHistorySyncing = false;
                     TavoLogger::LogDebug(LogCategories::Generic,
                                          "History sync after reconnect succeeded with {0} steps",
                                          response ? static_cast<int>(response->StepHistory.size()) : 0);
                 }),
            Bind(this, [this](const std::string& failure) {
                _isHistorySyncing = false;
                TavoLogger::LogWarning(LogCategories::Generic, "Failed to sync timeline history after reconnect: " +
                                                                   failure + ". Continuing with current state.");
            }));
        while (true) {
            if (token.IsCancellationRequested()) co_return canceled();
            if (!_isHistorySyncing && !history.IsWaitingForResponse()) {
                if (_sessionManager)
                    _sessionManager->SyncHistoryAfterReconnect(cachedCurrentStep);
                else
                    TavoLogger::LogWarning(LogCategories::Generic,
                                           "SessionManager is null during SyncHistoryAfterReconnect after reconnect. "
                                           "Timeline history will not be synchronized;");
                CloseReconnectPopupIfActive();
                co_return false;
            }
            co_await NextFrame();
        }
    } catch (const OperationCanceledException&) {
    }
    co_return canceled();
}

Task<> ReconnectHandler::FullSessionRefresh(CancellationTokenSource source) {
    bool refreshed = false;
    try {
        Log::Info(Format("[ReconnectHandler] FullSessionRefresh - disconnecting WebSocket (IsConnected={0}, "
                         "IsReconnecting={1})",
                         _connectionManager->IsConnected(), _connectionManager->IsReconnecting()));
        // Without a leave: the builder comes back into its place.
        co_await _connectionManager->LetLinkGoAsync();
        Log::Info("[ReconnectHandler] FullSessionRefresh - disconnect complete");
        Log::Info("[ReconnectHandler] FullSessionRefresh - calling TryReconnect");
        _connectionManager->TryReconnect();
        Log::Info("[ReconnectHandler] FullSessionRefresh - waiting for stable connection");
        co_await WaitForStableConnection(source.Token());
        Log::Info(Format("[ReconnectHandler] FullSessionRefresh - connection stable (IsConnected={0}, "
                         "IsReconnecting={1})",
                         _connectionManager->IsConnected(), _connectionManager->IsReconnecting()));
        if (!_connectionManager->IsConnected()) {
            Log::Warning("[ReconnectHandler] FullSessionRefresh - failed to establish stable connection");
            _isReconnecting = false;
            _isEvaluatingReconnect = false;
            SetConnectingState(false);
            if (!source.Token().IsCancellationRequested()) OnTryFailed();
        } else {
            Log::Info("[ReconnectHandler] FullSessionRefresh - starting EvaluateReconnect");
            co_await EvaluateReconnect(source);
            Log::Info("[ReconnectHandler] FullSessionRefresh - EvaluateReconnect completed");
            refreshed = true;
        }
    } catch (const std::exception& error) {
        Log::Warning("[ReconnectHandler] FullSessionRefresh failed: " + std::string(error.what()));
        _isReconnecting = false;
        _isEvaluatingReconnect = false;
        SetConnectingState(false);
    }
    _isFullSessionRefreshInProgress = false;
    // A refresh that did not get back into the session leaves the popup up, its button ready for another try.
    if (refreshed && IsRetryPopupActive()) {
        DropPopupTasks();
        _popupManager->ClosePopup();
    }
}

Task<> ReconnectHandler::WaitForStableConnection(CancellationToken token) {
    double budget = STABLE_CONNECTION_BUDGET.count();
    double stable = 0;
    while (!token.IsCancellationRequested()) {
        if (_connectionManager->IsConnected() && !_connectionManager->IsReconnecting()) {
            stable += Time::Delta();
            if (stable >= STABLE_CONNECTION_NEEDED.count()) co_return;
        } else {
            stable = 0;
        }
        budget -= Time::Delta();
        if (budget <= 0) {
            Log::Warning("[ReconnectHandler] WaitForStableConnection - timed out after 30s");
            co_return;
        }
        co_await NextFrame();
    }
}

Task<> ReconnectHandler::ReconnectPopupWatchdog(CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        try {
            co_await Delay(WATCHDOG_PERIOD, token);
            if (IsRetryPopupActive() && _connectionManager->IsInSession() && !_isReconnecting &&
                !_isEvaluatingReconnect) {
                Log::Info("[ReconnectHandler] Watchdog - dismissing stale reconnect popup (connected and not "
                          "reconnecting)");
                DropPopupTasks();
                _popupManager->ClosePopup();
                co_await Delay(WATCHDOG_PAUSE, token);
            }
        } catch (const OperationCanceledException&) {
            co_return;
        } catch (const std::exception& error) {
            Log::Warning("[ReconnectHandler] Watchdog error: " + std::string(error.what()));
        }
    }
}

Task<> ReconnectHandler::DisposeAsync() {
    if (_isDisposed) co_return;
    _isDisposed = true;
    if (auto watchdog = std::exchange(_watchdogCancellationSource, std::nullopt)) watchdog->Cancel();
    DropPopupTasks();
    if (!_reconnectCancellationTokenSource) co_return Unsubscribe();

    _reconnectCancellationTokenSource->Cancel();
    if (const std::optional<Task<>> current = _currentEvaluateTask) {
        const CancellationTokenSource giveUp;
        try {
            co_await WhenAny({*current, Delay(DISPOSE_WAIT, giveUp.Token())});
        } catch (const OperationCanceledException&) {
        } catch (const std::exception& error) {
            TavoLogger::LogWarning(LogCategories::Generic,
                                   "Error waiting for EvaluateReconnect to complete: " + std::string(error.what()));
        }
        giveUp.Cancel();
    }
    _reconnectCancellationTokenSource.reset();
    Unsubscribe();
}

void ReconnectHandler::Dispose() {
    if (_isDisposed) return;
    _isDisposed = true;
    if (auto watchdog = std::exchange(_watchdogCancellationSource, std::nullopt)) watchdog->Cancel();
    DropPopupTasks();
    if (auto reconnect = std::exchange(_reconnectCancellationTokenSource, std::nullopt)) reconnect->Cancel();
    Unsubscribe();
}

CancellationTokenSource ReconnectHandler::RenewReconnectSource() {
    if (_reconnectCancellationTokenSource) _reconnectCancellationTokenSource->Cancel();
    ++_reconnectGeneration;
    return _reconnectCancellationTokenSource.emplace();
}

CancellationToken ReconnectHandler::PopupTasksToken() {
    if (!_popupTasksCancellationSource) {
        _popupTasksCancellationSource.emplace();
        // Nothing is shown once the handler is gone: a showing begun then ends at its first look.
        if (_isDisposed) _popupTasksCancellationSource->Cancel();
    }
    return _popupTasksCancellationSource->Token();
}

void ReconnectHandler::DropPopupTasks() {
    if (auto popupTasks = std::exchange(_popupTasksCancellationSource, std::nullopt)) popupTasks->Cancel();
}

bool ReconnectHandler::IsActivePopup(std::string_view name) const {
    if (!_popupManager || !_popupManager->HasActivePopup()) return false;
    const PopupEntry current = _popupManager->CurrentPopUp();
    return current && current->Arguments.PopupName == name;
}

bool ReconnectHandler::IsRetryPopupActive() const {
    return IsActivePopup(RECONNECT_POPUP) || IsActivePopup(UNREACHABLE_POPUP) || IsActivePopup(LOST_POPUP) ||
           IsActivePopup(BUSY_POPUP) || IsActivePopup(STILL_BUSY_POPUP);
}

bool ReconnectHandler::IsHostedHere(const Session& session) const {
    const std::shared_ptr<Builder> myBuilder = _connectionManager->GetMyBuilder();
    return myBuilder && session.IsHost(*myBuilder);
}

bool ReconnectHandler::IsInLobby() const {
    const std::shared_ptr<Session> session = _connectionManager ? _connectionManager->Session() : nullptr;
    return session && session->State == SessionStates::Lobby;
}

bool ReconnectHandler::IsSessionCompleted() const {
    const std::shared_ptr<Session> session = _connectionManager ? _connectionManager->Session() : nullptr;
    return session && session->IsCompleted();
}

void ReconnectHandler::CloseReconnectPopupIfActive() {
    if (IsRetryPopupActive()) _popupManager->ClosePopup();
}

} // namespace QudaPlatform::CoBuilding
