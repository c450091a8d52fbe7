/*
 * Connects the figure's screen with the hub: its button events become tracking events and an exit
 * request, and the step visualizer lends it the camera. The two scopes are created here and shared
 * with the presentation, which fills them while it changes the scene. Disposal therefore has a
 * fixed order: stop the presentation, put the transforms back, then undo the rest.
 */
#include "framework/agents/AgentFactory.h"
#include "framework/agents/Control.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/figure-explore/TokkelinExplorePresentation.h"

namespace QudaPlatform {

/// The figure's options, and where its presses are reported.
struct TokkelinExploreAbstraction final : Abstraction, ITokkelinExploreControl::Options {
    TokkelinExploreAbstraction(ITokkelinExploreControl::Options options, ITrackingService* trackingService)
        : Options(std::move(options)), TrackingService(trackingService) {}

    const Ref<ITrackingService> TrackingService;
};

using ITokkelinExploreAbstraction = TokkelinExploreAbstraction;

/// Lends the hub's camera and bricks to the figure, and takes every change back when it is disposed.
class TokkelinExploreControl final : public Control<ITokkelinExplorePresentation, ITokkelinExploreAbstraction>,
                                     public virtual ITokkelinExploreControl {
public:
    using Control::Control;

private:
    void Construct() override {
        Control::Construct();
        Presentation->BackButtonClicked += Bind(this, [this] { Track("TokkelinExploreBackButton"); });
        Presentation->BackButtonClicked += Bind(this, [this] { Raise(ExitTokkelinExploreArgument{}); });
        Presentation->UpDownButtonClicked +=
            Bind(this, [this](const std::string& button) { Track("TokkelinExploreButton: " + button); });

        IStepVisualizerControl& stepVisualizer = Require(Abstraction->StepVisualizer.Get());
        // The undo step runs at disposal, when the visualizer may already be gone, so it holds the
        // handle from the options and checks it again instead of keeping the reference above.
        _restoreActionScope->Add([stepVisualizer = Abstraction->StepVisualizer] {
            if (stepVisualizer) stepVisualizer->ToggleColliders(false);
        });
        // The flying figure bumps into the bricks.
        stepVisualizer.ToggleColliders(true);
        Presentation->Initialize(stepVisualizer.GetStepCamera(), _restoreActionScope, _transformReparentScope,
                                 Abstraction->ViewInfo, Abstraction->CameraPositioningBehaviour,
                                 Abstraction->HoYMCameraData);
    }

    void OnDispose() override {
        // The staging routine and the camera tween have to end first; otherwise they could add
        // undo steps to a scope that has already run, or keep moving a camera that was just given
        // back.
        Presentation->StopExploring();
        // Bricks go back under their parents before the root that holds them goes.
        _transformReparentScope->Dispose();
        _restoreActionScope->Dispose();
    }

    void Track(std::string label) const {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = std::move(label)});
    }

    // Shared, because the presentation's routine holds its own copies for as long as it is
    // suspended.
    const std::shared_ptr<RestoreActionScope> _restoreActionScope = std::make_shared<RestoreActionScope>();
    const std::shared_ptr<TransformReparentScope> _transformReparentScope = std::make_shared<TransformReparentScope>();
};

namespace {

const AgentKind<ITokkelinExploreControl, ITokkelinExploreControl::Options> KIND([](AgentFactory& factory,
                                                                                   auto& request) {
    auto* view = factory.View<TokkelinExplorePresentation>(request);
    const auto data = Make<TokkelinExploreAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<TokkelinExploreControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
