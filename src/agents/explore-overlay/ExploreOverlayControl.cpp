/*
 * Turns taps and drags on the overlay into commands for the autoplay and into slider events for
 * the step screen. Configure has to come first, as the tap and drag handlers use the state machine
 * without checking it for null. TransitionTo keeps the state, the autoplay and the icon in step,
 * while the visibility of the controls is a flag of its own. Hiding clears the view's events, so
 * input counts again only after another Configure.
 */
#include "agents/explore-overlay/ExploreOverlayPresentation.h"
#include "agents/explore-overlay/IExploreOverlayControl.h"
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace QudaPlatform {
namespace {

constexpr float FadeDuration = 0.3f;

// Ended is kept apart from Paused because a tap then restarts the build, both on the button and on
// the screen.
enum class ExploreOverlayState { Playing, Paused, Ended };
using enum ExploreOverlayState;

struct ExploreOverlayAbstraction final : Abstraction {
    explicit ExploreOverlayAbstraction(ITrackingService* trackingService) : TrackingService(trackingService) {}

    const Ref<ITrackingService> TrackingService;
};

/// Works the autoplay as the user asks; changing the steps is left to the step screen.
class ExploreOverlayControl final : public Control<ExploreOverlayPresentation, ExploreOverlayAbstraction>,
                                    public virtual IExploreOverlayControl {
public:
    using Control::Control;

    void Configure(IAutoplayStateMachine* autoplayStateMachine, const ExploreModeConfiguration& configuration,
                   int currentStep, int maxStep) override {
        _autoplayStateMachine = autoplayStateMachine;
        _configuration = configuration;
        _maxStep = maxStep;
        Presentation->SetSpeedLabel(SpeedLabel());
        SetStepIndex(currentStep);
        Subscribe();
        TransitionTo(Paused);
        SetOverlayVisible(true);
        Track({.Label = "ExploreMode_Enter"});
    }

    void SetStepIndex(int index) override {
        // With a last index of 12, index 3 fills 0.25 of the bar. A last index below 1 gives 0 and
        // avoids dividing by zero.
        Presentation->SetProgress(_maxStep < 1 ? 0 : static_cast<float>(index) / static_cast<float>(_maxStep));
    }

    void OnTransitionComplete() override {
        if (_autoplayStateMachine) _autoplayStateMachine->OnTransitionComplete();
    }

    void OnEndOfTimeline() override { TransitionTo(Ended); }

    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }
    void ShowImmediate(Action<> onComplete) override { Show(std::move(onComplete)); }

    void Hide(Action<> onComplete) override {
        Track({.Label = "ExploreMode_Exit"});
        HideImmediate(std::move(onComplete));
    }

    void HideImmediate(Action<> onComplete) override {
        Unsubscribe();
        Presentation->Hide(std::move(onComplete));
    }

private:
    using Self = ExploreOverlayControl;

    void Subscribe() {
        // Clearing first keeps a second Configure from binding each handler twice, which would
        // make one tap play and pause at once.
        Unsubscribe();
        Presentation->PlayPauseTapped += Bind(this, &Self::OnPlayPauseTapped);
        Presentation->SpeedButtonTapped += Bind(this, &Self::OnSpeedButtonTapped);
        Presentation->ScreenTapped += Bind(this, &Self::OnScreenTapped);
        Presentation->ProgressDragStarted += Bind(this, &Self::OnDragStarted);
        Presentation->ProgressDragged += Bind(this, &Self::OnDragged);
        Presentation->ProgressDragEnded += Bind(this, &Self::OnDragEnded);
    }

    void Unsubscribe() {
        ExploreOverlayPresentation& view = *Presentation;
        // Clear takes no handler, so it drops other subscribers of these events along with this
        // control's own.
        for (auto* tap : {&view.PlayPauseTapped, &view.SpeedButtonTapped, &view.ScreenTapped}) tap->Clear();
        for (auto* drag : {&view.ProgressDragStarted, &view.ProgressDragged, &view.ProgressDragEnded}) drag->Clear();
    }

    void TransitionTo(ExploreOverlayState newState) {
        _state = newState;
        // The end changes only the view: the autoplay gets no command here, and the early return
        // keeps the restart icon from being overwritten by play or pause.
        if (newState == Ended) {
            Presentation->SetRestartIcon();
            Presentation->SetProgress(1);
            return SetOverlayVisible(true);
        }
        if (newState == Playing)
            _autoplayStateMachine->Play();
        else
            _autoplayStateMachine->Pause();
        Presentation->SetPlayPauseIcon(newState == Playing);
    }

    void SetOverlayVisible(bool visible) {
        _overlayVisible = visible;
        if (visible)
            Presentation->ShowOverlay(FadeDuration);
        else
            Presentation->HideOverlay(FadeDuration);
    }

    void OnPlayPauseTapped() {
        if (_state == Ended) return Restart();
        // Read before TransitionTo overwrites the state. Pausing brings the controls up and
        // playing takes them away.
        const bool pauses = _state == Playing;
        TransitionTo(pauses ? Paused : Playing);
        SetOverlayVisible(pauses);
        Track({.Label = pauses ? "ExploreMode_Pause" : "ExploreMode_Play"});
    }

    void OnScreenTapped() {
        if (_state == Ended) return Restart();
        SetOverlayVisible(!_overlayVisible);
    }

    void Restart() {
        SetStepIndex(0);
        // The step screen is sent to the first step as though the slider had been dragged to 0 and
        // let go.
        Raise(SliderDragEventArgument(0));
        Raise(SliderReleaseEventArgument{});
        _autoplayStateMachine->SetStepIndex(0);
        // ForceReady has to precede Play, which the autoplay would ignore after stopping at the
        // end.
        _autoplayStateMachine->ForceReady();
        TransitionTo(Playing);
        SetOverlayVisible(false);
        Track({.Label = "ExploreMode_Restart"});
    }

    void OnSpeedButtonTapped() {
        _autoplayStateMachine->CycleSpeed();
        Presentation->SetSpeedLabel(SpeedLabel());
        Track({.Label = "ExploreMode_SpeedChange", .Id = SpeedLabel()});
    }

    void OnDragStarted(float position) {
        _dragState.Reset();
        _dragState.StartIndex = StepAt(position);
        // This check and the next need the old state, so it is overwritten only after them.
        // TransitionTo is not used, since it would call Pause whatever the state was.
        if (_state == Playing) _autoplayStateMachine->Pause();
        // The autoplay has stopped at the end, and would ignore the next tap on play.
        if (_state == Ended) _autoplayStateMachine->ForceReady();
        _state = Paused;
        Presentation->ShowOverlay(FadeDuration);
        Presentation->SetPlayPauseIcon(false);
    }

    void OnDragged(float position) {
        const int index = StepAt(position);
        _dragState.UpdateDragState(index);
        SetStepIndex(index);
        Raise(SliderDragEventArgument(index));
    }

    void OnDragEnded(float position) {
        // Nothing plays on from here: the drag has left the state at Paused until the next tap on
        // play.
        SetStepIndex(StepAt(position));
        if (ITrackingService* tracking = Abstraction->TrackingService) tracking->TrackEvent(_dragState.ToSliderDrag());
        Raise(SliderReleaseEventArgument{});
    }

    // The reverse of SetStepIndex, to the nearest step: 0.26 of a last index of 10 is 2.6, so step
    // 3.
    int StepAt(float position) const { return Math::RoundToInt(position * static_cast<float>(_maxStep)); }
    std::string SpeedLabel() const { return _configuration.GetSpeedLabel(_autoplayStateMachine->CurrentSpeedIndex()); }

    void Track(ButtonClick click) const {
        // Tracking may be missing; the event is then dropped.
        if (ITrackingService* tracking = Abstraction->TrackingService) tracking->TrackEvent(std::move(click));
    }

    Ref<IAutoplayStateMachine> _autoplayStateMachine;
    ExploreModeConfiguration _configuration;
    int _maxStep = 0;
    ExploreOverlayState _state = Paused;
    bool _overlayVisible = false;
    DragState _dragState;
};

const AgentKind<IExploreOverlayControl, CreateExploreOverlayOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ExploreOverlayPresentation>(request);
    const auto data = Make<ExploreOverlayAbstraction>(request.Options.TrackingService);
    return Make<ExploreOverlayControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
