#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform::CoBuilding {

class LauncherAbstraction;

/// One requested launcher screen, with how the change to it animates and what runs along the way.
struct LauncherState {
    enum class Type : int32_t {
        None = 0,
        HostOrJoin = 1,
        PartyCodeInput = 2,
        BuildSelector = 3,
        PreLobby = 4,
        Lobby = 5,
        AvatarEditor = 6,
        PartyCodeConfirmation = 7,
    };
    using ScreenAction = Action<IBaseLauncherScreenControl*>;

    LauncherState() = default;
    LauncherState(Type stateType, bool animateHide = true, bool animateShow = true, ScreenAction onShow = {},
                  ScreenAction onOldStateHide = {}, ScreenAction onOldStateRemove = {})
        : StateType(stateType),
          AnimateHide(animateHide),
          AnimateShow(animateShow),
          OnShow(std::move(onShow)),
          OnOldStateHide(std::move(onOldStateHide)),
          OnOldStateRemove(std::move(onOldStateRemove)) {}

    Type StateType = Type::None;
    bool AnimateHide = true;
    bool AnimateShow = true;
    /// Forward: the new screen comes from the right and the old one leaves to the left; back, the reverse.
    bool ShowFromRight = true;
    /// When the incoming screen has shown.
    ScreenAction OnShow;
    /// When the outgoing screen has been hidden.
    ScreenAction OnOldStateHide;
    /// When this state's screen is removed, just before it is disposed.
    ScreenAction OnOldStateRemove;
};

DESCRIBE_ENUM(LauncherState::Type, None, HostOrJoin, PartyCodeInput, BuildSelector, PreLobby, Lobby, AvatarEditor,
              PartyCodeConfirmation)

/// Keeps exactly one launcher screen: a switch creates the new screen as a child of the launcher, shows it while the
/// old one hides, and disposes the old one once it has gone.
class LauncherStateManager final : public Object {
public:
    LauncherStateManager(ILauncherPresentation* launcherPresentation, LauncherAbstraction* launcherAbstraction,
                         ControlBase* launcherControl)
        : _launcherPresentation(launcherPresentation),
          _launcherAbstraction(launcherAbstraction),
          _launcherControl(launcherControl) {}

    /// Dropped while another switch runs or when the type is current, unless forced. A forced switch cancels the
    /// one it interrupts, whose screens it disposes.
    void SwitchState(LauncherState newState, bool forceSwitchWhenAnotherSwitchInProgress = false);
    /// The old screen goes at once while the new one slides in; `goingBack` slides it from the left.
    void SwitchState(LauncherState::Type newStateType, bool goingBack);

    template <class T>
    T* TryGetCurrentAgentAs() const {
        return dynamic_cast<T*>(_currentAgent.Get());
    }
    /// The current or the target state has that type.
    bool IsInState(LauncherState::Type type) const {
        return _currentState.StateType == type || _targetState.StateType == type;
    }
    bool IsSwitchingState() const { return _isSwitchingState; }
    IBaseLauncherScreenControl* GetCurrentAgent() const { return _currentAgent; }
    const LauncherState& GetCurrentState() const { return _currentState; }
    const LauncherState& GetTargetState() const { return _targetState; }

private:
    Ref<IBaseLauncherScreenControl> GenerateAgent(LauncherState::Type type);
    Ref<IBaseLauncherScreenControl> CreateHostOrJoinAgent();
    Ref<IBaseLauncherScreenControl> CreatePartyCodeInputAgent();
    Ref<IBaseLauncherScreenControl> CreateBuildSelectorAgent();
    Ref<IBaseLauncherScreenControl> CreatePreLobbyAgent();
    Ref<IBaseLauncherScreenControl> CreateLobbyAgent();
    Ref<IBaseLauncherScreenControl> CreateAvatarEditorAgent();
    Ref<IBaseLauncherScreenControl> CreatePartyCodeConfirmationAgent();
    template <class TControl, class TOptions>
    Ref<IBaseLauncherScreenControl> CreateChild(TOptions options, const char* screenName);
    BaseLauncherControlCreateOptions GenerateBaseLauncherControlCreateOptions() const;
    void ShowNewAgent(const Ref<IBaseLauncherScreenControl>& screen, const LauncherState& state, int switchId);
    void HideAndDisposeCurrentAgent(const LauncherState& state, int switchId);
    void CompleteSwitch(int switchId);
    void RemoveAndDisposeCurrentAgent();
    void CancelSwitch();
    void Dispose(IBaseLauncherScreenControl* screen);

    Handle<ILauncherPresentation> _launcherPresentation;
    Handle<LauncherAbstraction> _launcherAbstraction;
    /// Creates the screens as its children.
    Handle<ControlBase> _launcherControl;
    Ref<IBaseLauncherScreenControl> _currentAgent;
    /// The screen of the switch that runs, until it becomes current.
    Ref<IBaseLauncherScreenControl> _incomingAgent;
    LauncherState _currentState;
    LauncherState _targetState;
    bool _isSwitchingState = false;
    /// Completions of a switch that a forced one has cancelled find another number here, and do nothing.
    int _switchId = 0;
};

} // namespace QudaPlatform::CoBuilding
