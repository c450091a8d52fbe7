/*
 * Swaps one launcher screen for another while at most one switch is under way. A switch notes its
 * target state and takes a fresh number, creates the incoming screen, starts hiding the old one
 * and then starts showing the new one. The switch counts as done when the old screen has gone, and
 * CompleteSwitch then makes the target state and incoming screen current; the new screen may still
 * be sliding in at that moment. Deferred callbacks carry the number of their switch and compare it
 * with _switchId, so those of a cancelled switch fall silent.
 */
#include "co-building/launcher/LauncherStateManager.h"

#include "co-building/launcher/LauncherAbstraction.h"
#include "co-building/launcher/avatar-editor/IAvatarEditorControl.h"
#include "co-building/launcher/build-selector/IBuildSelectorControl.h"
#include "co-building/launcher/host-or-join/IHostOrJoinControl.h"
#include "co-building/launcher/lobby/ILobbyControl.h"
#include "co-building/launcher/party-code/IPartyCodeConfirmationControl.h"
#include "co-building/launcher/party-code/IPartyCodeInputControl.h"
#include "co-building/launcher/pre-lobby/IPreLobbyControl.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "engine/core/Exception.h"
#include "engine/text/Format.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform::CoBuilding {

// A call with a bare type and `true` lands here and means going back, not force, because the exact
// match beats the implicit conversion to LauncherState.
void LauncherStateManager::SwitchState(LauncherState::Type newStateType, bool goingBack) {
    LauncherState state(newStateType, false, true);
    state.ShowFromRight = !goingBack;
    SwitchState(std::move(state), false);
}

void LauncherStateManager::SwitchState(LauncherState newState, bool force) {
    // Unforced, a request for the type already shown is dropped; forced, it builds that screen
    // anew. As the state starts as None, an unforced switch to None does nothing at first.
    if (!force && (_isSwitchingState || _currentState.StateType == newState.StateType)) return;
    if (_isSwitchingState) CancelSwitch();
    // Has to be set before the old screen is hidden, because CompleteSwitch copies it and may run
    // within that call.
    _targetState = newState;
    _isSwitchingState = true;
    // If switch 4 is still hiding its old screen when a forced one takes number 5, the callback of
    // 4 compares 4 with 5 and returns.
    const int switchId = ++_switchId;
    const Ref<IBaseLauncherScreenControl> screen = GenerateAgent(newState.StateType);
    _incomingAgent = screen;
    // Without an old screen this completes the switch at once and empties _incomingAgent, which is
    // why the local `screen` is what gets shown next.
    HideAndDisposeCurrentAgent(newState, switchId);
    ShowNewAgent(screen, newState, switchId);
}

// Leaves _currentAgent alone: the forced switch that calls this goes on to hide and remove that
// screen itself.
void LauncherStateManager::CancelSwitch() {
    // The interrupted switch's new screen never became current; nothing else would dispose it.
    if (const Ref<IBaseLauncherScreenControl> incoming = std::exchange(_incomingAgent, nullptr)) Dispose(incoming);
    _isSwitchingState = false;
}

// Both callers hold the screen in a local Ref during this call, having already emptied the field
// that held it.
void LauncherStateManager::Dispose(IBaseLauncherScreenControl* screen) {
    if (ControlBase* launcher = _launcherControl) launcher->RemoveChild(screen);
    screen->Dispose();
}

Ref<IBaseLauncherScreenControl> LauncherStateManager::GenerateAgent(LauncherState::Type type) {
    using enum LauncherState::Type;
    switch (type) {
    // A null screen is a valid result: the switch then just removes the old screen, shows nothing
    // and clears the sheet's content.
    case None: return nullptr;
    case HostOrJoin: return CreateHostOrJoinAgent();
    case PartyCodeInput: return CreatePartyCodeInputAgent();
    case BuildSelector: return CreateBuildSelectorAgent();
    case PreLobby: return CreatePreLobbyAgent();
    case Lobby: return CreateLobbyAgent();
    case AvatarEditor: return CreateAvatarEditorAgent();
    case PartyCodeConfirmation: return CreatePartyCodeConfirmationAgent();
    }
    // The named types, 0 to 7, have all returned above, so this is reached by a value outside the
    // enumeration, such as a cast 8.
    throw ArgumentException(Format("Unsupported state type: {0} (Parameter 'stateType')", static_cast<int>(type)));
}

