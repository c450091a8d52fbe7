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

/// The inventor's path: the story opens a bag, six steps need another and end in a finished figure, and a picture
/// follows. Bags are on, and nothing has been opened yet.
struct SelectorTest : GraphicsTest {
    SelectorTest() {
        stage.Dependencies->Bind<ITokkelinResourceProvider>(
            Make<StaticResourceProvider>(stage.Host->Factory->AudioManager));
        stage.Sample.Data->DisableBags() = false;
    }

    template <class TSelector = TransitionSequenceBasedSelector>
    Ref<TransitionSequence> Build(int from, int to, bool instant = false) const {
        const auto selector =
            Make<TSelector>(stage.Sample.Timeline, stage.Sample.Context, stage.Dependencies, nullptr, nullptr, nullptr);
        return selector->BuildSequence(from < 0 ? nullptr : Steps().at(from), Steps().at(to), instant);
    }
    const TimelineSteps& Steps() const { return stage.Sample.Timeline->Timeline(); }

    DirectingStage stage{Sku::WORKSHOP, "Inventor"};
};

TEST_F(SelectorTest, PutsEachTransitionThatAChangeNeedsInItsPlace) {
    ASSERT_EQ(Count(Steps()), 8);
    ASSERT_TRUE(Steps()[0]->As<MediaStep>() && Steps()[7]->As<MediaStep>());
    struct Case {
        int From;
        int To;
        bool IsInstant;
        std::string Kinds;
        bool MakesInstant;
    };
    const std::vector<Case> cases{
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
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(Format("{0} to {1}, instant {2}", change.From, change.To, change.IsInstant));
        const Ref<TransitionSequence> sequence = Build(change.From, change.To, change.IsInstant);
        EXPECT_EQ(KindsIn(*sequence), change.Kinds);
        EXPECT_EQ(sequence->Context->IsInstant, change.MakesInstant);
    }

    stage.Sample.Data->DisableBags() = true;
    EXPECT_EQ(KindsIn(*Build(1, 2)), "MoveSimpleCameraTransition");
}

TEST_F(SelectorTest, AMultiBuildComesAfterTheFigureAndTheFirstBag) {
    Steps()[6]->As<BiStep>()->Bags() = {1, 2};
    EXPECT_EQ(KindsIn(*Build<EnteringCopies>(5, 6)),
              "TokkelAnimationTransitionSequence BagOpeningTransitionSequence MultiBuildTransitionSequence "
              "BagOpeningTransitionSequence MoveSimpleCameraTransition");
    EXPECT_EQ(KindsIn(*Build<EnteringCopies>(5, 6, true)), "MultiBuildTransitionSequence MoveSimpleCameraTransition");
}

} // namespace
