/*
 * Steers the screen towards the orientations allowed for a phone or a tablet. Changes of the
 * lists, of the active flag, of the lock or of the resolution lead to `Refresh`, which starts at
 * most one `RefreshAsync` at a time. That coroutine either fixes a single orientation or moves to
 * an allowed one and hands over to auto-rotation, asking through the handler with a limited number
 * of retries.
 */
#include "ui-kit/display/OrientationManager.h"

#include "engine/async/Wait.h"
#include "engine/core/Collections.h"
#include "engine/core/ScopeExit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/InterfaceEvents.h"

namespace QudaPlatform {
namespace {

using enum ScreenOrientation;

constexpr int MAX_REQUESTS = 2;
constexpr auto TURNING_TIME = 250ms;

// The same shape turned by half a circle, so that a screen in `LandscapeRight` can go to
// `LandscapeLeft` and stay wide. Other values have no sibling.
std::optional<ScreenOrientation> SiblingOf(ScreenOrientation orientation) {
    switch (orientation) {
    case Portrait: return PortraitUpsideDown;
    case PortraitUpsideDown: return Portrait;
    case LandscapeLeft: return LandscapeRight;
    case LandscapeRight: return LandscapeLeft;
    default: return std::nullopt;
    }
}

} // namespace

// The fallback reads the member, since the parameter has been moved from by then. This needs
// `_phoneOrientations` to stay declared before `_tabletOrientations`.
OrientationManager::OrientationManager(Orientations phoneOrientations, std::optional<Orientations> tabletOrientations)
    : _phoneOrientations(std::move(phoneOrientations)),
      _tabletOrientations(tabletOrientations.value_or(_phoneOrientations)) {}

void OrientationManager::Construct() {
    // Must come before `Refresh`, which asks the handler for its lock.
    _orientationHandler = DisplayUtility::GetOrientationHandler();
    InterfaceEvents::ResolutionChanged += Bind(this, &OrientationManager::Refresh);
    InterfaceEvents::OrientationChanged += Bind(this, &OrientationManager::OnOrientationChanged);
    Refresh();
}

void OrientationManager::Dispose() { InterfaceEvents::Unfollow(this); }

void OrientationManager::SetPhoneOrientations(Orientations orientations) {
    _phoneOrientations = std::move(orientations);
    Refresh();
}

void OrientationManager::SetTabletOrientations(Orientations orientations) {
    _tabletOrientations = std::move(orientations);
    Refresh();
}

const OrientationManager::Orientations& OrientationManager::GetActiveOrientations() const {
    return DisplayUtility::IsTablet() ? _tabletOrientations : _phoneOrientations;
}

void OrientationManager::SetActive(bool active) {
    // Turning it off doesn't stop a refresh that is already running; it only keeps new ones from
    // starting.
    _isActive = active;
    Refresh();
}

void OrientationManager::LockOrientation() {
    // A second lock leaves the first one's pinned orientation alone.
    if (!_orientationHandler->GetIsLocked()) _orientationHandler->LockOrientation();
}

void OrientationManager::UnlockOrientation() {
    if (!_orientationHandler->GetIsLocked()) return;
    _orientationHandler->UnlockOrientation();
    Refresh();
}

void OrientationManager::Refresh() {
    if (_isActive && !_isRefreshing && !_orientationHandler->GetIsLocked()) RefreshAsync().Forget();
}

Task<> OrientationManager::WaitForRefreshed() {
    while (_isRefreshing) co_await NextFrame();
}

Task<> OrientationManager::RefreshAsync() {
    _isRefreshing = true;
    // Clears the flag on every way out, the early returns included; otherwise `WaitForRefreshed`
    // would never end.
    const ScopeExit finish([this] { _isRefreshing = false; });
    // A copy, because a setter may replace the list while this coroutine is suspended.
    const Orientations allowed = GetActiveOrientations();
    if (allowed.empty()) co_return Log::Error("No orientations given to manager, aborting");
    if (allowed.size() == 1) co_return co_await SetOrientationWithRetry(allowed.front());

    const ScreenOrientation current = _orientationHandler->GetCurrentOrientation();
    if (!Contains(allowed, current)) {
        const auto sibling = SiblingOf(current);
        if (Contains(allowed, sibling)) co_return co_await SetOrientationWithRetry(*sibling);
        co_await SetOrientationWithRetry(allowed.front());
    }
    // The permitted directions are sent before auto-rotation is asked for, so that it has them to
    // choose from.
    _orientationHandler
        ->SetAutoRotationModes(Contains(allowed, Portrait), Contains(allowed, PortraitUpsideDown),
                               Contains(allowed, LandscapeLeft), Contains(allowed, LandscapeRight))
        .Forget();
    co_await SetOrientationWithRetry(AutoRotation);
}

Task<> OrientationManager::SetOrientationWithRetry(ScreenOrientation orientation) {
    // Sends nothing if the orientation is right already. Otherwise it asks at most twice, with 250
    // ms after each request, and then returns whatever the outcome.
    for (int sent = 0; sent < MAX_REQUESTS && _orientationHandler->GetCurrentOrientation() != orientation; ++sent) {
        co_await _orientationHandler->SetOrientation(orientation);
        co_await Delay(TURNING_TIME);
    }
}

} // namespace QudaPlatform
