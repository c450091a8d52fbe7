/*
 * Decides how large the parts panel is, from hidden to full screen, and when a step's entries
 * reach its grid. Steps, gestures, the back key and tutorials all end in `SetState`, which changes
 * `_currentState` first and then lets the presentation move there. The preferred state is kept
 * apart, in the settings: steps read it, while gestures and tutorials write it. Entries go
 * straight to the presentation, or wait in `_queuedEntries` while the panel grows to full screen.
 */
#include "agents/badges/IBadgesWidgetControl.h"
#include "agents/parts-panel/BrickGroupExtractor.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "agents/parts-panel/PanelColors.h"
#include "agents/parts-panel/PanelDemonstration.h"
#include "agents/popups/IPopupManagerControl.h"
#include "content/quality/QualityManager.h"
#include "engine/async/Time.h"
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline/data/BiStep.h"
#include "ui-kit/button/Click.h"
#include "visualizer/gestures/GestureStateMachine.h"

namespace QudaPlatform {
namespace {

using enum ElementOverviewState;
using TutorialCommonConstants::EopCloseTutorialName;
using TutorialCommonConstants::EopOpenTutorialName;

// 29 entries are still shown, 30 hide the panel. `PrepareStep` applies the same limit, so that no
// picture is prepared for a step that `SetEopData` would refuse.
constexpr int MOST_ENTRIES = 29;
// Where a swipe is let go, as shares of the screen's width.
constexpr float COLLAPSE_UP_TO = 0.15f;
constexpr float FULLSCREEN_FROM = 0.5f;
// Applies to the full-screen handle alone: let go at 0.85 it closes to `Open`, at 0.9 or beyond
// the panel stays full screen.
constexpr float HANDLE_CLOSES_BELOW = 0.9f;

// Not clamped: a position beyond the screen's edge gives a share below 0 or above 1, which the
// comparisons below still sort into an outer state.
float ShareOfScreen(float x) { return x / static_cast<float>(QualityManager::GetBaseScreenSize().x); }

// Both bounds belong to the outer states: 0.15 gives `Collapsed`, 0.3 gives `Open` and 0.5 gives
// `Fullscreen`. `Hidden` is never a result, so a swipe cannot hide the panel.
ElementOverviewState GetClosestStateByPercentage(float share) {
    if (share <= COLLAPSE_UP_TO) return Collapsed;
    return share >= FULLSCREEN_FROM ? Fullscreen : Open;
}

ElementOverviewState GetClosestStateByWidth(float x) { return GetClosestStateByPercentage(ShareOfScreen(x)); }

struct ElementOverviewAbstraction final : Abstraction, CreateElementOverviewOptions {
    ElementOverviewAbstraction(CreateElementOverviewOptions options, ITrackingService* trackingService)
        : CreateElementOverviewOptions(std::move(options)), TrackingService(trackingService) {}

