/*
 * Runs the sequence of showing and opening a bag as a small state machine. Show starts the bag and
 * waits for its opening in ReportOpening, while taps from the view and from the touch tracker both
 * arrive in SignalContinueInput, which moves the stage on and steers the camera. Once the bag has
 * opened, the control hides it, calls back and raises an event with the swipe and tap counts.
 */
#include "agents/bag/BagVisualizerPresentation.h"
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "framework/agents/AgentFactory.h"
#include "services/audio/IAudioManager.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

/// Leads from one input to the next: first to the loose elements, if there are any, then to the opening.
class BagVisualizerControl final : public Control<BagVisualizerPresentation>, public virtual IBagVisualizerControl {
public:
    BagVisualizerControl(BagVisualizerPresentation* view, IMediator* parent,
                         IStepVisualizerControl* stepVisualizerControl)
        : Control(view, Make<QudaPlatform::Abstraction>(), parent), _stepVisualizerControl(stepVisualizerControl) {}

    void Show(int number, bool isTransparent, const std::vector<BrickInfo>& brickInfos,
              std::vector<LooseElementViewInfo> looseElements, Action<> onComplete) override {
        // Decides how many inputs the bag takes: one without loose elements, Bag to Opening, and
        // two with them, by way of LooseElements.
        _stage = looseElements.empty() ? Stage::Bag : Stage::BagBeforeLooseElements;
        // A bag taken away before it opened reports nothing, and its taps must not count for this one.
        _trackingTouchEventsControl->RestartTrackingEvents();
        const Task<bool> opening = Presentation->ShowBag(number, isTransparent, brickInfos, std::move(looseElements));
        // Not awaited, so Show returns while the bag is still closed, and the callback follows
        // later from ReportOpening.
        ReportOpening(opening, number, std::move(onComplete)).Forget();
        Raise(SetRenderingPipelineDataEventArgument(true));
        // Must follow ShowBag, because the camera data is computed from the bag that it creates.
        Raise(SetCameraDataEventArgument(Presentation->GetStartingStepCameraData()));
    }

    void Hide() override {
        _stage = Stage::Hidden;
        Presentation->Hide({});
        Raise(SetRenderingPipelineDataEventArgument(false));
    }

    void SignalContinueInput() override {
        // Once the opening has begun, further taps change nothing until the next Show.
        if (_stage == Stage::Hidden || _stage == Stage::Opening) return;
        if (_stage == Stage::BagBeforeLooseElements) {
            _stage = Stage::LooseElements;
            Presentation->ShowLooseBricks();
            // The camera takes as long as the bag does to slide aside, so both arrive together.
            MoveCamera(Presentation->GetLooseBricksStepCameraData(), BagVisualizerPresentation::BAG_MOVE_DURATION);
            return;
        }
        // Only after the loose elements has the camera left its starting place and must go back
        // before the bag opens.
        if (_stage == Stage::LooseElements)
            MoveCamera(Presentation->GetStartingStepCameraData(), CAMERA_RETURN_DURATION);
        _stage = Stage::Opening;
        Presentation->Proceed();
    }

    bool IsShowingBag() const override { return Presentation->IsShowingBag(); }

private:
    enum class Stage { Hidden, Bag, BagBeforeLooseElements, LooseElements, Opening };

    static constexpr float CAMERA_RETURN_DURATION = 0.2f;

    void Construct() override {
        Control::Construct();
        Presentation->ReceivedInput += Bind(this, &BagVisualizerControl::SignalContinueInput);
        // Sorted above the view, the tracker counts taps and swipes for the event and also passes
        // input on, just as the view's button does.
        _trackingTouchEventsControl = CreateChild<ITrackingTouchEventsControl>(SortOrderArgument::Above(Presentation));
        _trackingTouchEventsControl->RestartTrackingEvents();
        _trackingTouchEventsControl->ReceivedInput += Bind(this, &BagVisualizerControl::SignalContinueInput);
    }

    void OnDispose() override {
        _stage = Stage::Hidden;
        // The view may already have been destroyed when the control is disposed of, and then there
        // is nothing left to hide.
        if (!Presentation->IsDestroyed()) Presentation->Hide({});
    }

    void MoveCamera(std::shared_ptr<StepCameraData> to, float duration) {
        // Without a step visualizer the camera stays where it is and only the bag moves.
        if (_stepVisualizerControl) _stepVisualizerControl->MoveCamera(std::move(to), duration);
    }

    Task<> ReportOpening(Task<bool> opening, int number, Action<> onComplete) {
        // A task that ends in false stops here, with neither the callback nor the event.
        if (!co_await opening) co_return;
        // Comes before the callback, which therefore finds the stage at Hidden and the bag gone.
        Hide();
        onComplete();
        ITrackingTouchEventsControl& touches = *_trackingTouchEventsControl;
        Raise(BagOpenedEventArgument(number, "BagVisualizerControl", touches.GetNumberOfSwipes(),
                                     touches.GetNumberOfTaps()));
        // Only after the counts have gone into the event, since it starts them afresh.
        touches.RestartTrackingEvents();
    }

    Stage _stage = Stage::Hidden;
    const Handle<IStepVisualizerControl> _stepVisualizerControl;
    Ref<ITrackingTouchEventsControl> _trackingTouchEventsControl;
};

const AgentKind<IBagVisualizerControl, CreateBagVisualizerOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<BagVisualizerPresentation>(request);
    // Both are set before the control is made, since ShowBag hands on the audio manager and the
    // camera data depends on the camera.
    view->AudioManager = factory.AudioManager;
    view->Camera = request.Options.Camera;
    return Make<BagVisualizerControl>(view, request.Parent, request.Options.StepVisualizerControl);
});

} // namespace
} // namespace QudaPlatform
