#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "framework/agents/DebugRequest.h"

namespace QudaPlatform {

class IElementOverviewControl;
class StepNavigationPresentation;
class BagVisualizerPresentation;
class IControl;
class Presentation;
using IPresentation = Presentation;

/// The automation surface of a running experience: a test harness hands it a debug-request handler and then asks
/// and commands through it. Nothing inside the library calls it.
class TestingInterface : public Engine::Component {
public:
    using TypeName = std::optional<std::string>;

    static TestingInterface* Instance();

    virtual void SetDebugHandler(IDebugRequestHandler* handler);
    void Log(const std::string& message) { (void)message; }
    void HandleLog(const std::string& logString, const std::string& stackTrace, Engine::LogType type) {
        (void)logString, (void)stackTrace, (void)type;
    }

    // Controls, addressed by class and optionally by their parent's.
    bool IsControlActive(const std::string& controlType, const TypeName& parentControlType = {});
    bool SetControlState(const std::string& controlType, const TypeName& parentControlType, bool enable,
                         bool immediate);
    void SendControlEventArgument(const std::string& controlType, const TypeName& parentControlType,
                                  std::shared_ptr<EventArgument> eventArgument);
    Handle<IControl> GetControlActiveInstance(const std::string& controlType, const TypeName& parentControlType = {});
    static Handle<IControl> GetControlActiveInstance(IDebugRequestHandler* handler, const std::string& controlType,
                                                     const TypeName& parentControlType = {});
    Handle<IPresentation> GetPresentationActiveInstance(const std::string& controlType,
                                                        const TypeName& parentControlType = {});

    // The same with classes named by their full dotted name, optionally followed by ", " and a module.
    bool IsControlActiveString(const std::string& controlTypeString, const std::string& parentControlTypeString = {});
    bool SetControlStateString(const std::string& controlTypeString, const std::string& parentControlTypeString,
                               bool enable, bool immediate);
    void SendControlEventArgumentString(const std::string& controlTypeString,
                                        const std::string& parentControlTypeString,
                                        const std::string& eventArgumentTypeString);

    bool IsEopControlActive();
    bool SetEopControlState(bool enable);
    bool IsStepNavigationControlActive();
    bool SetStepNavigationControlState(bool enable);
    bool IsTopPanelControlTimelineViewControlActive();
    bool SetTopPanelControlTimelineViewControlState(bool enable);
    bool IsTimelineViewActive();
    bool IsLoadingScreenActive();
    void SetUiState(bool show);

    // Popups.
    void ClosePopUp();
    void PrimaryActionPopUp();
    void SecondaryActionPopUp();
    bool HasActivePopup();
    /// Throws without a handler, or when the answer carries no description.
    std::string GetActivePopupDescription();

    // Step, product and path.
    void JumpToStep(const std::string& stepName);
    std::string GetCurrentStepInfoName();
    std::string GetCurrentStepInfoId();
    int GetCurrentStepIndex();
    bool IsLastSubBuildStep();
    std::string GetCurrentSkuName();
    std::string GetCurrentSubModelName();
    std::string GetCurrentSubModelVXID();
    std::string GetCurrentPathName();
    /// False while a transition between steps plays, in either mode.
    bool IsStepTransitionFinished();
    std::string GetBuildVersion();

    // Parts panel, step navigation and bag view; after their screen closes they answer from their last state.
    IElementOverviewControl* GetEopWidgetController();
    bool IsEopOpen();
    bool IsEopHidden();
    bool IsEopTransition();
    int GetElementOverviewState();
    StepNavigationPresentation* GetStepNavigationPresentation();
    bool IsStepNavigationShowing();
    BagVisualizerPresentation* GetBagVisualizerPresentation();
    bool IsShowingBag();

    void ExitTimelineView();
    void ExitQudaManager();

    // Scene objects.
    bool IsInTesterScene();
    bool HasActiveConfetti();
    void ToggleDebugButton(bool enable);
    void SetForcedOutlineIntensity(float value);
    void ToggleOutline(bool show);
    void SetBackgroundForcedColor(const std::string& cameraOverlayColorString);

    // Settings and debug switches.
    void SetElementOverviewPreferredState(int brickPreviewStatus);
    void ToggleEopBagAnimation(bool enable);
    void ToggleBags(bool enable);
    void SetDisableOdr(bool disable);
    bool IsOdrActive();
    void ToggleSkipConfetti(bool skip);
    void ToggleSkipTransitions(bool skip);

    // Profiling and device facts.
    bool StartGranularProfiling();
    bool ClearCurrentGranularProfilingData();
    const std::string& GetCurrentGranularProfilingSlice() const { return _currentGranularProfileSlice; }
    bool EndGranularProfiling();
    int GetAverageFPS() const;
    std::int64_t GetTotalMemory() const;
    std::int64_t GetAllocatedMemory() const;
    std::int64_t GetGfxMemory() const;
    std::string GetDeviceInfo() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Null without a handler.
    DebugAnswer Send(const DebugRequest& request) const;

private:
    /// A view or control found once, and what it last said, for when its screen has gone.
    template <class T, class State>
    struct Remembered {
        Handle<T> Object;
        State Last{};
    };
    struct EopState {
        int State = 1;
        bool InTransition = false;
        bool Known = false;
    };

    bool RefreshEop();
    bool RefreshStepNavigation();
    bool RefreshBagVisualizer();

    Handle<IDebugRequestHandler> _debugRequesterHandler;
    std::int64_t _framesSinceStart = 0;
    bool _isGranularProfiling = false;
    std::string _currentGranularProfileSlice;
    Remembered<IElementOverviewControl, EopState> _elementOverviewController;
    Remembered<BagVisualizerPresentation, std::optional<bool>> _bagVisualizerPresentation;
    Remembered<StepNavigationPresentation, std::optional<bool>> _stepNavigationPresentation;
};

} // namespace QudaPlatform
