/*
 * Mediates between the navigation view and whoever handles its requests for another step. View
 * events arrive through the handlers listed in ForEachViewEvent and leave as raised events, unless
 * a button override takes the click. Drag positions are first limited to the reachable range, then
 * recorded in the drag state, shown and raised; the release sends the record to tracking. The drag
 * and button-repeat flags hold back hiding while a finger is at work. Setup has to come first,
 * since it sets the ranges and subscribes to the view.
 */
#include "framework/agents/AgentFactory.h"
#include "services/audio/IAudioManager.h"
#include "services/tracking/TrackingEventFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "visualizer/navigation/StepNavigationPresentation.h"

namespace QudaPlatform {
namespace {

struct StepNavigationAbstraction final : Abstraction {
    StepNavigationAbstraction(const CreateStepNavigationOptions& options, ITrackingService* trackingService)
        : ProgressVisuals(options.ProgressVisuals), TrackingService(trackingService) {}

    // The type is qualified because the member of the same name hides it inside the struct.
    QudaPlatform::ProgressVisuals ProgressVisuals;
    Ref<ITrackingService> TrackingService;
};

/// Turns taps, holds and slider drags into requests for another step.
class StepNavigationControl final : public Control<StepNavigationPresentation, StepNavigationAbstraction>,
                                    public virtual IStepNavigationControl {
public:
    StepNavigationControl(StepNavigationPresentation* presentation, StepNavigationAbstraction* abstraction,
                          IMediator* parent, IAudioManager* audioManager, bool canSlideForward)
        : Control(presentation, abstraction, parent), _audioManager(audioManager), _canSlideForward(canSlideForward) {}

    // Can be called again for a new range. The third argument is not used.
    void Setup(int currentSliderIndex, int maxSliderIndex, int,
               bool shouldBackButtonBeInteractableInFirstStep) override {
        _shouldBackButtonBeInteractableInFirstStep = shouldBackButtonBeInteractableInFirstStep;
        // A shorter range can move the slider, and that is no request for a step.
        UnsubscribeFromEvents();
        // Drops a drag under way: its release then finds the flag cleared, and is neither tracked
        // nor raised.
        _isDragging = false;
        // Set before SetSliderIndex, which can only raise it. At step 3 of 10 the handle reaches
        // 10 if sliding forward is allowed, and otherwise 3.
        _maxHandleValue = _canSlideForward ? maxSliderIndex : currentSliderIndex;
        _maxSliderIndex = maxSliderIndex;
        Presentation->SetStepRange(maxSliderIndex);
        // Needs the new _maxSliderIndex in place, as an index beyond it is ignored.
        SetSliderIndex(currentSliderIndex);
        SetSliderVisibility(true);
        SubscribeToEvents();
        Show({});
    }

    void SetSliderIndex(int index) override {
        // An index out of range changes nothing, not even the buttons.
        if (index < 0 || index > _maxSliderIndex) return;
        _currentSliderIndex = index;
        // Reaching a step opens it to dragging: with a limit of 3, moving to 4 raises it to 4, and
        // going back to 2 leaves it there.
        _maxHandleValue = std::max(_maxHandleValue, index);
        Presentation->SetPreviousButtonEnabled(index != 0 || _shouldBackButtonBeInteractableInFirstStep);
        Presentation->SetSliderIndex(index);
    }

    int GetCurrentSliderIndex() const override { return _currentSliderIndex; }
    int GetMaxSliderIndex() const override { return _maxSliderIndex; }
    // A request to hide the slider during a drag shows it instead, so the handle stays under the
    // finger.
    void SetSliderVisibility(bool isVisible) override { Presentation->SetSliderVisibility(isVisible || _isDragging); }
    void ToggleCompleteCheckmarkAtEnd(bool enabled) override { Presentation->ToggleCompleteCheckmarkAtEnd(enabled); }
    ProgressVisuals GetProgressVisuals() const override { return Abstraction->ProgressVisuals; }
    void SetPanelColumnWidth(float width) override { Presentation->SetPanelColumnWidth(width); }

    void SetProgressVisuals(ProgressVisuals progressVisuals) override {
        Abstraction->ProgressVisuals = progressVisuals;
        Presentation->SetProgressVisuals(progressVisuals);
    }

    void SetNextButtonLook(NextButtonLook look) override {
        // The classic look leaves the enabled state alone, while the other path also enables the
        // button.
        if (look == NextButtonLook::Classic) return Presentation->SetNextButtonClassic();
        Presentation->SetNextButtonComplete();
        Presentation->SetNextButtonEnabled(true);
    }

    void SetWaitOnNextButton(bool enableWait) override {
        // Ending the wait enables the button whatever its state was before, so a caller that wants
        // it disabled has to say so afterwards.
        Presentation->SetNextButtonEnabled(!enableWait);
        if (enableWait)
            Presentation->PlayNextButtonWaiting();
        else
            Presentation->StopNextButtonWaiting();
    }

    void SetNextButtonText(const std::string& text) override { Presentation->SetNextButtonText(text); }
    void SetNextButtonVisibility(bool isVisible) override { Presentation->SetNextButtonVisibility(isVisible); }
    void SetNextButtonEnabled(bool enabled) override { Presentation->SetNextButtonEnabled(enabled); }
    void SetNextButtonLocked(bool locked) override { Presentation->SetNextButtonLocked(locked); }
    void SetPreviousButtonVisibility(bool isVisible) override { Presentation->SetPreviousButtonVisibility(isVisible); }
    void SetPreviousButtonEnabled(bool enabled) override { Presentation->SetPreviousButtonEnabled(enabled); }
    void SetPreviousButtonLocked(bool locked) override { Presentation->SetPreviousButtonLocked(locked); }
    // While an override is set, a click calls it and raises nothing; an empty callback brings the
    // event back.
    void SetNextButtonOverride(Action<> callback) override { _nextButtonOverride = std::move(callback); }
    void SetBackButtonOverride(Action<> callback) override { _backButtonOverride = std::move(callback); }

    RectTransform* GetNextButtonRectTransform() const override { return Presentation->GetNextButtonRectTransform(); }
    RectTransform* GetPreviousButtonRectTransform() const override {
        return Presentation->GetPreviousButtonRectTransform();
    }
    float ComputeBottomOffset() const override { return Presentation->ComputeBottomOffset(); }
    void SetOccluded(StepNavigationOcclusionSettings settings) override { Presentation->SetOccluded(settings); }
    void SetSuppressShow(bool suppress) override { Presentation->SetShowingDisabled(suppress); }

    void EnableInput() override { Presentation->EnableInput(); }
    void DisableInput() override { Presentation->DisableInput(); }

    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }
    void ShowImmediate(Action<> onComplete) override { Show(std::move(onComplete)); }

