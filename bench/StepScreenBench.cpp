#include "AgentRoot.h"
#include "Bench.h"
#include "SampleProduct.h"
#include "agents/step-screen/BaseTimelineViewControl.h"
#include "content/launch/QudaAppSettings.h"
#include "services/theming/FranchiseManager.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace QudaPlatform {
namespace {

/// Near the castle's end, where nearly all of its bricks are on show.
double NextTapMs() {
    constexpr int TAPS = 15;
    Bench::SampleProduct castle(Samples::Sku::CASTLE);
    SubModelInfo& model = *castle.Product->SkuInfo->SubModels.front();

    TimelineOptions options;
    options.AppSettings = std::make_shared<QudaAppSettings>();
    options.FranchiseManager = Make<FranchiseManager>();
    options.SkuInfo = castle.Product->SkuInfo;
    options.TimelineContext = TimelineFactory::CreateTimelineContext(
        castle.LoadBricks(), castle.GlobalData->AdditionalBrickData, nullptr, model.BuildingExperience(), nullptr, {},
        model.EnrichmentData(), {}, false);
    options.TimelineContext->TimelineData->DisableBags() = true;
    options.Timeline = TimelineFactory::CreateMergedExploreTimeline(options.TimelineContext);

    const auto root = Make<Bench::AgentRoot>();
    const Ref<BaseTimelineViewControl> screen =
        root->Create<IBaseTimelineViewControl>(options).As<BaseTimelineViewControl>();
    screen->GoToStep(options.Timeline->Timeline().at(options.Timeline->StepCount() - 2 * TAPS));

    std::vector<double> times;
    for (int tap = 0; tap < TAPS; ++tap) {
        while (screen->IsTransitionPlaying()) FrameLoop::RunFrame(100ms);
        const auto start = std::chrono::steady_clock::now();
        screen->Raise(NextButtonClickedEventArgument());
        FrameLoop::RunFrame(16ms);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    screen->Dispose();
    std::ranges::sort(times);
    return times[TAPS / 2];
}

const Bench::Figure NEXT{"Next to the first frame of its transition in the castle, ms", Bench::Goal::AtMost, 16,
                         NextTapMs};

} // namespace
} // namespace QudaPlatform
