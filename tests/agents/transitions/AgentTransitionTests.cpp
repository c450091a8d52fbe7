/*
 * Plays step changes on a directing stage together with the agents that can hold them up: the bag
 * visualizer, the element overview and the right-versus-wrong comparison. GoTo starts a transition
 * on the player, which then runs with time, taps through Proceed or an agent's change of state,
 * while JumpTo goes to a step without playing one. An image service must be bound before such an
 * agent is added. The tests look at whether the player still waits, what the agents show, and the
 * scene left at the end.
 */
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IRightVsWrongControl.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rendering/TRPCamera.h"
#include "samples/products/Catalogue.h"
#include "snapshots/ImageService.h"
#include "support/directing/DirectingStage.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/TimelineData.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "visualizer/navigation/ElementShowHideTween.h"

namespace {

using namespace Testing;

/// The transitions that wait for an agent of the step screen.
struct AgentTransitionTest : GraphicsTest {
    // Checked after each test body, while Lines is still alive: a test that passes its own checks
    // still fails if an error was logged.
    ~AgentTransitionTest() override { EXPECT_EQ(Lines.Errors(), std::vector<std::string>{}); }

    // Binds the service to the stage's dependencies and also returns it, for agents that take it
    // in their options.
    static Ref<ImageService> AddImages(const DirectingStage& stage) {
        const auto images = Make<ImageService>(stage.View->GetStepCamera()->RequireComponent<TRPCamera>(),
                                               stage.Sample.Context->ExplosionsManager.Get());
        stage.Dependencies->Bind<IImageService>(images);
        return images;
    }

