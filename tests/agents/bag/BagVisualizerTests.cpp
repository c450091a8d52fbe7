/*
 * Runs a bag's opening at two levels. The first tests drive a bag directly, through Show, Proceed
 * and the destruction of its scene object, and read which bricks it kept and how the task of the
 * opening ended. The parameterised tests go through the control of a services host with taps,
 * continue signals and simulated time, and judge it by the completion callback and the
 * BagOpenedEventArgument events. Time moves by explicit frame runs, so the order of signals and
 * runs decides which stage of the opening a test meets.
 */
#include "agents/bag/PlasticBag.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "engine/device/Device.h"
#include "engine/physics/Rigidbody.h"
#include "rendering/cameras/CameraPositioningBehaviour.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "snapshots/ImageService.h"
#include "support/engine/Gestures.h"
#include "support/rendering/BrickStage.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace Testing {
namespace {

using PlasticBagTest = BrickStage;

TEST_F(PlasticBagTest, KeepsAHundredBricksAndTheRareColoursAmongThem) {
    std::vector<BrickInfo> infos;
    for (int index = 0; index < 110; ++index) {
        MekLib::Brick* brick = _shop.Describe(index < 90 ? Plastic::RED : Plastic::BLUE);
        infos.push_back({brick, _shop.DraftOf(brick)});
    }
    PlasticBag* bag = PlasticBag::Create();
    const Task<bool> opening = bag->Show(1, true, infos);
    ASSERT_EQ(Count(bag->Bricks()), 100);
    // Of the 110 bricks, 0 to 89 are red and 90 to 109 blue. The 20 blue ones, the rarer colour,
    // come first and leave 80 places for red, filled by 0 to 79, so the last ten red bricks drop
    // out.
    EXPECT_EQ(bag->Bricks().front()->Brick, infos[90].Brick);
    EXPECT_EQ(bag->Bricks().back()->Brick, infos[79].Brick);

    // Destroying the scene object ends the pending opening with false, which lets the await below
    // return instead of waiting for a Proceed.
    bag->GetSceneObject()->Destroy();
    EXPECT_FALSE(Await(opening));
}

TEST_F(PlasticBagTest, LeavesOutABrickTooLargeForTheBagSoThatABagOfOnlySuchBricksShowsEmpty) {
    MekLib::Brick* block = _shop.Describe(Plastic::RED);
    // A plate longer than the bag is wide, however it is turned.
    MekLib::Brick* plate = _shop.Describe(Plastic::GREY);
    for (int stud = 1; stud < 20; ++stud) _shop.AddPart(plate, Plastic::GREY, {float(stud), 0, 0});
    const auto bricksIn = [](PlasticBag* bag, const std::vector<BrickInfo>& infos) {
        const Task<bool> opening = bag->Show(1, true, infos);
        // Collects the described bricks, not the SceneBricks, because the list is compared after
        // the bag has been destroyed.
        std::vector<const MekLib::Brick*> kept;
        for (const SceneBrick* brick : bag->Bricks()) kept.push_back(brick->Brick);
        bag->GetSceneObject()->Destroy();
        EXPECT_FALSE(Await(opening));
        return kept;
    };
    EXPECT_THAT(bricksIn(PlasticBag::Create(), {{block, _shop.DraftOf(block)}, {plate, _shop.DraftOf(plate)}}),
                testing::ElementsAre(block));
    EXPECT_THAT(bricksIn(PlasticBag::Create(), {{plate, _shop.DraftOf(plate)}}), testing::IsEmpty());
}

// Every brick that a bag of the sample products holds fits in the bag, however it is turned: the longest are base
// plates of 12 by 12, 16 by 8 and 20 by 4 studs, each alone in its bag or among smaller bricks.
TEST_F(PlasticBagTest, EveryBrickOfTheSamplesBagsStaysInTheBag) {
    for (const std::string& product :
         {Sku::CAR, Sku::LIGHTHOUSE, Sku::WORKSHOP, Sku::ANIMALS, Sku::CO_BUILDING, Sku::FUNFAIR}) {
        SampleTimeline sample(product);
        for (const auto& [number, infos] : sample.Data->BagBricksInfoMap) {
            // Stickers are taken out before the cap is applied, so a brick dropped for its size in
            // a bag below the cap makes the counts differ.
            const auto bricks =
                std::ranges::count_if(infos, [](const BrickInfo& info) { return !IsStickerBrick(*info.Brick); });
            PlasticBag* bag = PlasticBag::Create();
            const Task<bool> opening = bag->Show(number, true, infos);
            EXPECT_EQ(Count(bag->Bricks()), std::min<std::ptrdiff_t>(bricks, PlasticBag::MAX_BRICKS))
                << product << ", bag " << number;
            bag->GetSceneObject()->Destroy();
            EXPECT_FALSE(Await(opening));
        }
    }
}

TEST_F(PlasticBagTest, AnEmptyBagOpensAndASecondProceedEndsTheOpeningAtOnce) {
    PlasticBag* bag = PlasticBag::Create();
    const Task<bool> opening = bag->Show(3, false, {});
    EXPECT_TRUE(bag->Bricks().empty());
    bag->Proceed();
    // After one Proceed the opening is still running at 0.6 s. No frame runs between the second
    // Proceed and the check that follows it, so that call itself has to complete the task.
    RunFor(0.6s);
    EXPECT_FALSE(opening.IsCompleted());

    bag->Proceed();
    ASSERT_TRUE(opening.IsCompleted());
    EXPECT_TRUE(Await(opening));
    bag->GetSceneObject()->Destroy();
}

/// On a phone and on a tablet, with the host doing what the step screen does with the view's events.
class BagVisualizerTest : public BrickStage, public testing::WithParamInterface<bool> {
protected:
    BagVisualizerTest() {
        // The device is described before the host and the control are made, so that both come up
        // on the simulated phone or tablet.
        Device::Describe(GetParam() ? Device::SimulatedTablet() : Device::SimulatedPhone());
        _host = Make<ServicesHost>();
        _host->Heard += [this](EventArgument& event) {
            if (auto* camera = event.As<SetCameraDataEventArgument>()) _mover->Position(camera->Data);
            if (auto* pipeline = event.As<SetRenderingPipelineDataEventArgument>())
                _main->SetBypassRenderingState(pipeline->BypassRenderingPipeline);
        };
        _bag = _host->Create<IBagVisualizerControl>(CreateBagVisualizerOptions{.Camera = _camera});
        // Collecting starts before a test calls Show, so no opening can be missed, and an empty
        // list means that no bag has reported one.
        _opened = _host->Collect<BagOpenedEventArgument>();
    }