Ref<IBaseLauncherScreenControl> LauncherStateManager::CreateHostOrJoinAgent() {
    HostOrJoinControlCreateOptions options{GenerateBaseLauncherControlCreateOptions()};
    options.Sku = _launcherAbstraction->Sku();
    return CreateChild<IHostOrJoinControl>(std::move(options), VarnelScreens::LauncherHostOrJoin);
}

Ref<IBaseLauncherScreenControl> LauncherStateManager::CreatePartyCodeInputAgent() {
    return CreateChild<IPartyCodeInputControl>(
        PartyCodeInputControlCreateOptions{GenerateBaseLauncherControlCreateOptions()},
        VarnelScreens::LauncherPartyCodeInput);
}

Ref<IBaseLauncherScreenControl> LauncherStateManager::CreateBuildSelectorAgent() {
    BuildSelectorControlCreateOptions options{GenerateBaseLauncherControlCreateOptions()};
    // Without a loader the list of sub-models keeps its default, while the supported ones are
    // still filled in below.
    if (IVarnelSkuDataLoader* loader = _launcherAbstraction->SkuLoader())
        options.SubModels = loader->GetAllSubModelData();
    options.SupportedSubModels = _launcherAbstraction->GetSupportedSubModels();
    return CreateChild<IBuildSelectorControl>(std::move(options), VarnelScreens::LauncherBuildSelector);
}

Ref<IBaseLauncherScreenControl> LauncherStateManager::CreatePreLobbyAgent() {
    return CreateChild<IPreLobbyControl>(PreLobbyControlCreateOptions{GenerateBaseLauncherControlCreateOptions()},
                                         VarnelScreens::LauncherPreLobby);
}

Ref<IBaseLauncherScreenControl> LauncherStateManager::CreateLobbyAgent() {
    LobbyControlCreateOptions options{GenerateBaseLauncherControlCreateOptions()};
    options.Sku = _launcherAbstraction->Sku();
    return CreateChild<ILobbyControl>(std::move(options), VarnelScreens::LauncherLobby);
}

Ref<IBaseLauncherScreenControl> LauncherStateManager::CreateAvatarEditorAgent() {
    return CreateChild<IAvatarEditorControl>(
        AvatarEditorControlCreateOptions{GenerateBaseLauncherControlCreateOptions()},
        VarnelScreens::LauncherAvatarEditor);
}

Ref<IBaseLauncherScreenControl> LauncherStateManager::CreatePartyCodeConfirmationAgent() {
    return CreateChild<IPartyCodeConfirmationControl>(
        PartyCodeConfirmationCreateOptions{GenerateBaseLauncherControlCreateOptions()},
        VarnelScreens::LauncherPartyCodeConfirmation);
}

// All seven screens are created through here, so the tracking service hears of a screen as it is
// created, before it shows.
template <class TControl, class TOptions>
Ref<IBaseLauncherScreenControl> LauncherStateManager::CreateChild(TOptions options, const char* screenName) {
    if (ITrackingService* tracking = _launcherAbstraction->TrackingService) tracking->UpdateScreen(screenName);
    ILauncherPresentation* view = _launcherPresentation;
    const SortOrderArgument sortOrder{dynamic_cast<IUIPresentationSortOrder*>(view),
                                      SortOrderArgument::InsertType::NoOverride};
    return _launcherControl->CreateChild<TControl>(std::move(options), sortOrder, view->GetElementsTransform());
}