    LogCapture Lines;
};

TEST_F(AgentTransitionTest, EachNewBagWaitsForTheBuilderOnceAndAJumpOpensNone) {
    DirectingStage stage(Sku::LIGHTHOUSE);
    AddImages(stage);
    const auto bag =
        stage.Add<IBagVisualizerControl>(CreateBagVisualizerOptions{stage.View->GetStepCamera(), stage.View});
    const auto opened = stage.Host->Collect<BagOpenedEventArgument>();
    stage.Sample.Data->DisableBags() = false;
    BiStep* step = stage.Sample.FirstStep(&BiStep::HasEopContent);
    // Two bags on one step make the transition wait twice, once for each.
    step->Bags() = {1, 2};

    stage.JumpTo(step);
    EXPECT_FALSE(stage.Player->IsPlaying());

    stage.GoTo(step);
    RunFor(10s);
    // Ten seconds without a tap, and the bag is still open: time alone does not end the wait.
    EXPECT_TRUE(stage.Player->IsPlaying() && bag->IsShowingBag());
    stage.Picture("transition-bag");
    // The limit of 30 taps keeps a transition that never ends from hanging the test; ExpectSceneOf
    // then judges where it stopped.
    for (int taps = 0; taps < 30 && stage.Player->IsPlaying(); ++taps) {
        stage.Player->Proceed();
        RunFor(1.5s);
    }
    // The list must be exactly 1, 2. A bag opened by the earlier jump, or one opened twice, would
    // add an entry.
    EXPECT_EQ(Map(*opened, &BagOpenedEventArgument::BagIndex), step->Bags());
    stage.ExpectSceneOf(*step);
    // Both bags have been opened by now, so going to the same step again leaves just the camera
    // move.
    EXPECT_EQ(KindsIn(*stage.GoTo(step)), "MoveSimpleCameraTransition");
}

TEST_F(AgentTransitionTest, ABagPicturesEachLooseKindOnceWithItsCountOrEachBrickForTheYoungest) {
    for (const bool isFourPlus : {false, true}) {
        SCOPED_TRACE(isFourPlus);
        DirectingStage stage(Sku::LIGHTHOUSE);
        AddImages(stage);
        stage.Add<IBagVisualizerControl>(CreateBagVisualizerOptions{stage.View->GetStepCamera(), stage.View});
        stage.Sample.Data->DisableBags() = false;
        stage.Sample.Data->IsFourPlus() = isFourPlus;
        // Its two loose bricks are of one kind.
        BiStep* first = stage.Sample.Step(0);
        first->Bags() = {1};
        stage.GoTo(first);
        RunFrames(2);

        std::vector<std::string> labels;
        std::vector<std::string> pictures;
        for (const Text* text : FindComponents<Text>(true))
            if (text->GetSceneObject()->Name == "Label") labels.push_back(text->GetText());
        // Thirty characters is the length of "LooseElement_BagIndex_1_Brick_", so whatever follows
        // that prefix in a texture's name is left out of the comparison.
        for (const RawImage* image : FindComponents<RawImage>(true))
            if (image->GetSceneObject()->Name == "Image") pictures.push_back(image->GetTexture()->Name.substr(0, 30));
        // With IsFourPlus the two bricks get a picture each and empty labels; otherwise they share
        // one picture labelled "2x".
        const std::vector<std::string> expected =
            isFourPlus ? std::vector<std::string>(2) : std::vector<std::string>{"2x"};
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(pictures, std::vector<std::string>(expected.size(), "LooseElement_BagIndex_1_Brick_"));
        // The bag has not been tapped through, so its playback is cancelled before the stage goes
        // out of scope.
        stage.Player->CancelPlayback();
    }
}

/// Whether the Back button is shown, and whether it takes taps.
std::pair<bool, bool> BackButton() {
    for (const ConfigurableButton* button : FindComponents<ConfigurableButton>(true))
        if (button->GetSceneObject()->Name == "BackButton")
            return {button->RequireComponent<ElementShowHideTween>()->IsVisible(), button->IsEnabled()};
    // The pair returned below equals {false, false}, which some cases expect, so a missing button
    // has to be reported as a failure here.
    ADD_FAILURE() << "There is no Back button.";
    return {};
}

TEST_F(AgentTransitionTest, BackCanBeUsedDuringABagNextToTheStorysBagAndAfterItPastTheFirstStep) {
    struct Case {
        std::string Product;
        std::string Path;
        // An index into the timeline; -1 leaves the stage's current step as it was built.
        int From;
        int To;
        // Both pairs are read as in BackButton: shown first, then enabled. {true, false} after
        // arriving at step 0 means that Back is visible but cannot be used.
        std::pair<bool, bool> During;
        std::pair<bool, bool> After;
    };
    // The inventor's story opens a bag before her first building step, which needs another.
    for (const Case& change : std::vector<Case>{{Sku::LIGHTHOUSE, "", -1, 0, {false, false}, {true, false}},
                                                {Sku::LIGHTHOUSE, "", 0, 1, {false, false}, {true, true}},
                                                {Sku::WORKSHOP, "Inventor", 0, 1, {true, true}, {true, true}}}) {
        SCOPED_TRACE(change.Product + " " + std::to_string(change.To));
        DirectingStage stage(change.Product, change.Path);
        AddImages(stage);
        const auto bag =
            stage.Add<IBagVisualizerControl>(CreateBagVisualizerOptions{stage.View->GetStepCamera(), stage.View});
        stage.Sample.Data->DisableBags() = false;
        const TimelineSteps& steps = stage.Sample.Timeline->Timeline();
        // A bag is added just where the step has none, so that each case has one to wait for and a
        // step's own bags are kept.
        if (BiStep* to = steps[change.To]->As<BiStep>(); to->Bags().empty()) to->Bags() = {1};
        if (change.From >= 0) stage.Current = steps[change.From];

        stage.GoTo(steps[change.To]);
        RunFor(2s);
        // Asserted, since the state of Back during a bag means nothing if no bag is open.
        ASSERT_TRUE(bag->IsShowingBag());
        EXPECT_EQ(BackButton(), change.During);
        for (int taps = 0; taps < 30 && stage.Player->IsPlaying(); ++taps) {
            stage.Player->Proceed();
            RunFor(1.5s);
        }
        EXPECT_FALSE(stage.Player->IsPlaying());
        EXPECT_EQ(BackButton(), change.After);
    }
}

TEST_F(AgentTransitionTest, AFullScreenPanelHoldsTheCameraUntilItIsClosed) {
    DirectingStage stage(Sku::CAR);
    const auto panel = stage.Add<IElementOverviewControl>(
        CreateElementOverviewOptions{.SettingsController = stage.Host->Factory->PlatformAppSettingsController,
                                     .ImageService = AddImages(stage),
                                     .FranchiseManager = stage.Host->Themes});
    panel->SetPreferredState(ElementOverviewState::Fullscreen);
    stage.JumpTo(stage.Sample.Step(0));

    // The overview's transition comes before the camera move, which is why the full-screen panel
    // can hold the camera back.
    EXPECT_EQ(KindsIn(*stage.GoTo(stage.Sample.Step(1))),
              "ElementOverviewTransitionSequence MoveSimpleCameraTransition");
    RunFor(5s);
    EXPECT_TRUE(stage.Player->IsPlaying());
    EXPECT_EQ(panel->State(), ElementOverviewState::Fullscreen);
    // Leaving full screen is what releases the player; the five seconds before it changed nothing.
    panel->Show(ElementOverviewState::Open);
    stage.Finish();
    stage.ExpectSceneOf(*stage.Sample.Step(1));
}

TEST_F(AgentTransitionTest, AnInstantChangeHandsThePanelItsStepOnceAndAHiddenPanelDrawsNothing) {
    /// Counts the panel's batch renders.
    struct CountingImages final : ImageService {
        using ImageService::ImageService;
        int Batches = 0;
        BrickGroupBatchSnapshotResult GetBrickGroupBatchSnapshot(const BatchBrickEntries& bricks,
                                                                 std::optional<float> maximumOrthoSize,
                                                                 bool rebuildBounds, RenderTexture* texture) override {
            ++Batches;
            return ImageService::GetBrickGroupBatchSnapshot(bricks, maximumOrthoSize, rebuildBounds, texture);
        }
    };
    DirectingStage stage(Sku::CAR);
    const auto images = Make<CountingImages>(stage.View->GetStepCamera()->RequireComponent<TRPCamera>(),
                                             stage.Sample.Context->ExplosionsManager.Get());
    // Bound by hand, as AddImages would put a plain ImageService in its place.
    stage.Dependencies->Bind<IImageService>(images);
    const auto panel = stage.Add<IElementOverviewControl>(
        CreateElementOverviewOptions{.SettingsController = stage.Host->Factory->PlatformAppSettingsController,
                                     .ImageService = images,
                                     .FranchiseManager = stage.Host->Themes});
    panel->SetPreferredState(ElementOverviewState::Open);
    stage.JumpTo(stage.Sample.Step(0));

    // Two changes in one frame: each draws its step once, and neither hands the panel its step again later.
    images->Batches = 0;
    stage.GoTo(stage.Sample.Step(1), true);
    stage.GoTo(stage.Sample.Step(2), true);
    EXPECT_EQ(images->Batches, 2);
    // Later frames are given the chance to draw a step again; the count has to stay at 2.
    RunFrames(3);
    EXPECT_EQ(images->Batches, 2);
    EXPECT_EQ(panel->State(), ElementOverviewState::Open);

    // A step without parts hides the panel at once, and what it showed is not drawn again for nobody.
    BiStep* empty = stage.Sample.Step(3);
    empty->DontShowEop() = true;
    images->Batches = 0;
    stage.JumpTo(empty);
    EXPECT_EQ(panel->State(), ElementOverviewState::Hidden);
    EXPECT_EQ(images->Batches, 0);
}

TEST_F(AgentTransitionTest, AComparisonThatIsCutShortShowsAtOnceAndNeverLater) {
    DirectingStage stage(Sku::WORKSHOP, "Machine");
    const auto comparison = stage.Add<IRightVsWrongControl>(
        RightVsWrongOptions{AddImages(stage), {256, 256}, stage.Sample.Context->ExplosionsManager});
    BiStep* step = stage.Sample.FirstStep(&BiStep::HasRightVsWrong);
    comparison->Hide();
    // The reference picture is taken with the comparison hidden, and both later pictures are
    // measured against it.
    const Bitmap without = stage.Picture();
    stage.JumpTo(stage.StepBeside(step, -1));

    stage.GoTo(step);
    RunFor(0.3s);
    // Cut off after 0.3 seconds, the transition must already leave the comparison on screen, so
    // the picture differs from the reference.
    stage.Player->CancelPlayback();
    EXPECT_FALSE(stage.Picture() == without);
    comparison->Hide();
    // Anything left over from the cancelled transition would have three seconds to bring the
    // comparison back and spoil the match.
    RunFor(3s);
    EXPECT_TRUE(stage.Picture() == without);
}

} // namespace