    // Neither takes away what is under the builder's finger.
    void Hide(Action<> onComplete) override {
        // The callback still runs at once, so a caller that waits for the hiding can go on
        // although the slider stays.
        if (_isDragging) return HideImmediate(std::move(onComplete));
        if (!_nextOrPreviousButtonRepeatStarted) Presentation->Hide(std::move(onComplete));
    }

    void HideImmediate(Action<> onComplete) override {
        if (_isDragging)
            Presentation->SetSliderVisibility(true);
        else
            Presentation->HideImmediate();
        onComplete();
    }

private:
    using Self = StepNavigationControl;

    void Construct() override {
        Control::Construct();
        // The view starts without the options, so the visuals chosen at creation are handed over
        // here.
        Presentation->SetProgressVisuals(Abstraction->ProgressVisuals);
    }

    /// Calls `visit` with each event of the view and its handler.
    void ForEachViewEvent(const auto& visit) {
        // The one list for both subscribing and unsubscribing, which keeps the two in step. A new
        // view event belongs here; bound elsewhere, it would stay active while Setup changes the
        // range.
        visit(Presentation->NextButtonClicked, &Self::OnNextButtonClicked);
        visit(Presentation->PreviousButtonClicked, &Self::OnBackButtonClicked);
        visit(Presentation->NextButtonRepeat, &Self::OnButtonRepeat<NextButtonRepeatEventArgument>);
        // Both buttons share this handler and one flag, as the flag only tells that some button is
        // being held.
        visit(Presentation->NextButtonRepeatStopped, &Self::OnButtonRepeatStopped);
        visit(Presentation->PreviousButtonRepeat, &Self::OnButtonRepeat<BackButtonRepeatEventArgument>);
        visit(Presentation->PreviousButtonRepeatStopped, &Self::OnButtonRepeatStopped);
        visit(Presentation->SliderDraggedValueChanged, &Self::OnSliderDraggedValueChanged);
        visit(Presentation->SliderDraggingReleased, &Self::OnSliderDraggingReleased);
        visit(Presentation->SliderStartedDragging, &Self::OnSliderDraggingStarted);
    }