    void Look(const std::string& name) const {
        SavePicture(Display::Capture(), name + (GetParam() ? "-tablet" : "-phone"));
    }

    Ref<ServicesHost> _host;
    Ref<IBagVisualizerControl> _bag;
    std::shared_ptr<std::vector<BagOpenedEventArgument>> _opened;
    // Raised by the callbacks of whichever bag completes. Where two bags share it, the BagIndex of
    // the event tells them apart.
    int _completions = 0;
};

TEST_P(BagVisualizerTest, ShowsLooseElementsThenBurstsAndLeavesNothing) {
    SampleTimeline harbour(Sku::LIGHTHOUSE);
    const Ref<RenderTexture> picture =
        Make<ImageService>(_main, nullptr)
            ->GetBrickSnapshot(harbour.Data->SceneBricksList[0], nullptr, Vector2Int{200, 200});
    // The sample has scene bricks of its own, so what the bag leaves behind is measured as a
    // difference from this count and not against zero.
    const auto sceneBricks = FindComponents<SceneBrick>(true).size();
    _bag->Show(12, true, harbour.Data->BagBricksInfoMap.begin()->second, {{picture, "2x", 3}},
               [this] { ++_completions; });
    RunFrames(2);
    Look("bag");

    Tap(Vector2(300, 300));
    RunFor(1s);
    Look("bag-loose");
    // The first tap brings out the loose elements without physics; rigid bodies appear with the
    // burst that the second tap starts.
    EXPECT_FALSE(FindComponent<Rigidbody>());

    Tap(Vector2(300, 300));
    ASSERT_TRUE(RunUntil([] { return FindComponent<Rigidbody>(); }, 1s));
    RunFor(0.3s);
    Look("bag-burst");
    _bag->SignalContinueInput();
    // Brackets the end of the opening: not yet completed 1.1 s after the continue signal,
    // completed by 1.3 s.
    RunFor(1.1s);
    EXPECT_EQ(_completions, 0);
    RunFor(0.2s);
    EXPECT_EQ(_completions, 1);
    ASSERT_EQ(_opened->size(), 1u);
    EXPECT_EQ(_opened->front().BagIndex, 12);
    // Two taps were made and one continue signal was sent; the signal does not count as a tap.
    EXPECT_EQ(_opened->front().NumberOfTaps, 2);
    EXPECT_FALSE(_bag->IsShowingBag());
    // The picture handed to Show no longer exists once the bag is done, so a caller must not go on
    // using it.
    EXPECT_FALSE(picture.IsAlive());
    EXPECT_EQ(FindComponents<SceneBrick>(true).size(), sceneBricks);
}

TEST_P(BagVisualizerTest, HidingDuringTheReturnOpensNeitherThisBagNorTheNext) {
    _bag->Show(1, true, {}, {{Make<RenderTexture>(8, 8), "1x"}}, [this] { ++_completions; });
    _bag->SignalContinueInput();
    _bag->SignalContinueInput();
    // Hide follows the two signals with no frame run in between, so it meets the first bag before
    // its completion has been reported.
    _bag->Hide();
    _bag->Show(2, true, {}, {}, [this] { ++_completions; });
    // Three seconds is well past the 1.3 s that a completion takes above, so a late one from the
    // hidden bag would be counted here. The second bag got no input and must still be showing.
    RunFor(3s);
    EXPECT_EQ(_completions, 0);
    EXPECT_TRUE(_opened->empty());
    EXPECT_TRUE(_bag->IsShowingBag());
}

TEST_P(BagVisualizerTest, ReportsOnlyTheTapsOnTheBagThatOpened) {
    _bag->Show(1, true, {}, {{Make<RenderTexture>(8, 8), "1x"}}, [this] { ++_completions; });
    RunFrames(2);
    Tap(Vector2(300, 300));
    _bag->Hide();

    _bag->Show(2, true, {}, {}, [this] { ++_completions; });
    RunFrames(2);
    // This bag has no elements to show, so one tap takes it to its completion. A count carried
    // over from the hidden bag would make the reported number 2.
    Tap(Vector2(300, 300));
    ASSERT_TRUE(RunUntil([this] { return _completions == 1; }, 3s));
    ASSERT_EQ(_opened->size(), 1u);
    EXPECT_EQ(_opened->front().BagIndex, 2);
    EXPECT_EQ(_opened->front().NumberOfTaps, 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, BagVisualizerTest, testing::Bool());

} // namespace
} // namespace Testing
