/*
 * Counts swipes and taps on an invisible area that gives no answer to them. A touch goes from the
 * watched field through `PanelTouchEvent` into the gesture state machine, whose recognised
 * gestures come back to `CountInput`. The view owns its field until another one overrides it; from
 * then on it watches a borrowed field, which it does not destroy. Showing and hiding leave the
 * counters alone; `RestartTrackingEvents` clears both.
 */
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/AgentFactory.h"
#include "visualizer/gestures/GestureInputField.h"
#include "visualizer/gestures/GestureStateMachine.h"

namespace QudaPlatform {
namespace {

/// An invisible area that reports its touches.
class TrackingTouchEventsPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        return Ui::Node().Screen().Children({Ui::Node("PanelInputField")
                                                 .Stretch()
                                                 .CatchTouches()
                                                 .With<GestureInputField>()
                                                 .Into(&TrackingTouchEventsPresentation::Watch)});
    }

    Event<const GestureInputData&> PanelTouchEvent;

    // This switches the whole object of the watched field; after an override that is the borrowed
    // field's object.
    void SetWatching(bool watching) { _panelInputField->GetSceneObject()->SetActive(watching); }

    void ReparentPanelInputField(Transform* parent) {
        RectTransform* rect = RectOf(_panelInputField);
        rect->SetParent(parent, false);
        rect->SetAsFirstSibling();
        // The field is stretched, so zero offsets make it fill the new parent.
        rect->SetOffsets(Vector2::Zero, Vector2::Zero);
    }

    void OverrideGestureInputField(GestureInputField* field) {
        // Unsubscribing comes first, while the handle still points to the old field. Otherwise a
        // borrowed field would go on reporting here after it was replaced.
        if (_panelInputField) _panelInputField->TouchEvent.RemoveAllOf(this);
        if (_ownsField) DestroyOwnField();
        _ownsField = false;
        Watch(field);
    }

private:
    void Watch(GestureInputField* field) {
        _panelInputField = field;
        _panelInputField->TouchEvent += Bind(this, [this](const GestureInputData& sample) { PanelTouchEvent(sample); });
    }

    // A field that was moved under another parent does not die with this view, so it is destroyed
    // by hand. It may also have died with that parent before, hence the check of the handle.
    void DestroyOwnField() {
        if (_panelInputField) _panelInputField->GetSceneObject()->Destroy();
    }

    /// The field may have been moved out of this view.
    void InternalOnDestroy() override {
        if (_ownsField) DestroyOwnField();
    }

    Handle<GestureInputField> _panelInputField;
    bool _ownsField = true;
};

class TrackingTouchEventsControl final : public Control<TrackingTouchEventsPresentation>,
                                         public virtual ITrackingTouchEventsControl {
public:
    using Control::Control;

    void Show(Action<>) override { Presentation->SetWatching(true); }
    void Hide(Action<>) override { Presentation->SetWatching(false); }
    void RestartTrackingEvents() override { _swipeEventsCounter = _tapEventsCounter = 0; }
    int GetNumberOfSwipes() const override { return _swipeEventsCounter; }
    int GetNumberOfTaps() const override { return _tapEventsCounter; }
    void ReparentPanelInputField(Transform* parent) override { Presentation->ReparentPanelInputField(parent); }
    void OverrideGestureInputField(GestureInputField* field) override {
        Presentation->OverrideGestureInputField(field);
    }

private:
    void Construct() override {
        Control::Construct();
        _panelGestureRecognizer->Events.SwipeEndedEvent += Bind(this, [this] { CountInput(_swipeEventsCounter); });
        _panelGestureRecognizer->Events.SingleTapEvent += Bind(this, [this] { CountInput(_tapEventsCounter); });
        Presentation->PanelTouchEvent += Bind(_panelGestureRecognizer, &GestureStateMachine::SetGestureInput);
    }

    void OnDispose() override { _panelGestureRecognizer->Dispose(); }

    void CountInput(int& counter) {
        // A listener that reads the totals here does not see this touch yet: on the first tap
        // `GetNumberOfTaps` still gives 0.
        ReceivedInput();
        ++counter;
    }

    Ref<GestureStateMachine> _panelGestureRecognizer = Make<GestureStateMachine>();
    int _swipeEventsCounter = 0;
    int _tapEventsCounter = 0;
};

const Ui::ViewTemplate<TrackingTouchEventsPresentation> TEMPLATE{"Presentations/TrackingTouchEvents"};

const AgentKind<ITrackingTouchEventsControl> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<TrackingTouchEventsPresentation>(request);
    return Make<TrackingTouchEventsControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace

} // namespace QudaPlatform
