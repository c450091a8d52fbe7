/*
 * Connects the camera buttons with the rest of the step screen. Calls to Show and Hide are checked
 * against the set of shown buttons before they reach the presentation, while taps come back as
 * presentation events and leave as raised arguments for a new view or a camera reset. Setup
 * supplies the step that the callout button works on, and exposures and clicks are tracked if
 * there is a tracking service.
 */
#include "framework/agents/AgentFactory.h"
#include "framework/agents/Control.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/camera-actions/CameraActionsPresentation.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform {

struct CameraActionsAbstraction final : Abstraction {
    /// May be null.
    Ref<ITrackingService> TrackingService;
};

/// Keeps track of which camera buttons show, and tells the step screen of their taps.
class CameraActionsControl final : public Control<CameraActionsPresentation, CameraActionsAbstraction>,
                                   public virtual ICameraActionsControl {
public:
    using Control::Control;

    void Show(CameraActionButton buttonToShow) override {
        // Comes before the early return, so a repeated Show still refreshes the highlight after
        // the step's view has changed.
        if (_contextToBiStep) SetCalloutButtonState(_contextToBiStep->CurrentView != _contextToBiStep->MainView);
        if (HasFlag(_shownButtons, buttonToShow)) return;
        // Records what was asked for, not what is visible: the flag is set while the fade has yet
        // to run.
        _shownButtons |= buttonToShow;
        Presentation->ShowButton(buttonToShow);
        if (HasFlag(buttonToShow, CameraActionButton::ResetCamera)) Track(ExposeElement{.ElementName = RESET_LABEL});
        if (HasFlag(buttonToShow, CameraActionButton::Callout)) Track(ExposeElement{.ElementName = CALLOUT_LABEL});
    }

    void Hide(CameraActionButton buttonToHide) override {
        if (!HasFlag(_shownButtons, buttonToHide)) return;
        _shownButtons &= ~buttonToHide;
        Presentation->HideButton(buttonToHide);
    }

    void OnResetCameraButtonClicked() override {
        // The tutorial is interrupted before the camera reset is announced.
        Raise(TutorialInterruptEventArgument());
        Raise(ResetCameraButtonClickedEventArgument());
        Track(ButtonClick{.Label = RESET_LABEL});
    }

    void Setup(BiStep* contextToBiStep, ViewInfo* /*contextToView*/) override {
        // A step without a callout is stored as null, which makes the callout tap do nothing and
        // keeps Show from touching the highlight.
        _contextToBiStep = contextToBiStep && contextToBiStep->HasCallout() ? contextToBiStep : nullptr;
    }

    void SetCalloutButtonState(bool isCalloutSelected) override {
        Presentation->SetCalloutButtonState(isCalloutSelected);
    }
    void SetLocked(CameraActionButton button, bool locked) override { Presentation->SetLocked(button, locked); }

private:
    static constexpr const char* RESET_LABEL = "reset-camera";
    static constexpr const char* CALLOUT_LABEL = "callout";

    void Construct() override {
        Control::Construct();
        // Brings the view in line with the empty _shownButtons, so the first Show is not skipped.
        Presentation->HideImmediate();
        SetCalloutButtonState(false);
        Presentation->ResetButtonClicked += Bind(this, &CameraActionsControl::OnResetCameraButtonClicked);
        Presentation->CalloutButtonClicked += Bind(this, &CameraActionsControl::OnCalloutButtonClicked);
    }

    void OnCalloutButtonClicked() {
        const BiStep* step = _contextToBiStep;
        // Without an extra view there is nothing to switch to, and the tap is not tracked either.
        if (!step || step->ExtraViews.empty()) return;
        // Toggles between the main view and the first extra one. With main view M and extras A and
        // B, a tap on M asks for A, and a tap on A or B asks for M. A missing current view counts
        // as M.
        const bool showsMainView =
            !step->CurrentView || step->CurrentView->PersistentId() == step->MainView->PersistentId();
        // Only asks for the change; this method sets neither the step's CurrentView nor the
        // highlight.
        Raise(ViewChangeEventArgument(showsMainView ? step->ExtraViews.front() : step->MainView));
        Track(ButtonClick{.Label = CALLOUT_LABEL});
    }

    void Track(const auto& trackingEvent) const {
        if (Abstraction->TrackingService) Abstraction->TrackingService->TrackEvent(trackingEvent);
    }

    /// The current step, if it has a callout.
    Handle<BiStep> _contextToBiStep;
    CameraActionButton _shownButtons = CameraActionButton::None;
};

namespace {

// The recipe for this agent: fetch the view, fill the data, then join both in a control under the
// requester's parent.
const AgentKind<ICameraActionsControl> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<CameraActionsPresentation>(request);
    const auto data = Make<CameraActionsAbstraction>();
    data->TrackingService = factory.Get<ITrackingService>();
    return Make<CameraActionsControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