    void SubscribeToEvents() {
        ForEachViewEvent([this](auto& event, auto handler) { event += Bind(this, handler); });
    }

    void UnsubscribeFromEvents() {
        // Removal relies on the same object and handler as the subscription. Without it, a second
        // Setup would leave each handler bound twice and raise each request twice.
        ForEachViewEvent([this](auto& event, auto handler) { event -= Bind(this, handler); });
    }

    void OnNextButtonClicked() {
        // Replaces the click only; holding the button still raises its repeat event.
        if (_nextButtonOverride) return _nextButtonOverride();
        Raise(NextButtonClickedEventArgument{});
    }

    void OnBackButtonClicked() {
        if (_backButtonOverride) return _backButtonOverride();
        Raise(BackButtonClickedEventArgument{});
    }

    template <class RepeatEvent>
    void OnButtonRepeat() {
        // Set before raising, so that a Hide called in answer to the event already finds the
        // button held.
        _nextOrPreviousButtonRepeatStarted = true;
        Raise(RepeatEvent{});
    }

    void OnButtonRepeatStopped() { _nextOrPreviousButtonRepeatStarted = false; }

    // With a limit of 4, index 7 becomes 4 and -1 becomes 0.
    int Reachable(int index) const { return std::max(0, std::min(index, _maxHandleValue)); }

    void OnSliderDraggingStarted(int handleIndex) {
        // A second start during the same drag is ignored; it would otherwise wipe the record and
        // its start index.
        if (std::exchange(_isDragging, true)) return;
        const int index = Reachable(handleIndex);
        Presentation->SetSliderDragStart(index);
        // Reset comes first, or it would clear the start index just stored.
        _dragState.Reset();
        _dragState.StartIndex = index;
    }

    void OnSliderDraggedValueChanged(int sliderIndex) {
        // Tests the raw index, so pulling past the limit is silent. With a limit of 4, a drag to 6
        // plays nothing, yet 4 is recorded, shown and raised. The audio manager may be null.
        if (sliderIndex <= _maxHandleValue && _audioManager)
            _audioManager->PlaySfxForId(PlatformAudioIds::BuildForward, 0, true);
        const int index = Reachable(sliderIndex);
        _dragState.UpdateDragState(index);
        // Goes straight to the view, so _currentSliderIndex keeps the old step until someone calls
        // SetSliderIndex.
        Presentation->SetSliderIndex(index);
        Raise(SliderDragEventArgument(index));
    }

    void OnSliderDraggingReleased() {
        // A release without a drag, or after Setup dropped it, ends here. Clearing the flag before
        // the events lets a listener hide the control at once.
        if (!std::exchange(_isDragging, false)) return;
        // Sent before the release is raised, so a listener that starts another drag or a new Setup
        // cannot alter this record.
        Abstraction->TrackingService->TrackEvent(_dragState.ToSliderDrag());
        Raise(SliderReleaseEventArgument{});
        Raise(TrackingEventFactory::SliderUsedEvent());
    }

    const Ref<IAudioManager> _audioManager;
    const bool _canSlideForward;
    bool _shouldBackButtonBeInteractableInFirstStep = false;
    int _currentSliderIndex = 0;
    int _maxSliderIndex = 0;
    /// As far as the handle can be dragged; it only grows.
    int _maxHandleValue = 0;
    // Set from the start of a drag to its release or the next Setup; while it is set, hiding
    // leaves the slider visible.
    bool _isDragging = false;
    DragState _dragState;
    bool _nextOrPreviousButtonRepeatStarted = false;
    Action<> _nextButtonOverride;
    Action<> _backButtonOverride;
};

// Builds the view and the data before the control, which takes both. The options supply the first
// visuals through the data, and CanSlideForward directly, fixed for the control's lifetime.
const AgentKind<IStepNavigationControl, CreateStepNavigationOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<StepNavigationPresentation>(request, true);
    const auto data = Make<StepNavigationAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<StepNavigationControl>(view, data, request.Parent, factory.AudioManager,
                                       request.Options.CanSlideForward);
});

} // namespace
} // namespace QudaPlatform
