#pragma once

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "ui-kit/display/OrientationHandler.h"

namespace QudaPlatform {

/// Keeps the screen in one of the orientations that the running experience allows on this kind of device.
class OrientationManager final : public Object, public virtual IDisposable {
public:
    /// In order of preference.
    using Orientations = std::vector<ScreenOrientation>;

    /// Without a set of their own, tablets use the phones'. The first refresh starts at once.
    explicit OrientationManager(Orientations phoneOrientations,
                                std::optional<Orientations> tabletOrientations = std::nullopt);

    Event<ScreenOrientation> OrientationChanged;

    void SetPhoneOrientations(Orientations orientations);
    void SetTabletOrientations(Orientations orientations);
    const Orientations& GetActiveOrientations() const;
    void SetActive(bool active);
    void LockOrientation();
    void UnlockOrientation();

    /// Dropped while the manager is inactive, locked or already refreshing.
    void Refresh();
    bool IsRefreshing() const { return _isRefreshing; }
    Task<> WaitForRefreshed();

    void Dispose() override;

protected:
    void Construct() override;

private:
    Task<> RefreshAsync();
    Task<> SetOrientationWithRetry(ScreenOrientation orientation);
    void OnOrientationChanged(ScreenOrientation orientation) { OrientationChanged(orientation); }

    Orientations _phoneOrientations;
    Orientations _tabletOrientations;
    bool _isActive = true;
    bool _isRefreshing = false;
    Ref<IOrientationHandler> _orientationHandler;
};

using IOrientationManager = OrientationManager;

} // namespace QudaPlatform
