/*
 * Runs a manual reconnect test as one coroutine that nobody awaits: disconnect, show a popup, wait
 * for its button, reconnect, then leave time to look at the result. The popup's callbacks and the
 * coroutine meet in _reconnectPressed, and both carry the number of the run they belong to, so
 * that leftovers of an earlier run change nothing. StartTest cancels the earlier run's token
 * before it hands out a new one, and Dispose cancels whatever still waits.
 */
#include "tools/debug-panels/DebugReconnectTestHelper.h"

#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"

namespace QudaPlatform::CoBuilding {

DebugReconnectTestHelper::DebugReconnectTestHelper(Handle<IPopupManagerControl> popupManager,
                                                   Handle<IConnectionManager> connectionManager)
    : _popupManager(std::move(popupManager)), _connectionManager(std::move(connectionManager)) {
    // The checks read the fields because the parameters have already been moved from.
    if (!_popupManager) throw ArgumentNullException("popupManager");
    if (!_connectionManager) throw ArgumentNullException("connectionManager");
}

void DebugReconnectTestHelper::StartTest() {
    if (_isTestInProgress) return Log::Warning("[DebugReconnectTest] Test already in progress");
    _isTestInProgress = true;
    // The new run is current before the old one hears its cancellation, so that the old one leaves the flag be.
    const int run = ++_currentRun;
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource.emplace();
    RunTestSequence(run, _cancellationTokenSource->Token()).Forget();
}

// Say the popup of run 1 was closed and run 2 has started: when the cancelled run 1 gets here, 1
// differs from 2 and the flag of run 2 stays set.
void DebugReconnectTestHelper::EndRun(int run) {
    if (run == _currentRun) _isTestInProgress = false;
}

Task<> DebugReconnectTestHelper::RunTestSequence(int run, CancellationToken token) {
    try {
        Log::Info("[DebugReconnectTest] Initiating real WebSocket disconnect...");
        _connectionManager->DoDisconnect();
        co_await Delay(std::chrono::milliseconds(DisconnectionDelayMs), token);

        Log::Info("[DebugReconnectTest] Showing test popup - press button to reconnect");
        // Cleared before the popup exists, or a press left over from an earlier run would let the
        // wait below end at once.
        _reconnectPressed = false;
        PopupArguments popup{
            .PopupName = "DebugPopup",
            .CustomPopupData =
                CustomPopupData{
                    .Title = "DEBUG: Reconnect Test",
                    .Description =
                        "You have been disconnected.\n\nThis is a test to verify timeline synchronization after "
                        "reconnection.\n\nPress 'Reconnect' when ready to test the automatic sync.",
                    .PrimaryText = "Reconnect Now",
                    .SecondaryText = "",
                },
        };
        popup.CloseOnPrimaryButtonClicked = true;
        popup.OnPrimaryButtonClicked = Bind(this, [this, run] {
            if (run != _currentRun) return;
            _reconnectPressed = true;
            Log::Info("[DebugReconnectTest] User pressed reconnect button");
        });
        popup.OnClose = Bind(this, [this, run] {
            // A press also closes the popup, so a close that follows a recorded press is no
            // cancellation.
            if (run != _currentRun || _reconnectPressed) return;
            Log::Info("[DebugReconnectTest] Popup closed without reconnecting - test cancelled");
            // This frees the flag for another StartTest, while the coroutine itself goes on
            // waiting below until StartTest or Dispose cancels its token.
            EndRun(run);
        });
        _popupManager->ShowPopup(std::move(popup));

        co_await WaitUntil(Bind(this, [this] { return _reconnectPressed; }), token);
        co_await Delay(std::chrono::milliseconds(PreReconnectDelayMs), token);

        Log::Info("[DebugReconnectTest] Initiating real WebSocket reconnection...");
        _connectionManager->TryReconnect();
        co_await Delay(std::chrono::milliseconds(PostReconnectDelayMs), token);

        Log::Info("[DebugReconnectTest] Test sequence complete. Check timeline synchronization.");
    } catch (const OperationCanceledException&) {
        Log::Info("[DebugReconnectTest] Test sequence cancelled");
    } catch (const std::exception& failure) {
        Log::Error(std::string("[DebugReconnectTest] Error during test sequence: ") + failure.what());
    }
    // Reached after success, cancellation and a logged failure alike.
    EndRun(run);
}

void DebugReconnectTestHelper::Dispose() {
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
    _isTestInProgress = false;
}

} // namespace QudaPlatform::CoBuilding
