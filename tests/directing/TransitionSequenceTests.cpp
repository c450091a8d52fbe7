/*
 * Plays sequences of small transitions through a player and checks the order in which things
 * happen. The player's handlers, the sequence's handlers and the transitions themselves append to
 * one string, so a single comparison shows order, repeats and omissions together. Playback is
 * started and forgotten, and a test then moves it on by running frames or by calling the player.
 * The last test stands apart and looks at the warnings of a selector that is given an empty
 * container.
 */
#include <gtest/gtest.h>

#include "directing/TransitionSequenceBasedSelector.h"
#include "engine/async/Wait.h"
#include "framework/agents/DependencyContainer.h"
#include "support/engine/Frames.h"
#include "timeline/TimelineContext.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

/// Takes a second, and notes its start and its clean-up.
class Noted final : public BaseTransitionSequence {
public:
    // Takes a pointer but keeps a reference, so the string must not be null and must outlive the
    // transition.
    Noted(Ref<InstructionsTransitionContext> context, std::string name, std::string* notes)
        : BaseTransitionSequence(std::move(context)), _name(std::move(name)), _notes(*notes) {}

private:
    Task<> PlaySequence() override {
        _notes += _name + " ";
        co_await Wait(Delay(1s));
        // Thrown after the wait, so a failing transition has already noted its start and still has
        // its clean-up ahead.
        if (_name == "failing") throw InvalidOperationException("no bricks");
    }
    void Cleanup() override { _notes += "/" + _name + " "; }

    std::string _name;
    std::string& _notes;
};

struct TransitionSequenceTest : testing::Test {
    TransitionSequenceTest() {
        Player->OnSequenceStarted += [this] { Notes += "started "; };
        Player->OnSequenceCompleted += [this] { Notes += "completed "; };
    }

    Ref<TransitionSequence> Play(const std::vector<std::string>& names, bool instant = false) {
        const auto context = InstructionsTransitionContext::CreateInstance(nullptr, nullptr, Make<TimelineContext>(),
                                                                           {}, {}, {}, {}, {});
        context->IsInstant = instant;
        const auto sequence = Make<TransitionSequence>(context);
        for (const std::string& name : names) sequence->Add(Make<Noted>(context, name, &Notes));
        sequence->OnTransitionStart += [this] { Notes += "first "; };
        sequence->Completed += [this] { Notes += "last"; };
        Player->PlaySequence(sequence).Forget();
        return sequence;
    }

    LogCapture Lines;
    // Declared before Player and so destroyed after it, since the handlers write here.
    std::string Notes;
    Ref<TransitionSequencePlayer> Player = Make<TransitionSequencePlayer>();
};

TEST_F(TransitionSequenceTest, PlaysInOrderAndRefusesASecondSequence) {
    const auto sequence = Play({"a"});
    // Added while "a" is playing, to show that the sequence picks up transitions that join it
    // late.
    sequence->Add(Make<Noted>(sequence->Context, "late", &Notes));
    Play({"refused"});
    // Two transitions of one second each end at about 2 s, which leaves a small margin.
    RunFor(2.2s);
    EXPECT_EQ(Notes, "started first a /a late /late completed last");
    EXPECT_TRUE(Lines.Has("Cannot play a new sequence while another is already playing."));
    EXPECT_FALSE(Player->IsPlaying());
}

TEST_F(TransitionSequenceTest, AnInstantChangeRunsEveryTransitionWithinTheCall) {
    Play({"a", "b"}, true);
    // No frame has run since the call, so the one-second waits did not hold anything up.
    EXPECT_EQ(Notes, "started first a /a b /b completed last");
    EXPECT_EQ(Lines.CountOf("Completing transition of type Noted"), 2);
}

TEST_F(TransitionSequenceTest, CancellingEndsItOnceAndFreesThePlayerAtOnce) {
    const auto sequence = Play({"a", "b", "c"});
    // Index 2 is "c", which is still waiting for its turn when the cancel comes. The handler tells
    // a killed end, "-c", from a regular one, "+c".
    sequence->GetTransitions()[2].As<Noted>()->Completed += [this](bool killed) { Notes += killed ? "-c " : "+c "; };
    // By 1.5 s "a" has ended and "b" is halfway through its wait.
    RunFor(1.5s);
    Player->CancelPlayback();
    // The one that never started is completed without playing, so that it may still leave its end state.
    EXPECT_EQ(std::exchange(Notes, ""), "started first a /a b /b +c completed last");

    // No frame runs between the cancel and this call, so the player must already be free here.
    Play({"next", "skipped"});
    EXPECT_FALSE(Player->CanFastForward());
    Player->Proceed();
    // Long enough for both transitions to play, so the absence of "skipped" is due to Proceed.
    RunFor(3s);
    EXPECT_EQ(Notes, "started first next /next completed last");
    EXPECT_TRUE(Lines.Warnings().empty());
}

TEST_F(TransitionSequenceTest, AFailureIsLoggedAndStillEndsTheSequence) {
    Play({"failing", "skipped"});
    RunFor(3s);
    EXPECT_EQ(Notes, "started first failing /failing completed last");
    EXPECT_EQ(Lines.Errors().size(), 1u);
    EXPECT_FALSE(Player->IsPlaying());
}

TEST(TransitionSequenceSelector, NamesEachAgentAndServiceThatItLacksInTurn) {
    const LogCapture lines;
    // The work under test is done in the constructor, so the object itself is dropped.
    Make<TransitionSequenceBasedSelector>(nullptr, nullptr, Make<DependencyContainer>(), nullptr, nullptr, nullptr);

    std::vector<std::string> expected;
    for (const char* name :
         {"IStepNavigationControl", "IStepVisualizerControl", "IBagVisualizerControl", "IElementOverviewControl",
          "IMultiBuildPreviewControl", "IBagService", "IRightVsWrongControl", "IAlignmentElementsControl",
          "IAlignmentValidationControl", "IImageService", "IVideoPlayerControl", "IAugmentationsControl",
          "IImagePlayerControl", "ITokkelinResourceProvider", "ITrackingService", "ILumoProximityBrickManagerControl"})
        expected.push_back(std::string("Failed to get ") + name + " dependency");
    // Compares the whole list, so a changed order or one extra warning fails too.
    EXPECT_EQ(lines.Warnings(), expected);
}

} // namespace
