/*
 * Taps Next through whole sample products, one run per named path, and checks at the steps on the
 * way that the cursor, slider, log and overview panel agree. The step changes collected on the way
 * are compared at the end with the building steps of the timeline.
 */
#include "engine/device/Device.h"
#include "samples/products/Catalogue.h"
#include "support/agents/StepScreenStage.h"
#include "timeline/data/BiStep.h"
#include "timeline/playback/StepChangedEventArgument.h"

namespace Testing {
namespace {

struct Path {
    const char* Name;
    std::string Product;
    bool OnTablet;
};

void PrintTo(const Path& path, std::ostream* out) { *out << path.Name; }

class WholePath : public GraphicsTest, public testing::WithParamInterface<Path> {};

TEST_P(WholePath, NextLeadsThroughEveryStepToTheEnd) {
    const Path& path = GetParam();
    if (path.OnTablet) Device::Describe(Device::SimulatedTablet());
    // The car is opened with an empty path, so its "Car" serves just to name the test and its
    // pictures.
    StepScreenStage stage(path.Product, path.Product == Sku::CAR ? "" : path.Name);
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Info);
    // Collecting starts before Open, so that events sent while the screen opens are in the lists
    // compared at the end.
    const auto changes = stage.Host->Collect<StepChangedEventArgument>();
    const auto completions = stage.Host->Collect<PathCompleteEventArgument>();
    stage.Open();

    // At most LastIndex() + 1 taps: with a last index of 5, taps runs from 0 to 5. A path that
    // never completes therefore ends the loop and fails the count below.
    for (int taps = 0; completions->empty() && taps <= stage.LastIndex(); ++taps) {
        stage.Settle(Format("{0}-{1}", path.Name, 100 + stage.Cursor()));
        const int index = stage.Cursor();
        SCOPED_TRACE(index);
        EXPECT_EQ(stage.Navigation().GetCurrentSliderIndex(), index);
        if (const BiStep* step = stage.Sample.Step(index)) {
            // The log counts from one, so index 0 is looked up as "To step 1/ ".
            EXPECT_TRUE(stage.Log.Has(Format("To step {0}/ {1} / ", index + 1, step->ChronologicalIndex() + 1)));
            if (!step->HasFmp()) {
                EXPECT_TRUE(RunUntil([&] { return stage.ShowsCurrentStep(); }, 10s));
                EXPECT_EQ(stage.Panel().State() == ElementOverviewState::Open, step->HasEopContent());
            }
        }
        stage.Photograph(Format("{0}-{1}", path.Name, 100 + index));
        // A film about a special element may have opened by itself.
        if (SceneObject* close = FindTappable("CloseButton")) Tap(close);
        stage.TapNext();
    }
    EXPECT_EQ(Count(*completions), 1);
    EXPECT_EQ(Map(*changes, &StepChangedEventArgument::StepInfo),
              Filter(stage.Sample.Timeline->Timeline(), [](TimelineStep* step) { return step->As<BiStep>(); }));
}

INSTANTIATE_TEST_SUITE_P(Samples, WholePath,
                         testing::Values(Path{"Car", Sku::CAR, false}, Path{"Harbour", Sku::LIGHTHOUSE, false},
                                         Path{"Cottage", Sku::LIGHTHOUSE, true},
                                         Path{"Lighthouse", Sku::LIGHTHOUSE, true},
                                         Path{"Machine", Sku::WORKSHOP, false}, Path{"Inventor", Sku::WORKSHOP, true}),
                         [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace Testing
