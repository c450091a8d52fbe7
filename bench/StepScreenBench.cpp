#include <ctime>

#include "AgentRoot.h"
#include "Bench.h"
#include "SampleProduct.h"
#include "agents/parts-panel/BricksWidgetPresentation.h"
#include "agents/step-screen/BaseTimelineViewControl.h"
#include "content/launch/QudaAppSettings.h"
#include "engine/storage/Files.h"
#include "services/theming/FranchiseManager.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace QudaPlatform {
namespace {

constexpr int CHANGES = 15;

/// The step screen near a product's end, where nearly all of its bricks are on show.
struct ProductScreen {
    explicit ProductScreen(const std::string& number) : Product(number) {
        SubModelInfo& model = *Product.Product->SkuInfo->SubModels.front();

        TimelineOptions options;
        options.AppSettings = std::make_shared<QudaAppSettings>();
        options.FranchiseManager = Make<FranchiseManager>();
        options.SkuInfo = Product.Product->SkuInfo;
        options.TimelineContext = TimelineFactory::CreateTimelineContext(
            Product.LoadBricks(), Product.GlobalData->AdditionalBrickData, nullptr, model.BuildingExperience(), nullptr,
            {}, model.EnrichmentData(), {}, false);
        options.TimelineContext->TimelineData->DisableBags() = true;
        options.Timeline = TimelineFactory::CreateMergedExploreTimeline(options.TimelineContext);

        Timeline = options.Timeline;
        Screen = Root->Create<IBaseTimelineViewControl>(options).As<BaseTimelineViewControl>();
        Screen->GoToStep(Timeline->Timeline().at(Timeline->StepCount() - 2 * CHANGES));
    }
    ~ProductScreen() { Screen->Dispose(); }

    Bench::SampleProduct Product;
    Ref<Bench::AgentRoot> Root = Make<Bench::AgentRoot>();
    Ref<InstructionsTimeline> Timeline;
    Ref<BaseTimelineViewControl> Screen;
};

double MainThreadMs() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

/// The median main-thread time of `change`, each after an untimed `settle`. It is what the frame loses, and on a
/// shared machine the wall clock would measure the neighbours too.
double MedianChangeMs(const std::function<void()>& settle, const std::function<void()>& change) {
    std::vector<double> times;
    for (int run = 0; run < Bench::Times(CHANGES); ++run) {
        settle();
        const double start = MainThreadMs();
        change();
        times.push_back(MainThreadMs() - start);
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

double NextTapMs() {
    const ProductScreen castle(Samples::Sku::CASTLE);
    return MedianChangeMs(
        [&] {
            while (castle.Screen->IsTransitionPlaying()) FrameLoop::RunFrame(100ms);
        },
        [&] {
            castle.Screen->Raise(NextButtonClickedEventArgument());
            FrameLoop::RunFrame(16ms);
        });
}

double SliderStepMs(const std::string& number) {
    const ProductScreen screen(number);
    return MedianChangeMs([] { FrameLoop::RunFrame(16ms); },
                          [&] { screen.Screen->Raise(SliderDragEventArgument(screen.Timeline->Cursor() + 1)); });
}

/// With QUDA_PICTURES set, writes the parts panel's picture as it stands into that folder, as NAME.png, and where
/// each entry shows its part of it as NAME.txt: the same files before and after a change of the panel's code tell
/// that its pictures stayed as they were.
void WritePanelPicture(const std::string& name) {
    const char* folder = std::getenv("QUDA_PICTURES");
    const auto* grid = FindComponent<BricksWidgetPresentation>();
    if (!folder || !grid || grid->ActiveElements().empty()) return;
    auto& picture = dynamic_cast<RenderTexture&>(*grid->ActiveElements().front()->GetSpriteData().Texture);
    const auto copy = Make<Texture2D>(picture.Width(), picture.Height());
    copy->ReadPixels(picture, {0, 0, picture.Width(), picture.Height()});
    Files::WriteBytes(std::filesystem::path(folder) / (name + ".png"), copy->EncodeToPng());
    copy->Destroy();
    std::string places;
    for (const EopElement* element : grid->ActiveElements()) {
        const EopSpriteData sprite = element->GetSpriteData();
        places += fmt::format("uv {} {} {} {}, screen {} {} {} {}\n", sprite.UVRect.x, sprite.UVRect.y,
                              sprite.UVRect.width, sprite.UVRect.height, sprite.ScreenRect.x, sprite.ScreenRect.y,
                              sprite.ScreenRect.width, sprite.ScreenRect.height);
    }
    Files::WriteText(std::filesystem::path(folder) / (name + ".txt"), places);
}

/// A child meets the castle's last two steps, the finished model and the end, on every build, and they cost far more
/// to change to than the steps that the row above samples. Each is reached from the step before it, settled.
double SliderOntoTheEndMs() {
    const ProductScreen castle(Samples::Sku::CASTLE);
    const int count = castle.Timeline->StepCount();
    double slowest = 0;
    for (const int step : {count - 2, count - 1}) {
        slowest = std::max(slowest, MedianChangeMs(
                                        [&] {
                                            castle.Screen->Raise(SliderDragEventArgument(step - 1));
                                            FrameLoop::RunFrame(16ms);
                                        },
                                        [&] { castle.Screen->Raise(SliderDragEventArgument(step)); }));
        WritePanelPicture(fmt::format("castle-step-{}", step));
    }
    return slowest;
}

/// A step change should cost what it changes, which is about as much in a big model as in a small one.
double SliderStepGrowth() {
    const double castle = Bench::MeasureInChild([] { return SliderStepMs(Samples::Sku::CASTLE); });
    const double lighthouse = Bench::MeasureInChild([] { return SliderStepMs(Samples::Sku::LIGHTHOUSE); });
    return castle / lighthouse;
}

const Bench::Figure SLIDE{"an instant step change in the castle, ms", Bench::Goal::AtMost, 4,
                          [] { return SliderStepMs(Samples::Sku::CASTLE); }};
const Bench::Figure SLIDE_TO_END{"the slower instant step change onto one of the castle's last two steps, ms",
                                 Bench::Goal::AtMost, 16, SliderOntoTheEndMs};
const Bench::Figure SLIDE_GROWTH{"an instant step change in the castle over one in the lighthouse", Bench::Goal::AtMost,
                                 2, SliderStepGrowth};
const Bench::Figure NEXT{"Next to the first frame of its transition in the castle, ms", Bench::Goal::AtMost, 8,
                         NextTapMs};

} // namespace
} // namespace QudaPlatform
