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

constexpr int CHANGES = 15;

/// The step screen near the castle's end, where nearly all of its bricks are on show.
struct CastleScreen {
    CastleScreen() {
        SubModelInfo& model = *Castle.Product->SkuInfo->SubModels.front();

        TimelineOptions options;
        options.AppSettings = std::make_shared<QudaAppSettings>();
        options.FranchiseManager = Make<FranchiseManager>();
        options.SkuInfo = Castle.Product->SkuInfo;
        options.TimelineContext = TimelineFactory::CreateTimelineContext(
            Castle.LoadBricks(), Castle.GlobalData->AdditionalBrickData, nullptr, model.BuildingExperience(), nullptr,
            {}, model.EnrichmentData(), {}, false);
        options.TimelineContext->TimelineData->DisableBags() = true;
        options.Timeline = TimelineFactory::CreateMergedExploreTimeline(options.TimelineContext);

        Timeline = options.Timeline;
        Screen = Root->Create<IBaseTimelineViewControl>(options).As<BaseTimelineViewControl>();
        Screen->GoToStep(Timeline->Timeline().at(Timeline->StepCount() - 2 * CHANGES));
    }
    ~CastleScreen() { Screen->Dispose(); }

    Bench::SampleProduct Castle{Samples::Sku::CASTLE};
    Ref<Bench::AgentRoot> Root = Make<Bench::AgentRoot>();
    Ref<InstructionsTimeline> Timeline;
    Ref<BaseTimelineViewControl> Screen;
};

/// The median time of `change`, each after an untimed `settle`.
double MedianChangeMs(const std::function<void()>& settle, const std::function<void()>& change) {
    std::vector<double> times;
    for (int run = 0; run < CHANGES; ++run) {
        settle();
        const auto start = std::chrono::steady_clock::now();
        change();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    return times[CHANGES / 2];
}

double NextTapMs() {
    const CastleScreen castle;
    return MedianChangeMs(
        [&] {
            while (castle.Screen->IsTransitionPlaying()) FrameLoop::RunFrame(100ms);
        },
        [&] {
            castle.Screen->Raise(NextButtonClickedEventArgument());
            FrameLoop::RunFrame(16ms);
        });
}

double SliderStepMs() {
    const CastleScreen castle;
    return MedianChangeMs([] { FrameLoop::RunFrame(16ms); },
                          [&] { castle.Screen->Raise(SliderDragEventArgument(castle.Timeline->Cursor() + 1)); });
}

const Bench::Figure SLIDE{"an instant step change in the castle, ms", Bench::Goal::AtMost, 16, SliderStepMs};
const Bench::Figure NEXT{"Next to the first frame of its transition in the castle, ms", Bench::Goal::AtMost, 16,
                         NextTapMs};

} // namespace
} // namespace QudaPlatform
