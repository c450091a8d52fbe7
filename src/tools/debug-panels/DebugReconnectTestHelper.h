#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"

namespace QudaPlatform {
class IPopupManagerControl;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IConnectionManager;

/// Drops the real link, waits behind a popup until the developer asks, and then reconnects, so that the timeline's
/// catching up can be watched. One test runs at a time.
class DebugReconnectTestHelper final : public Object, public virtual IDisposable {
public:
    static constexpr int DisconnectionDelayMs = 500;
    static constexpr int PreReconnectDelayMs = 300;
    static constexpr int PostReconnectDelayMs = 1000;

    /// Throws `ArgumentNullException` for either service missing.
    DebugReconnectTestHelper(Handle<IPopupManagerControl> popupManager, Handle<IConnectionManager> connectionManager);

    void StartTest();
    bool IsTestInProgress() const { return _isTestInProgress; }
    void Dispose() override;

private:
    Task<> RunTestSequence(int run, CancellationToken token);
    /// Only the run that started last may end the test; an older one that is cancelled or closed leaves it be.
    void EndRun(int run);

    Handle<IPopupManagerControl> _popupManager;
    Handle<IConnectionManager> _connectionManager;
    std::optional<CancellationTokenSource> _cancellationTokenSource;
    bool _isTestInProgress = false;
    int _currentRun = 0;
    bool _reconnectPressed = false;
};

} // namespace QudaPlatform::CoBuilding
