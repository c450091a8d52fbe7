#include "samples/products/Catalogue.h"
#include "support/directing/DirectingStage.h"
#include "timeline/data/TimelineData.h"
#include "visualizer/figure/TokkelinResourceProvider.h"

namespace {

using namespace Testing;

/// Takes every change for the entry into the first copy of a multi-build.
struct EnteringCopies final : TransitionSequenceBasedSelector {
    using TransitionSequenceBasedSelector::TransitionSequenceBasedSelector;
    bool HasMultiBuildTransition(const InstructionsTransitionHelper&) const override { return true; }
};

/// A change between two steps of the timeline, by their positions; -1 for none.
struct Change {
    int From;
    int To;
    bool IsInstant;
    std::string Kinds;
    /// Whether the selector made the change instant.
    bool MakesInstant;
};

template <class TSelector = TransitionSequenceBasedSelector>
Ref<TransitionSequence> Build(const DirectingStage& stage, int from, int to, bool instant = false) {
    const TimelineSteps& steps = stage.Sample.Timeline->Timeline();
    const auto selector =
        Make<TSelector>(stage.Sample.Timeline, stage.Sample.Context, stage.Dependencies, nullptr, nullptr, nullptr);
    return selector->BuildSequence(from < 0 ? nullptr : steps.at(from), steps.at(to), instant);
}

void ExpectTransitions(const DirectingStage& stage, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        SCOPED_TRACE(Format("{0} to {1}, instant {2}", change.From, change.To, change.IsInstant));
        const Ref<TransitionSequence> sequence = Build(stage, change.From, change.To, change.IsInstant);
        EXPECT_EQ(KindsIn(*sequence), change.Kinds);
        EXPECT_EQ(sequence->Context->IsInstant, change.MakesInstant);
    }
}

/// The inventor's path: the story opens a bag, six steps need another and end in a finished figure, and a picture
/// follows. Bags are on, and nothing has been opened yet.
struct InventorSelectorTest : GraphicsTest {
    InventorSelectorTest() {
        stage.Dependencies->Bind<ITokkelinResourceProvider>(
            Make<StaticResourceProvider>(stage.Host->Factory->AudioManager));
        stage.Sample.Data->DisableBags() = false;
    }

    DirectingStage stage{Sku::WORKSHOP, "Inventor"};
};

TEST_F(InventorSelectorTest, PutsBagsFigureAndPictureInTheirPlaces) {
    const TimelineSteps& steps = stage.Sample.Timeline->Timeline();
    ASSERT_EQ(Count(steps), 8);
    ASSERT_TRUE(steps[0]->As<MediaStep>() && steps[7]->As<MediaStep>());
    ExpectTransitions(
        stage, {
                   // The story's bag, and then what the first building step needs, without its bag a second time.
                   {-1, 0, false, "BagOpeningTransitionSequence MoveSimpleCameraTransition", false},
                   {-1, 1, false, "BagOpeningTransitionSequence MoveSimpleCameraTransition", false},
                   {1, 2, false, "BagOpeningTransitionSequence MoveSimpleCameraTransition", false},
                   {1, 2, true, "MoveSimpleCameraTransition", true},
                   {3, 2, false, "BagOpeningTransitionSequence MoveSimpleCameraTransition", true},
                   {1, 4, false, "BagOpeningTransitionSequence MoveSimpleCameraTransition", true},
                   {5, 6, false, "TokkelAnimationTransitionSequence MoveSimpleCameraTransition", false},
                   {5, 6, true, "MoveSimpleCameraTransition", true},
                   {6, 7, false, "ImageTransition", false},
               });

    stage.Sample.Data->DisableBags() = true;
    EXPECT_EQ(KindsIn(*Build(stage, 1, 2)), "MoveSimpleCameraTransition");
}

TEST_F(InventorSelectorTest, AMultiBuildComesAfterTheFigureAndTheFirstBag) {
    stage.Sample.Step(6)->Bags() = {1, 2};
    EXPECT_EQ(KindsIn(*Build<EnteringCopies>(stage, 5, 6)),
              "TokkelAnimationTransitionSequence BagOpeningTransitionSequence MultiBuildTransitionSequence "
              "BagOpeningTransitionSequence MoveSimpleCameraTransition");
    EXPECT_EQ(KindsIn(*Build<EnteringCopies>(stage, 5, 6, true)),
              "MultiBuildTransitionSequence MoveSimpleCameraTransition");
}

using MachineSelectorTest = GraphicsTest;

/// The machine's path compares a right and a wrong way, checks two alignments and plays a film half way.
TEST_F(MachineSelectorTest, AComparisonOrACheckTakesTheCameraMoveAndIsLeftAtOnce) {
    const DirectingStage stage(Sku::WORKSHOP, "Machine");
    ASSERT_TRUE(stage.Sample.Step(2)->HasRightVsWrong() && stage.Sample.Step(6)->HasAlignmentValidation());
    ExpectTransitions(stage, {
                                 {1, 2, false, "RightVsWrongTransitionSequence", false},
                                 {2, 3, false, "MoveSimpleCameraTransition", true},
                                 {4, 5, false, "ExitSubBuildTransition", false},
                                 {5, 6, false, "AlignmentValidationTransitionSequence", false},
                                 {6, 7, false, "MoveSimpleCameraTransition", true},
                                 {12, 13, false, "VideoTransition", false},
                                 {13, 14, false, "MoveSimpleCameraTransition", false},
                             });
}

} // namespace
