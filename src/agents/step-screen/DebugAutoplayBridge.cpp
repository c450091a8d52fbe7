/*
 * Lets a debug console play, pause and change the speed of an automatic run through the steps. The
 * console's delegates drive a state machine, a ticker component feeds it frame time, and its
 * advance event calls the step function of the open screen. The screen reports back when a
 * transition completes, which lets a waiting machine go on. Machine, screen and ticker are shared
 * at file scope, so one screen at a time can be served.
 */
#include "agents/step-screen/DebugAutoplayBridge.h"

#include "engine/async/Time.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "visualizer/navigation/AutoplayStateMachine.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace QudaPlatform {
namespace {

// Built on first use, so a console with static lifetime can register whatever the order of static
// initialization. The map does not own its consoles; their destructor takes the entry out.
OrderedMap<std::string, DebugConsoleOptions*>& Consoles() {
    static OrderedMap<std::string, DebugConsoleOptions*> consoles;
    return consoles;
}

/// Feeds the frame time to a state machine for as long as it exists.
class DebugAutoplayTicker final : public Component {
public:
    Handle<IAutoplayStateMachine> StateMachine;

private:
    void OnUpdate() override {
        if (StateMachine) StateMachine->Tick(Time::Delta());
    }
};

struct OpenScreen {
    Handle<ITimelinePlayer> Player;
    Handle<IStepNavigationControl> StepNavigation;
    Action<> AdvanceStep;
    Callback<bool()> IsAtEndOfTimeline;
};

Ref<AutoplayStateMachine> stateMachine;
OpenScreen screen;
Handle<SceneObject> tickerObject;

// The handle guards against a second ticker, which would feed the machine each frame's time twice:
// 32 ms for a frame of 16.
void EnsureTickerRunning() {
    if (tickerObject) return;
    tickerObject = SceneObject::Create("[DebugAutoplayTicker]");
    tickerObject->AddComponent<DebugAutoplayTicker>()->StateMachine = stateMachine;
}

void DestroyTicker() {
    // The handle is cleared before Destroy runs, so a repeated call finds nothing to destroy.
    if (SceneObject* ticker = std::exchange(tickerObject, nullptr)) ticker->Destroy();
}

void HandleAdvance() {
    if (!screen.AdvanceStep) return;
    // At the end the machine is stopped instead of asking the screen for a step that does not
    // exist.
    screen.IsAtEndOfTimeline() ? stateMachine->Stop() : screen.AdvanceStep();
}

void HandleEndOfTimeline() {
    stateMachine->ForceReady();
    DestroyTicker();
}

// The position is taken from the slider and not counted here, so steps that the user makes by hand
// are included. Without a navigation the machine keeps its former numbers.
void SyncStepIndex() {
    if (!screen.StepNavigation) return;
    stateMachine->SetStepIndex(screen.StepNavigation->GetCurrentSliderIndex());
    stateMachine->SetMaxStepIndex(screen.StepNavigation->GetMaxSliderIndex());
}

void EnsureInitialized() {
    // Subscribes once per machine; a second subscription would advance two steps at a time.
    if (stateMachine) return;
    stateMachine = Make<AutoplayStateMachine>();
    stateMachine->OnAdvance += HandleAdvance;
    stateMachine->OnEndOfTimeline += HandleEndOfTimeline;
}

} // namespace

DebugConsoleOptions::DebugConsoleOptions(std::string name) : Name(std::move(name)) { Consoles()[Name] = this; }

DebugConsoleOptions::~DebugConsoleOptions() { Consoles().erase(Name); }

DebugConsoleOptions* DebugConsoleOptions::Find(const std::string& name) { return ValueOr(Consoles(), name); }

void DebugAutoplayBridge::ResetStaticState() {
    stateMachine = nullptr;
    screen = {.AdvanceStep = screen.AdvanceStep};
    tickerObject = nullptr;
}

void DebugAutoplayBridge::Initialize() {
    EnsureInitialized();
    DebugConsoleOptions* console = DebugConsoleOptions::Find(CONSOLE_OPTIONS_NAME);
    // Without a console the machine still exists, but nothing is wired to play or pause it.
    if (!console) return Log::Warning(Format("[DebugAutoplay] {0} type not found", CONSOLE_OPTIONS_NAME));
    console->OnPlayPause = HandlePlayPause;
    console->OnCycleSpeed = HandleCycleSpeed;
    Log::Info("[DebugAutoplay] Delegates wired successfully");
}

void DebugAutoplayBridge::NotifyTimelineOpened(ITimelinePlayer* timelinePlayer, IStepNavigationControl* stepNavigation,
                                               Action<> advanceStep, Callback<bool()> isAtEndOfTimeline) {
    EnsureInitialized();
    screen = {timelinePlayer, stepNavigation, std::move(advanceStep), std::move(isAtEndOfTimeline)};
    // Without a navigation both the current and the last index start at 0.
    stateMachine->Configure(ExploreModeConfiguration(), stepNavigation ? stepNavigation->GetCurrentSliderIndex() : 0,
                            stepNavigation ? stepNavigation->GetMaxSliderIndex() : 0);
}

void DebugAutoplayBridge::NotifyTimelineClosed() {
    screen = {};
    DestroyTicker();
    // The next screen starts with a new machine, so that nothing here outlives an experience.
    stateMachine = nullptr;
}

void DebugAutoplayBridge::NotifyTransitionCompleted() {
    if (!stateMachine) return;
    SyncStepIndex();
    // Transitions also complete after manual steps, so only a waiting machine is told; the index
    // is synced in any state.
    if (stateMachine->State() == AutoplayState::WaitingForTransition) stateMachine->OnTransitionComplete();
}

void DebugAutoplayBridge::HandlePlayPause() {
    Log::Info(Format("[DebugAutoplay] HandlePlayPause called. TimelinePlayer={0}, StateMachine={1}, State={2}",
                     screen.Player.IsAlive(), stateMachine.IsAlive(),
                     stateMachine ? EnumName(stateMachine->State()) : ""));
    if (!screen.Player || !stateMachine) return;

    switch (stateMachine->State()) {
    case AutoplayState::Idle:
    case AutoplayState::Paused:
        // The user may have moved on while the machine was idle or paused, so the index is
        // refreshed before it plays.
        SyncStepIndex();
        stateMachine->Play();
        return EnsureTickerRunning();
    case AutoplayState::Playing:
    // Waiting for a transition counts as playing, so the button pauses here too, and the ticker
    // goes until the next play.
    case AutoplayState::WaitingForTransition: stateMachine->Pause(); return DestroyTicker();
    case AutoplayState::Stopped: return;
    }
}

void DebugAutoplayBridge::HandleCycleSpeed() {
    if (stateMachine) stateMachine->CycleSpeed();
}

} // namespace QudaPlatform
