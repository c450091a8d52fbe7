/*
 * Joins the multi-build preview's contract to its view. Calls from outside are passed on to the
 * presentation, and a tap on its skip button travels the other way, as a raised event. The factory
 * entry at the end makes the view, the data and the control for a request, and `Construct` then
 * gives the view what it needs before a multi-build can be shown.
 */
#include "agents/multi-build/MultiBuildPreviewPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "visualizer/navigation/StepNavigationPresentation.h"

namespace QudaPlatform {
namespace {

constexpr const char* CheckmarkTrackingLabel = "MultiBuildPreviewCheckmark";

struct MultiBuildPreviewAbstraction final : Abstraction, CreateMultiBuildPreviewOptions {
    MultiBuildPreviewAbstraction(CreateMultiBuildPreviewOptions options, ITrackingService* trackingService)
        : CreateMultiBuildPreviewOptions(std::move(options)), TrackingService(trackingService) {}

    /// What the step screen's other agents leave free, without and with the parts panel: bottom, top, left, right.
    const Vector4 EnlargedGridPadding{StepNavigationPresentation::ComputeSliderOffset(ProgressVisuals::ProgressSlider),
                                      MultiBuildPreviewPresentation::ComputeOffset(), 0, 0};
    // Members are initialised in the order of their declaration, so this one must stay below
    // `EnlargedGridPadding`. The parts panel adds to the left: (80, 100, 0, 0) with a panel offset
    // of 200 becomes (80, 100, 200, 0). Both are worked out once, when the data is created.
    const Vector4 GridPadding =
        EnlargedGridPadding + Vector4(0, 0, ElementOverviewPresentation::ComputePaddingOffset(), 0);
    const Ref<ITrackingService> TrackingService;
};

/// Shows the multi-build that it is told of, and reports the wish to skip the rest of it.
class MultiBuildPreviewControl final : public Control<MultiBuildPreviewPresentation, MultiBuildPreviewAbstraction>,
                                       public virtual IMultiBuildPreviewControl {
public:
    using Control::Control;

    void ShowGrid(float duration, Action<> onComplete) override { Presentation->ShowGrid(duration, onComplete); }
    void HideGrid(float duration, Action<> onComplete) override { Presentation->HideGrid(duration, onComplete); }

    void ShowMultiBuild(ISubBuildInfo* multiBuild, int index, int amount, const std::string& currentStepId,
                        Action<> onComplete, bool immediate) override {
        Presentation->ShowMultiBuild(multiBuild, index, amount, currentStepId, std::move(onComplete), immediate);
    }

    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }
    void ShowImmediate(Action<> onComplete) override { Show(std::move(onComplete)); }
    void Hide(Action<> onComplete) override { Presentation->Hide(std::move(onComplete)); }

    // The presentation's version takes no callback and has jumped to its end when it returns, so
    // the callback runs here, before the caller goes on.
    void HideImmediate(Action<> onComplete) override {
        Presentation->HideImmediate();
        onComplete();
    }

private:
    // The image service has to be set before the first new multi-build is shown, because the
    // presentation dereferences it to take the thumbnail.
    void Construct() override {
        Control::Construct();
        Presentation->HideImmediate();
        Presentation->SetFranchiseData(*Abstraction->FranchiseData);
        Presentation->ImageService = Abstraction->ImageService;
        Presentation->CheckmarkSkipClicked += Bind(this, &MultiBuildPreviewControl::OnSkipClicked);
    }

    // Tracking is optional, and the event is raised with or without it. Nothing changes on screen
    // here; that is left to whoever handles the event.
    void OnSkipClicked() {
        if (ITrackingService* tracking = Abstraction->TrackingService)
            tracking->TrackEvent(ButtonClick{.Label = CheckmarkTrackingLabel});
        Raise(SkipMultibuildProgressionEventArgument{});
    }
};

const AgentKind<IMultiBuildPreviewControl, CreateMultiBuildPreviewOptions> KIND([](AgentFactory& factory,
                                                                                   auto& request) {
    auto* view = factory.View<MultiBuildPreviewPresentation>(request, request.Options.UseNaturalScalingCanvas);
    const auto data = Make<MultiBuildPreviewAbstraction>(request.Options, factory.GetTolerant<ITrackingService>());
    return Make<MultiBuildPreviewControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
