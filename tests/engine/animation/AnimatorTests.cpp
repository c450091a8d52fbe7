/*
 * Builds small controllers in code, plays them on a figure with one arm, and reads the arm's x to
 * tell which clip is applied and how far it has run. Linear slides make the expected position a
 * simple product of time and distance. Some tests let frames drive the animator, while others call
 * Advance to choose the exact step. Clip events, triggers, blends, clip overrides and error
 * reports are checked on the same fixture.
 */
#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Frames.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace Testing;

/// Moves "Arm" along x in one second.
ClipBuilder Slide(std::string name, float from, float to) {
    // With linear easing x is from + (to - from) * t, so a slide from 0 to 10 stands at 5 after
    // half a second.
    return ClipBuilder(std::move(name))
        .Animate("Arm", Animated::Position, {{0, {from, 0, 0}}, {1, {to, 0, 0}, Ease::Linear}});
}

class Animating : public testing::Test {
protected:
    SceneObject* Root = SceneObject::Create("Figure");
    Transform* Arm = SceneObject::Create("Arm", Root->GetTransform())->GetTransform();
    Animator* Player = Root->AddComponent<Animator>();

    float ArmX() const { return Arm->LocalPosition().x; }
};

TEST_F(Animating, ATriggerPlaysItsStateOnceAndItsEventsFireOnce) {
    // The resting place, set before the controller is. "Idle" has no clip, so the arm must be back
    // at -3 once the wave is over.
    Arm->SetLocalPosition({-3, 0, 0});
    Player->SetController(ControllerBuilder("Figure")
                              .State("Idle")
                              .Triggered(Slide("Wave", 0, 10).Call(0, "Mark", "start").CallAtEnd("Mark", "end"))
                              .Then("Wave", "Idle"));
    std::vector<std::string> marks;
    Player->ClipEvent("Mark") += [&](const std::string& mark) { marks.push_back(mark); };
    Player->Speed = 2;

    Player->SetTrigger("Wave");
    // 15 frames are 0.25 s, which speed 2 turns into 0.5 s of the clip.
    RunFrames(15);
    EXPECT_NEAR(ArmX(), 5, 0.01f);
    EXPECT_NEAR(Player->CurrentState().NormalizedTime, 0.5f, 0.01f);
    EXPECT_FALSE(Player->IsTriggerSet("Wave"));

    RunFor(2s);
    EXPECT_EQ(marks, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(Player->CurrentState().IsName("Idle"));
    EXPECT_EQ(ArmX(), -3);
}

TEST_F(Animating, ALoopFiresItsEventEveryRoundEvenInOneLongStep) {
    Player->SetController(ControllerBuilder("Figure").State(Slide("Spin", 0, 4).CallAtEnd("Round").Loop()));
    int rounds = 0;
    Player->ClipEvent("Round") += [&] { ++rounds; };
    // Disabled, so that frames do not move the animation and only the direct Advance calls count.
    Player->SetEnabled(false);
    Player->Advance(1);
    // 1 + 2.25 makes 3.25 rounds: the end is passed three times, twice within this step, and x
    // stands at 0.25 * 4 = 1.
    Player->Advance(2.25f);
    RunFor(1s);
    EXPECT_EQ(rounds, 3);
    EXPECT_FLOAT_EQ(ArmX(), 1);
}

TEST_F(Animating, ATriggerWaitsForAStateThatUsesItAndTheChangeIsBlended) {
    Player->SetController(ControllerBuilder("Figure")
                              .State(Slide("Intro", 0, 0))
                              .State(Slide("Idle", 0, 0))
                              .State(Slide("Far", 8, 8))
                              .Then("Intro", "Idle")
                              .On("Go", "Idle", "Far", 1));
    // Set during "Intro", from which "Go" leads nowhere, so the trigger has to stay set until
    // "Idle" is reached.
    Player->SetTrigger("Go");
    Player->Advance(1);
    EXPECT_TRUE(Player->CurrentState().IsName("Intro"));
    Player->Advance(0);
    Player->Advance(0.25f);
    EXPECT_TRUE(Player->IsInTransition());
    // A quarter of the one-second blend has passed: 0.75 * 0 + 0.25 * 8 = 2.
    EXPECT_FLOAT_EQ(ArmX(), 2);

    // Switching the object off and on starts the controller again from its first state.
    Root->SetActive(false);
    Root->SetActive(true);
    EXPECT_TRUE(Player->CurrentState().IsName("Intro"));
}

struct ClipSwapper : StateMachineBehaviour {
    Ref<AnimationClip> Replacement;

    // Needs overrides to be set on the animator, since their pointer is used unchecked.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        if (state.IsName("Wave")) animator.Overrides()->ApplyOverrides({{animator.CurrentClip(), Replacement}});
    }
};

TEST_F(Animating, ABehaviourSwapsTheClipOfTheStateThatIsEntered) {
    Player->SetController(
        ControllerBuilder("Figure").State("Idle").State(Slide("Wave", 0, 1)).Behaviour<ClipSwapper>());
    // Built from the player's controller, so that must be set first.
    Player->SetOverrides(Make<AnimatorOverrideController>(*Player->Controller()));
    Player->GetBehaviour<ClipSwapper>()->Replacement = Slide("Big wave", 0, 100);
    Player->Play("Wave");
    Player->Advance(0.5f);
    // Half of the replacement's 100. The original clip would give 0.5.
    EXPECT_FLOAT_EQ(ArmX(), 50);
}

TEST_F(Animating, MistakesInAClipOrControllerAreReportedOnce) {
    const LogCapture log;
    // The figure has no "Leg", and three frames must not report that three times.
    Player->SetController(ControllerBuilder("Figure").State(ClipBuilder("Hide").Hold("Leg", Animated::Active, false)));
    RunFrames(3);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_THROW(ControllerBuilder("Figure").State("Idle").Then("Idle", "Nowhere").Build(), ArgumentException);
}

} // namespace
} // namespace Engine