// A service added here reaches all seven screens; what a single screen needs is set by its own
// Create method on top of this.
BaseLauncherControlCreateOptions LauncherStateManager::GenerateBaseLauncherControlCreateOptions() const {
    BaseLauncherControlCreateOptions options;
    options.FranchiseManager = _launcherAbstraction->FranchiseManager;
    options.ConnectionManager = _launcherAbstraction->ConnectionManager;
    options.LocalServerController = _launcherAbstraction->LocalServerController;
    options.SettingsController = _launcherAbstraction->SettingsController;
    options.SkuLoader = _launcherAbstraction->SkuLoader();
    options.TrackingService = _launcherAbstraction->TrackingService;
    options.LauncherBackgroundPresentation = _launcherPresentation;
    return options;
}

void LauncherStateManager::ShowNewAgent(const Ref<IBaseLauncherScreenControl>& screen, const LauncherState& state,
                                        int switchId) {
    // The number can differ when the old state's hook, called while hiding, has itself forced
    // another switch.
    if (!screen || switchId != _switchId) return;
    const LauncherState::ScreenAction onShow = state.OnShow;
    if (!state.AnimateShow) {
        screen->ShowImmediate({});
        if (onShow) onShow(screen);
        return;
    }
    // The direction has to be set before Show starts the animation.
    screen->InitShowSequence(state.ShowFromRight);
    // The callback outlives `state`, so it owns a copy of the hook, and it tests its handle in
    // case the screen has gone meanwhile.
    screen->Show(Bind(this, [screen = Handle<IBaseLauncherScreenControl>(screen), onShow] {
        if (onShow && screen) onShow(screen);
    }));
}

void LauncherStateManager::HideAndDisposeCurrentAgent(const LauncherState& state, int switchId) {
    const LauncherState::ScreenAction onOldStateHide = state.OnOldStateHide;
    const Ref<IBaseLauncherScreenControl> old = _currentAgent;
    if (!old) {
        // With nothing to hide the hook still runs, so it must accept null.
        if (onOldStateHide) onOldStateHide(nullptr);
        return CompleteSwitch(switchId);
    }
    // How the old screen leaves is decided by the state being switched to, not by the one that it
    // belongs to.
    if (state.AnimateHide) {
        old->InitHideSequence(state.ShowFromRight);
        old->Hide(Bind(this, [this, switchId, onOldStateHide, old = Handle<IBaseLauncherScreenControl>(old)] {
            // A forced switch has taken over, and has disposed this screen itself.
            if (switchId != _switchId) return;
            if (onOldStateHide) onOldStateHide(old);
            // Removal has to precede completion, which overwrites both _currentAgent and the
            // _currentState whose removal hook is still needed.
            RemoveAndDisposeCurrentAgent();
            CompleteSwitch(switchId);
        }));
        return;
    }
    old->HideImmediate(Bind(this, [this, switchId] {
        RemoveAndDisposeCurrentAgent();
        CompleteSwitch(switchId);
    }));
    if (onOldStateHide) onOldStateHide(old);
}

void LauncherStateManager::RemoveAndDisposeCurrentAgent() {
    // Emptying the field first means that a hook which leads back here finds nothing to dispose a
    // second time.
    const Ref<IBaseLauncherScreenControl> screen = std::exchange(_currentAgent, nullptr);
    if (!screen) return;
    if (_currentState.OnOldStateRemove) _currentState.OnOldStateRemove(screen);
    Dispose(screen);
}

void LauncherStateManager::CompleteSwitch(int switchId) {
    if (switchId != _switchId) return;
    _currentState = _targetState;
    _currentAgent = std::exchange(_incomingAgent, nullptr);
    if (ILauncherPresentation* view = _launcherPresentation)
        view->SetSheetContent(_currentAgent ? _currentAgent->GetSheetContent() : nullptr);
    // Cleared last, so an unforced switch requested while the sheet takes its content is still
    // dropped.
    _isSwitchingState = false;
}

} // namespace QudaPlatform::CoBuilding
