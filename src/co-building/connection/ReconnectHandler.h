#pragma once

#include <chrono>
#include <optional>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace QudaPlatform {
class ConfigurableButton;
class ILocalizationService;
class IPopupManagerControl;
class Popup;
struct PopupArguments;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IConnectionManager;
class Builder;
class Session;
class IReconnectHistorySync;
enum class ReconnectionState;

/// Keeps a co-building device usable when its link breaks or the app comes back from a long pause: it offers to try
/// again or to leave, brings the device back into its session afterwards, and clears a reconnect popup left standing.
class ReconnectHandler final : public Object, public virtual IDisposable {
public:
    using Clock = Callback<std::chrono::system_clock::time_point()>;

    /// A pause at least this long refreshes the whole session.
    static constexpr std::chrono::minutes SessionRefreshPauseThreshold{5};
    static constexpr auto RECONNECT_POPUP = "ReconnectPopup";
    /// After a try that did not get back: the party cannot be reached, try again or leave.
    static constexpr auto UNREACHABLE_POPUP = "PartyUnreachablePopup";
    /// After the last try: the party cannot be reached, and leaving is the way on.
    static constexpr auto LOST_POPUP = "PartyLostPopup";
    /// In the place of those two after the server has turned the rejoin away for now, as it does while it starts or
    /// has too much to do (503, 429): the device reached it, and was told to wait.
    static constexpr auto BUSY_POPUP = "PartyServerBusyPopup";
    static constexpr auto STILL_BUSY_POPUP = "PartyServerStillBusyPopup";
    static constexpr auto QUIT_POPUP = "QuitSembraPopup";
    /// The builder's tries to get back that may fail before only leaving is offered, and how long they must have
    /// failed for: a server that turns the device away for a while has not lost the party.
    static constexpr int MOST_TRIES = 3;
    static constexpr double LOST_AFTER_SECONDS = 30;

    ReconnectHandler(Handle<IConnectionManager> connectionManager, Handle<IPopupManagerControl> popupManager,
                     Action<> exitBuildExperience)
        : _connectionManager(std::move(connectionManager)),
          _popupManager(std::move(popupManager)),
          _exitBuildExperience(std::move(exitBuildExperience)) {}

    void SetSessionManager(Handle<IReconnectHistorySync> sessionManager) { _sessionManager = sessionManager; }
    /// What the question whether to leave is worded in; without it the question keeps its default words.
    void SetLocalization(Handle<ILocalizationService> localization) { _localization = localization; }
    void SetIsInBuildingExperience(Callback<bool()> isInBuildingExperience) {
        _isInBuildingExperience = std::move(isInBuildingExperience);
    }
    /// An empty clock restores the calendar clock.
    void SetClock(Clock clock);
    /// The next resume follows a leave that the builder asked for, and refreshes nothing.
    void SetIntentionalLeave() { _intentionalLeave = true; }
    /// For "connection-error" and "socket-connection-error" while the launcher is not showing.
    void HandleReconnectErrorEvent(const std::string& errorType);

    /// Stops what runs, waiting up to 5 s of frame time for an evaluation to end. Leaves a popup as it is.
    Task<> DisposeAsync();
    void Dispose() override;

    bool IsReconnecting() const { return _isReconnecting; }
    /// The tries since the device was last in its session that did not get back into it.
    int FailedTries() const { return _failedTries; }
    bool IsPartyOver() const { return _isPartyOver; }
    bool IsFullSessionRefreshInProgress() const { return _isFullSessionRefreshInProgress; }

protected:
    void Construct() override;

private:
    void Subscribe();
    void Unsubscribe();

    void OnApplicationPauseEvent(bool paused);
    void OnSessionMessage(const std::string& type, const std::shared_ptr<Session>& session,
                          const std::shared_ptr<Builder>& builder);
    void OnReconnectEvent(ReconnectionState state);
    void OnJoinRefused(int statusCode);
    void OnPartyOver();
    void HandleReconnectNeeded(bool error, bool spinner);
    void SetConnectingState(bool on);

    Task<> ShowReconnectPopup(std::chrono::milliseconds delay, bool spinner);
    /// The popup that fits the tries so far: the offer to rejoin, then that the party cannot be reached, or, while
    /// the server says that it is busy, that it is.
    const char* RetryPopupName() const;
    PopupArguments RetryPopup(const char* name, bool spinner);
    /// Puts the popup that fits now in the place of the offer to rejoin or its like, when one stands; false when none
    /// does.
    bool FitRetryPopup();
    /// A try that did not get back into the session tells the builder so, and offers to leave.
    void OnTryFailed();
    /// Tells the builder that the party is over, in place of any offer to rejoin, and leads home.
    void ShowPartyOver();
    void OnReconnectPopupSpawned(Popup* popup, bool spinner);
    void HideReconnectPopup();
    void OnReconnectButtonClicked();
    void OnCloseReconnectPopupButtonClicked();
    Task<> ShowQuitPopup();
    void OnQuitPopupClosed();
    void Leave();

    Task<> TryAgain(CancellationTokenSource source);
    Task<> EvaluateReconnect(CancellationTokenSource source);
    /// True when the evaluation was cancelled.
    Task<bool> EvaluateSteps(CancellationToken token, int generation);
    Task<> FullSessionRefresh(CancellationTokenSource source);
    Task<> WaitForStableConnection(CancellationToken token);
    Task<> ReconnectPopupWatchdog(CancellationToken token);

    /// Cancels the running evaluation or refresh and gives the source of the next.
    CancellationTokenSource RenewReconnectSource();
    CancellationToken PopupTasksToken();
    void DropPopupTasks();
    bool IsActivePopup(std::string_view name) const;
    /// The offer to rejoin, or one of those that say that the party cannot be reached.
    bool IsRetryPopupActive() const;
    bool IsInLobby() const;
    /// The model is finished: its celebration and group photo are the device's own, and need nothing of the server.
    bool IsSessionCompleted() const;
    bool IsHostedHere(const Session& session) const;
    void CloseReconnectPopupIfActive();

    Handle<IConnectionManager> _connectionManager;
    Handle<IPopupManagerControl> _popupManager;
    Action<> _exitBuildExperience;
    Handle<IReconnectHistorySync> _sessionManager;
    Handle<ILocalizationService> _localization;
    Callback<bool()> _isInBuildingExperience;
    Clock _utcNow;

    Handle<ConfigurableButton> _tryAgainButton;
    std::optional<CancellationTokenSource> _reconnectCancellationTokenSource;
    std::optional<CancellationTokenSource> _popupTasksCancellationSource;
    std::optional<CancellationTokenSource> _watchdogCancellationSource;
    std::optional<Task<>> _currentEvaluateTask;
    std::optional<std::chrono::system_clock::time_point> _pausedAt;
    /// Counts the reconnect cancel sources, so that an old evaluation does not drop a newer one's.
    int _reconnectGeneration = 0;
    int _failedTries = 0;
    /// Unscaled frame time of the first try that failed since the link was last open.
    double _firstFailedTryAt = 0;
    bool _isReconnecting = false;
    bool _isEvaluatingReconnect = false;
    bool _isFullSessionRefreshInProgress = false;
    bool _intentionalLeave = false;
    bool _isHistorySyncing = false;
    bool _isReconnectPopupPending = false;
    bool _isLeaving = false;
    bool _isPartyOver = false;
    /// The last answer to a join, since the device was last in its session, was that the server is busy.
    bool _isServerBusy = false;
    bool _isDisposed = false;
};

} // namespace QudaPlatform::CoBuilding