    const Ref<ITrackingService> TrackingService;
};

/// Keeps the parts panel's state: the steps ask for the preferred one, and the user's gestures choose it.
class ElementOverviewControl final : public Control<ElementOverviewPresentation, ElementOverviewAbstraction>,
                                     public virtual IElementOverviewControl {
public:
    using Control::Control;

    // During a transition this is already the state the panel is heading for, since `ChangeState`
    // sets it before the movement starts.
    ElementOverviewState State() const override { return _currentState; }
    ElementOverviewState PreferredState() const override { return Settings().GetElementOverviewPreferredState(); }
    // Does not write the settings out; `OnUserChangedState` calls `Save` itself after this.
    void SetPreferredState(ElementOverviewState state) override { Settings().SetElementOverviewPreferredState(state); }

    // The badges are set before the checks, so a step without a parts panel still gets its own.
    // False means that the panel was hidden at once.
    bool SetStepInfo(BiStep* biStep, bool seamless) override {
        if (_badgesWidget) _badgesWidget->SetBiBadges(biStep);
        if (Require(biStep).DontShowEop() || biStep->IsAssemblyStep()) return HandleEmptyEOP();
        return SetEopData(BrickGroupExtractor::ExtractBrickGroups(biStep, Abstraction->CanShowBrickCount), seamless);
    }

    // Moves the panel first and sets the entries after. A list that is too long gives false; an
    // empty one hides the panel with an animation and gives true.
    bool SetEopData(ElementOverviewGroupEntries brickGroups, bool seamless) override {
        if (Count(brickGroups) > MOST_ENTRIES) return HandleEmptyEOP();
        // Opening renders the last step's entries, which the new ones replace before anyone sees them.
        const ElementOverviewRenderHold hold;

        if (brickGroups.empty()) {
            AnimateTo(Hidden);
        } else if (PreferredState() != Fullscreen) {
            AnimateTo(PreferredState());
        } else if (seamless) {
            // The preference stays `Fullscreen`, so the next step that is not seamless opens full
            // screen again.
            JumpTo(Open);
        } else {
            OpenFullscreenWith(std::move(brickGroups));
            // Leaves before `SetElementsData`, because the entries have been moved into the queue
            // and are handed over from there.
            return true;
        }
        // Must follow the change of state, which hands over whatever was queued for an earlier
        // step; these entries then replace it.
        Presentation->SetElementsData(brickGroups, true);
        CompletePreview();
        return true;
    }

    void PrepareStep(BiStep* biStep) override {
        // The step is read once the grid draws, and may be gone by then.
        Presentation->PrepareElementsData([step = Handle<BiStep>(biStep), counts = Abstraction->CanShowBrickCount] {
            // The conditions under which `SetStepInfo` hides the panel give an empty list here,
            // which leaves nothing to draw. The function captures the handle and the flag but not
            // this control.
            if (!step || step->DontShowEop() || step->IsAssemblyStep()) return ElementOverviewGroupEntries{};
            ElementOverviewGroupEntries entries = BrickGroupExtractor::ExtractBrickGroups(step.Get(), counts);
            return Count(entries) > MOST_ENTRIES ? ElementOverviewGroupEntries{} : entries;
        });
    }

    void Show(ElementOverviewState initialState, Action<> onComplete) override { AnimateTo(initialState, onComplete); }
    void ShowImmediate(ElementOverviewState initialState) override { JumpTo(initialState); }
    void Hide(Action<> onComplete) override { AnimateTo(Hidden, onComplete); }

    void Show(Action<> onComplete) override {
        // A hidden panel comes back in the preferred state; one that is collapsed keeps that state
        // even when `Open` is preferred.
        AnimateTo(_currentState == Hidden ? PreferredState() : _currentState, onComplete);
    }

    /// Only finishes a running animation: a hidden panel stays hidden.
    void ShowImmediate(Action<> onComplete) override {
        // As the state does not change, `SetState` skips `ChangeState` and interrupts no tutorial,
        // but still asks for an instant transition.
        JumpTo(_currentState);
        onComplete();
    }

    void HideImmediate(Action<> onComplete) override {
        JumpTo(Hidden);
        onComplete();
    }

    void AddEopIconSubscriber(IEopItemIconSubscriber* subscriber) override {
        Presentation->AddEopIconSubscriber(subscriber);
    }

    void RemoveEopIconSubscriber(IEopItemIconSubscriber* subscriber) override {
        Presentation->RemoveEopIconSubscriber(subscriber);
    }

    float ColumnWidth() const override { return Presentation->ColumnWidth(); }
    bool InStateTransition() const override { return Presentation->IsInStateTransition(); }
    bool LeftFullscreenByBackKey() const override { return _leftFullscreenByBackKey; }
    float GetTransitionProgress() const override { return Presentation->GetTransitionProgress(); }
    void SetAutoRotate(bool autoRotate) override { Presentation->SetAutoRotate(autoRotate); }
    void EnableInput() override { _enableInput = true; }
    // Taps and swipes are ignored from here on, those of a demonstration included, as they use the
    // same handlers. Steps and the back key still move the panel.
    void DisableInput() override { _enableInput = false; }

    bool HandleTutorialAnimation(const std::shared_ptr<TutorialAnimation>& tutorial) override {
        // True lets a tutorial that is not about this panel go on; false, for a hidden panel, says
        // that there is nothing to demonstrate on.
        if (tutorial->Type != TutorialAnimationType::Eop && tutorial->Type != TutorialAnimationType::EopFullScreen)
            return true;
        if (_currentState == Hidden) return false;

        // Taken before `OnUserChangedState` below overwrites it. With `Open` preferred, the
        // closing tutorial first makes `Fullscreen` the preference, and `HandleTutorialFinished`
        // brings `Open` back from here.
        _cachedPreferredState = PreferredState();
        // Before the tutorial is remembered, or this change of state would interrupt it.
        if (tutorial->Name == EopCloseTutorialName && PreferredState() == Open && _currentState == Open) {
            JumpTo(Fullscreen);
            OnUserChangedState(Fullscreen, GestureOrigin::Panel);
        }
        _currentTutorialAnimation = tutorial;
        if (tutorial->Name == EopOpenTutorialName) {
            tutorial->Sequence.Join(Demonstrate(*tutorial, GestureOrigin::Panel).BuildOpen());
        } else if (tutorial->Name == EopCloseTutorialName) {
            // Once the closing sequence is killed the tutorial is forgotten, so later changes of
            // state have nothing left to interrupt.
            const Sequence closing = Demonstrate(*tutorial, GestureOrigin::FullscreenHandle).BuildClose();
            tutorial->Sequence.Join(closing.OnKill(Bind(this, [this] { _currentTutorialAnimation = nullptr; })));
        }
        return true;
    }

    void HandleTutorialFinished(bool) override {
        if (!_currentTutorialAnimation) return;
        // The swipe of a demonstration does not set the preference, so its outcome is set here:
        // full screen after the opening one, else what was preferred before.
        SetPreferredState(_currentTutorialAnimation->Name == EopOpenTutorialName ? Fullscreen : _cachedPreferredState);
    }

private:
    using Self = ElementOverviewControl;
    // The same gesture means different things on the two touch areas: a tap on the panel enlarges
    // it, a tap on the handle closes the full-screen view.
    enum class GestureOrigin { Panel, FullscreenHandle };

    void Construct() override {
        Control::Construct();
        Listen(Presentation->PanelTouchEvent, _panelGestureRecognizer, GestureOrigin::Panel);
        Listen(Presentation->FullscreenHandleTouchEvent, _fullscreenHandleGestureRecognizer,
               GestureOrigin::FullscreenHandle);
        Presentation->SetNavigationButtonsBottomSafeZone(Abstraction->NavigationButtonsBottomSafeZone);
        Presentation->OnContentResize += Bind(this, &Self::OnContentResize);
        Presentation->BackKeyPressed += Bind(this, &Self::OnBackKey);
        Abstraction->FranchiseManager->FranchiseChanged += Bind(this, &Self::OnFranchiseChanged);
        // The event tells of changes only, so the colours in force now are applied by hand.
        OnFranchiseChanged(Abstraction->FranchiseManager->CurrentFranchiseData());
        // Comes before the jump to `Hidden`, whose change of state already passes a list of
        // entries, if an empty one, to the presentation.
        Presentation->SetBrickWidgetOptions(Abstraction->ImageService, Abstraction->CanShowBrickCount);
        _badgesWidget = CreateChild<IBadgesWidgetControl>(SortOrderArgument{.Index = Presentation->GetSortOrder()},
                                                          Presentation->GetBadgesRootTransform());
        // `_currentState` starts as `Collapsed`, so this counts as a real change and runs
        // `ChangeState` too.
        JumpTo(Hidden);
        if (IPopupManagerControl* popups = Abstraction->PopupManager) {
            popups->OnPopupShown += Bind(this, &Self::OnPopupShow);
            popups->OnPopupClosed += Bind(this, &Self::OnPopupClosed);
        }
        Presentation->ToggleHandle(Abstraction->EnableHandle);
    }

    void OnDispose() override {
        // The franchise manager and the popups came in with the options and may outlive this
        // control, so their events must let go of it.
        if (IFranchiseManager* themes = Abstraction->FranchiseManager)
            themes->FranchiseChanged -= Bind(this, &Self::OnFranchiseChanged);
        if (IPopupManagerControl* popups = Abstraction->PopupManager) {
            popups->OnPopupShown -= Bind(this, &Self::OnPopupShow);
            popups->OnPopupClosed -= Bind(this, &Self::OnPopupClosed);
        }
        _panelGestureRecognizer->Dispose();
        _fullscreenHandleGestureRecognizer->Dispose();
        DisableInput();
    }

    IElementOverviewSettingsProvider& Settings() const { return *Abstraction->SettingsController; }

    void OnFranchiseChanged(FranchiseData* theme) {
        // Without a theme the panel keeps the colours it has.
        if (!theme) return;
        const PanelColors colors = PanelColors::Of(*theme);
        Presentation->SetFranchiseColor(colors.Light, colors.Dark);
    }

    void OnPopupShow() { SetAutoRotate(false); }
    /// The full-screen panel is closed by the back key to the open one, as Next and Back close it, and so is the panel
    /// on its way there: otherwise the step's close button, sliding off the screen meanwhile, hears the key.
    void OnBackKey() {
        if (_currentState != Fullscreen) return;
        TakeBackKey(Presentation->GetPanelTransform(), Bind(this, [this] {
                        // Asked again, as the panel may have left full screen between the request
                        // for the key and this call.
                        if (_currentState != Fullscreen) return;
                        // Set before `Show`, so that listeners to the change it raises can already
                        // read it. The next entry into full screen clears it. The preference is
                        // left alone, so the next step may open full screen again.
                        _leftFullscreenByBackKey = true;
                        Show(Open, {});
                    }));
    }

    // Rotation starts again only in full screen; beside the model the pictures stay still.
    void OnPopupClosed() { SetAutoRotate(_currentState == Fullscreen); }

    // States.

    void JumpTo(ElementOverviewState state) { SetState(state, true, {}); }
    void AnimateTo(ElementOverviewState state, Action<> onComplete = {}) { SetState(state, false, onComplete); }

    // Interrupts a tutorial, changes the state, then starts the transition. The transition is
    // requested even when the state stays the same, which is how a panel or handle that was
    // dragged and let go returns to its place.
    void SetState(ElementOverviewState state, bool instant, Action<> onComplete) {
        if (state != _currentState) InterruptTutorial();
        // A demonstration that is interrupted lets go of the panel, and may have changed the state.
        if (state != _currentState) ChangeState(state, instant);
        Presentation->TransitionTo(state, instant, Bind(this, [=, this] {
                                       // The waiting render is carried out only if somebody is
                                       // about to be called; otherwise it may go on waiting. In
                                       // full screen the event and `OnElementPreviewOpened` come
                                       // before the caller's own callback.
                                       if (state == Fullscreen || onComplete) BeforeCallingOut();
                                       _currentState = state;
                                       if (state == Fullscreen) {
                                           Raise(EopFullscreenEventArgument{});
                                           OnElementPreviewOpened();
                                       }
                                       onComplete();
                                   }));
    }

    void ChangeState(ElementOverviewState state, bool instant) {
        // Any change of state ends the wait, since the panel may now never grow past half the
        // screen. `OpenFullscreenWith` therefore queues its entries after its own change.
        HandOverQueuedEntries();
        // The new state is in place before anyone is called, so callbacks and listeners that ask
        // for `State` get the target, not the state just left.
        const ElementOverviewState old = std::exchange(_currentState, state);
        _previousState = old;

        if (old == Fullscreen) {
            CompletePreview();
            // Subtracted as doubles and narrowed afterwards, so that a large clock value does not
            // cost the short span its precision.
            const auto timeSpent = static_cast<float>(Time::Now() - _fullscreenTime);
            Abstraction->TrackingService->TrackEvent(ElementOverviewFullscreenTimeSpent{timeSpent});
        }
        if (state == Fullscreen) {
            // Counts from the start of the movement; `OpenFullscreenWith` sets it again on
            // arrival, so that there the growth is left out.
            _fullscreenTime = Time::Now();
            _leftFullscreenByBackKey = false;
        }

        // Compares with the preference from before the change: swiping from `Open` to `Collapsed`
        // raises the event only while `Open` is still preferred. Coming from `Hidden` or jumping
        // raises nothing.
        const bool makesRoom = state == Collapsed && PreferredState() == Open;
        const bool opens = state == Open && old != Hidden;
        if (instant || (!makesRoom && !opens)) return;
        BeforeCallingOut();
        Raise(EopEnlargementChangedDataEventArgument(state));
    }

    // Entries.

    /// Gives false, as the answer to whoever asked for the panel.
    bool HandleEmptyEOP() {
        JumpTo(Hidden);
        // Leaving full screen has already completed the preview, and then this does nothing; it
        // serves a panel that was in another state.
        CompletePreview();
        return false;
    }

    void OpenFullscreenWith(ElementOverviewGroupEntries entries) {
        // A hidden panel's grid holds the parts of a step gone by, which would come in as the panel grows: it grows
        // empty until it takes the new ones.
        if (_currentState == Hidden) Presentation->ClearElementsData();
        AnimateTo(Fullscreen, Bind(this, [this] { _fullscreenTime = Time::Now(); }));
        // Queued after `AnimateTo`, because the change of state empties the queue at once: put in
        // earlier, the entries would appear in the panel while it is still narrow.
        _queuedEntries = std::move(entries);
        // A panel that is already wide, as when one full-screen step follows another, may not
        // resize again, so nothing else would hand the entries over.
        if (Presentation->IsWiderThanHalf()) HandOverQueuedEntries();
    }

    // Takes the entries out as it passes them on, so they are handed over once; later calls, as on
    // further resizes past half, pass an empty list.
    void HandOverQueuedEntries() { Presentation->SetElementsData(std::exchange(_queuedEntries, {}), false); }

    void CompletePreview() {
        // Taken out before it is called, so that a callback that changes the state does not run
        // twice, and one that sets a new callback does not lose it.
        const Action<> complete = std::exchange(OnElementPreviewComplete, {});
        if (!complete) return;
        BeforeCallingOut();
        complete();
    }

    /// Whoever is called next may look at the grid or move the bricks that it pictures.
    void BeforeCallingOut() { Presentation->RenderHeldBricks(); }

    void OnContentResize() {
        // While the panel grows, the first resize past half the screen's width ends the queue's
        // wait.
        if (Presentation->IsWiderThanHalf()) HandOverQueuedEntries();
        if (_badgesWidget) _badgesWidget->SetMaxWidth(Presentation->GetBadgesRootTransform()->Width());
        BeforeCallingOut();
        Raise(ElementOverviewWidthChangedEvent(Presentation->GetContentAnchor()->Position().XY()));
    }

    // Gestures.

    void Listen(Event<const GestureInputData&>& touches, GestureStateMachine* recognizer, GestureOrigin origin) {
        touches += Bind(this, [=, this](const GestureInputData& touch) {
            // Raised for real touches, even while input is disabled. A demonstration calls the
            // swipe handlers directly and so does not interrupt itself here.
            Raise(TutorialInterruptEventArgument{});
            recognizer->SetGestureInput(touch);
        });
        GestureEvents& events = recognizer->Events;
        events.SingleTapEvent += Bind(this, [=, this] { OnSingleTap(origin); });
        events.SwipeStartedEvent += Bind(this, [=, this] { OnSwipeStarted(origin); });
        events.SwipeEvent += Bind(this, [=, this](Vector2 position, Vector2) { OnSwipe(position, origin); });
        events.SwipeEndedEvent += Bind(this, [=, this](Vector2 position) { OnSwipeEnded(position, origin); });
    }

    bool IsBesideModel() const { return _currentState == Collapsed || _currentState == Open; }

    void OnSingleTap(GestureOrigin origin) {
        if (!_enableInput) return;
        if (origin == GestureOrigin::FullscreenHandle) {
            // The choice is recorded before the movement, while a demonstration that is playing
            // can still be told from the user.
            OnUserChangedState(Open, origin);
            AnimateTo(Open, Bind(this, &Self::CompletePreview));
        } else if (IsBesideModel()) {
            // One size per tap: `Collapsed` goes to `Open`, and `Open` to `Fullscreen`.
            const ElementOverviewState larger = _currentState == Collapsed ? Open : Fullscreen;
            OnUserChangedState(larger, origin);
            AnimateTo(larger);
        }
    }

    void OnSwipeStarted(GestureOrigin origin) {
        if (_enableInput && origin == GestureOrigin::FullscreenHandle) Presentation->SlideFullscreenHandle();
    }

    void OnSwipe(Vector2 position, GestureOrigin origin) {
        // The panel follows the finger while `_currentState` stays as it was; the state is chosen
        // when the finger lifts.
        if (_enableInput && origin == GestureOrigin::Panel && IsBesideModel())
            Presentation->SlidePanelTo(ShareOfScreen(position.x));
    }

    void OnSwipeEnded(Vector2 position, GestureOrigin origin) {
        if (!_enableInput) return;
        if (origin == GestureOrigin::Panel && IsBesideModel()) {
            // Only the place where the finger lifts counts, not where it started: from `Open`, 0.1
            // collapses the panel and 0.3 brings it back to `Open`.
            const ElementOverviewState state = GetClosestStateByWidth(position.x);
            // The change ends a demonstration, which still must not count as the user's choice.
            const bool isDemonstrated = IsTutorialPlaying();
            AnimateTo(state);
            // Follows `AnimateTo` on purpose: `ChangeState` needs the old preference to see that
            // the panel makes room, and `HandleStateChangeTutorial` needs `_previousState` to be
            // the state swiped from.
            if (!isDemonstrated) OnUserChangedState(state, origin);
        } else if (origin == GestureOrigin::FullscreenHandle && _currentState == Fullscreen) {
            const ElementOverviewState state = ShareOfScreen(position.x) < HANDLE_CLOSES_BELOW ? Open : Fullscreen;
            // Here the record comes first: `AnimateTo` may interrupt a demonstration, after which
            // its swipe would pass for the user's.
            OnUserChangedState(state, origin);
            AnimateTo(state);
        }
    }

    void OnUserChangedState(ElementOverviewState state, GestureOrigin origin) {
        if (IsTutorialPlaying()) return;
        const ElementOverviewState old = PreferredState();
        HandleStateChangeTutorial(state, origin);
        SetPreferredState(state);
        // Saves even when the same state is chosen again; only a different one is tracked.
        Settings().Save();
        if (state == old) return;
        Abstraction->TrackingService->TrackEvent(SettingChangedEvent{.Name = "ElementOverviewPreferredState",
                                                                     .NewValue = std::string(EnumName(state)),
                                                                     .PreviousValue = std::string(EnumName(old))});
    }

    // Tutorials.

    bool IsTutorialPlaying() const { return _demonstration && _demonstration->IsPlaying(); }

    PanelDemonstration& Demonstrate(const TutorialAnimation& tutorial, GestureOrigin origin) {
        // Replaces the demonstration before it, so the returned reference holds until the next
        // call.
        _demonstration = Make<PanelDemonstration>(tutorial.RightHand);
        _demonstration->OnSwipeStarted = Bind(this, [=, this] { OnSwipeStarted(origin); });
        _demonstration->OnSwipe = Bind(this, [=, this](Vector2 finger) { OnSwipe(finger, origin); });
        _demonstration->OnSwipeEnded = Bind(this, [=, this](Vector2 finger) { OnSwipeEnded(finger, origin); });
        return *_demonstration;
    }

    void HandleStateChangeTutorial(ElementOverviewState state, GestureOrigin origin) {
        const bool hasClosed = state == Open && origin == GestureOrigin::FullscreenHandle;
        // Opening counts only as a step from `Open` to full screen by way of the panel; closing
        // counts whenever the handle leads to `Open`.
        const bool hasOpened = state == Fullscreen && origin == GestureOrigin::Panel && _previousState == Open;
        if (!hasClosed && !hasOpened) return;
        BeforeCallingOut();
        // Reported before the interruption below, so listeners learn of the completed action while
        // the tutorial is still remembered.
        Raise(TutorialActionPerformedEventArgument(hasClosed ? EopCloseTutorialName : EopOpenTutorialName));
        InterruptTutorial();
    }

    void InterruptTutorial() {
        // Listeners to the event may change the state, which leads back here; the flag makes that
        // inner call return, and the outer one clears it.
        if (!_currentTutorialAnimation || std::exchange(_isInterrupting, true)) return;
        BeforeCallingOut();
        Raise(TutorialInterruptEventArgument(_currentTutorialAnimation->Name));
        _currentTutorialAnimation = nullptr;
        _isInterrupting = false;
    }

    // One recognizer for each touch area, so that a gesture begun on one is not continued on the
    // other.
    const Ref<GestureStateMachine> _panelGestureRecognizer = Make<GestureStateMachine>();
    const Ref<GestureStateMachine> _fullscreenHandleGestureRecognizer = Make<GestureStateMachine>();
    Ref<IBadgesWidgetControl> _badgesWidget;

    ElementOverviewState _previousState = Collapsed;
    ElementOverviewState _currentState = Collapsed;
    bool _leftFullscreenByBackKey = false;
    /// They wait until the growing panel has faded the last step's out.
    ElementOverviewGroupEntries _queuedEntries;
    double _fullscreenTime = 0;
    bool _enableInput = true;

    std::shared_ptr<TutorialAnimation> _currentTutorialAnimation;
    Ref<PanelDemonstration> _demonstration;
    ElementOverviewState _cachedPreferredState = Collapsed;
    bool _isInterrupting = false;
};

// Builds the view first, as the control needs it, and adds the tracking service from the factory,
// which the caller's options do not carry.
const AgentKind<IElementOverviewControl, CreateElementOverviewOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ElementOverviewPresentation>(request);
    const auto data = Make<ElementOverviewAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<ElementOverviewControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
