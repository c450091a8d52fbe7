/*
 * Plays tweens and sequences through simulated frames and checks the values they write, the order
 * of their callbacks and when they end. Most tests animate the fixture's Value with a linear
 * Slide, record callbacks through Note and move time on with Quarters, so every expected value can
 * be worked out from the elapsed quarter seconds. Tweens advance only when a frame runs or when a
 * call such as Complete, Goto or Restart moves them, which is why many checks follow such a call
 * directly.
 */
#include <gmock/gmock.h>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "support/engine/Frames.h"

using namespace Engine;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class TweenTest : public testing::Test {
protected:
    // Linear easing keeps the arithmetic plain: the value is the start plus the distance times the
    // share of the duration that has passed.
    Tween Slide(float end, float duration) {
        return Tweens::Field(nullptr, Value, end, duration).SetEase(Ease::Linear);
    }
    // The callback keeps its own copy of the text but refers to the fixture, so it must not run
    // after the test has ended.
    Action<> Note(std::string text) {
        return [this, text] { Notes.push_back(text); };
    }
    // A quarter of a second is exact in binary, so sums of frames carry no rounding error and many
    // tests can compare floats for equality.
    static void Quarters(int count) {
        while (count-- > 0) FrameLoop::RunFrame(250ms);
    }

    float Value = 0;
    std::vector<std::string> Notes;
};

TEST(Easing, MatchesTheStandardFunctions) {
    const std::tuple<Ease, float, float> cases[] = {
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutBack, 0.5f, 1.0877f},     {Ease::InOutBack, 0.25f, -0.09968f}, {Ease::OutBounce, 0.5f, 0.76563f},
        {Ease::OutElastic, 0.5f, 1.01563f}, {Ease::InOutCirc, 0.25f, 0.06699f},  {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::Flash, 0.25f, 0.25f}};
    // Only the elastic ease gets amplitude 1 here, all others use the default. OutQuad shows the
    // scale: at 0.5 it gives 1 minus 0.5 squared, which is 0.75.
    for (const auto& [ease, progress, eased] : cases)
        EXPECT_NEAR(Easing({ease, ease == Ease::OutElastic ? 1 : Easing::DEFAULT_AMPLITUDE}).Evaluate(progress), eased,
                    1e-4)
            << static_cast<int>(ease);
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndNotifiesInOrder) {
    // No ease is set, so the default one applies, which the value halfway shows to be OutQuad's
    // curve.
    const Tween tween = Tweens::Field(nullptr, Value, 20, 0.5f).SetDelay(0.5f);
    tween.OnStart(Note("start")).OnPlay(Note("play")).OnUpdate(Note("update"));
    tween.OnComplete(Note("complete")).OnKill(Note("kill"));
    const Task<> finished = tween.Finished();
    Quarters(1);
    // Changed during the delay, to show that the start value is read when the delay ends and not
    // when the tween is built.
    Value = 12;
    Quarters(2);
    // Half the duration has passed: 12 plus 0.75 of the remaining 8 is 18. A start read at
    // creation would have given 15.
    EXPECT_EQ(Value, 18);
    Quarters(1);
    EXPECT_EQ(Value, 20);
    // Four frames give three updates, as the first frame falls inside the delay and notifies
    // nobody.
    EXPECT_THAT(Notes, ElementsAre("start", "play", "update", "update", "update", "complete", "kill"));
    EXPECT_TRUE(finished.IsCompleted());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsAloneAndAsASequence) {
    // A loop lasts two frames. With Restart, the frame that ends a loop already shows the start of
    // the next one, so 2 appears only at the very end. Yoyo turns round there, and Incremental
    // starts each loop where the last one ended.
    const std::tuple<LoopType, bool, std::vector<float>> cases[] = {{LoopType::Restart, false, {1, 0, 1, 0, 1, 2}},
                                                                    {LoopType::Restart, true, {1, 0, 1, 0, 1, 2}},
                                                                    {LoopType::Yoyo, false, {1, 2, 1, 0, 1, 2}},
                                                                    {LoopType::Yoyo, true, {1, 2, 1, 0, 1, 2}},
                                                                    {LoopType::Incremental, false, {1, 2, 3, 4, 5, 6}}};
    for (const auto& [type, nested, expected] : cases) {
        Value = 0;
        const Tween tween = nested ? Tween(Sequence::Create().Append(Slide(2, 0.5f))) : Slide(2, 0.5f);
        tween.SetLoops(3, type);
        std::vector<float> seen;
        // Relies on a tween being killed when it completes, a kept one would never leave this
        // loop.
        while (tween.IsActive()) {
            Quarters(1);
            seen.push_back(Value);
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(TweenTest, FromRelativeAndReaiming) {
    // From writes its value at once, before any frame runs.
    const Tween tween = Slide(8, 1).From(4.0f);
    EXPECT_EQ(Value, 4);
    Quarters(1);
    tween.ChangeEndValue(12.0f);
    Quarters(1);
    // Start and elapsed time survive the change of end: halfway from 4 to 12 is 8.
    EXPECT_EQ(Value, 8);
    tween.Kill();
    // Relative means on top of the current value, so 2 is added to 8.
    Slide(2, 1).SetRelative().Complete();
    EXPECT_EQ(Value, 10);
}

TEST_F(TweenTest, ASequenceLaysOutItsEntries) {
    float other = 0;
    // Before the prepend, the slide runs from 0 to 0.5, the nested sequence from 0.5 to 1, and the
    // joined tween starts with the nested one but waits until 1 and ends at 1.25. The prepended
    // interval moves all of this back by 0.25. The last callback is inserted after that, so it
    // stays at 0.
    const Sequence sequence = Sequence::Create()
                                  .Append(Slide(4, 0.5f).OnComplete(Note("first done")))
                                  .AppendCallback(Note("between"))
                                  .Append(Sequence::Create().Append(Slide(0, 0.5f)))
                                  .Join(Tweens::Field(nullptr, other, 1, 0.25f).SetDelay(0.5f))
                                  .PrependInterval(0.25f)
                                  .InsertCallback(0, Note("begin"));
    EXPECT_EQ(sequence.Duration(), 1.5f);
    Quarters(4);
    // After one second the nested slide, which runs from 0.75 to 1.25, is halfway from 4 to 0.
    EXPECT_EQ(Value, 2);
    EXPECT_EQ(other, 0);
    EXPECT_THAT(Notes, ElementsAre("begin", "first done", "between"));
    Quarters(2);
    EXPECT_EQ(other, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, AKeptSequencePlaysBothWays) {
    const Sequence sequence = Sequence::Create().Append(Slide(4, 0.5f)).Append(Slide(10, 0.5f));
    // Without automatic killing the sequence survives its end and can be played again. At time
    // scale 2 a frame moves it by half a second, so it is through in two frames.
    sequence.SetAutoKill(false).SetTimeScale(2).OnComplete(Note("end")).OnRewind(Note("start")).Pause();
    Quarters(1);
    EXPECT_EQ(Value, 0);
    sequence.PlayForward();
    Quarters(3);
    EXPECT_TRUE(sequence.IsComplete());
    sequence.PlayBackwards();
    Quarters(1);
    // One frame back from the end lands on the seam between the two slides, where the value is 4.
    EXPECT_EQ(Value, 4);
    // The first of these frames reaches the start and the second finds the sequence stopped.
    Quarters(2);
    EXPECT_EQ(Value, 0);
    EXPECT_FALSE(sequence.IsPlaying());
    sequence.Complete();
    EXPECT_EQ(Value, 10);
    sequence.Restart();
    EXPECT_EQ(Value, 0);
    EXPECT_THAT(Notes, ElementsAre("end", "start", "end", "start"));
}

TEST_F(TweenTest, EndingEarlyRunsOnlyTheCallbacksAskedFor) {
    // Clears the notes first, so each check sees only the callbacks of its own run.
    const auto make = [&] {
        Notes.clear();
        return Sequence::Create()
            .Append(Slide(1, 1).OnKill(Note("inner kill")))
            .AppendCallback(Note("inserted"))
            .OnComplete(Note("done"));
    };
    make().Kill();
    EXPECT_THAT(Notes, ElementsAre("inner kill"));
    // Completing reports the end but skips callbacks that were placed on the timeline. The members
    // are killed after that.
    make().Complete();
    EXPECT_THAT(Notes, ElementsAre("done", "inner kill"));
    // With true, the sequence is completed before it is killed, and the callbacks on the timeline
    // run too.
    make().Kill(true);
    EXPECT_THAT(Notes, ElementsAre("inserted", "done", "inner kill"));
}

TEST_F(TweenTest, WhatHasNoLengthEndsAtItsFirstUpdate) {
    Sequence::Create().Append(Slide(3, 0)).AppendCallback(Note("inserted")).OnComplete(Note("done"));
    Sequence::Create().OnComplete(Note("empty"));
    // Even with no length nothing happens while building, so callbacks can still be attached
    // before the first frame.
    EXPECT_EQ(Value, 0);
    RunFrames(1);
    EXPECT_EQ(Value, 3);
    EXPECT_THAT(Notes, ElementsAre("inserted", "done", "empty"));
}

TEST_F(TweenTest, CallbacksMayKillReplaceAndThrow) {
    const LogCapture log;
    Sequence sequence = Sequence::Create();
    // The exception is logged once and the sequence goes on to its next member. The later callback
    // holds the variable by reference, so it can kill the running sequence and put a new one in
    // its place, and the rest of the old one must not run.
    sequence.AppendCallback([] { throw Exception("broken"); }).Append(Slide(1, 0.1f).OnComplete([&] {
        sequence.Kill();
        sequence = Sequence::Create().AppendCallback(Note("next"));
    }));
    sequence.AppendCallback(Note("never")).OnComplete(Note("never"));
    Quarters(2);
    EXPECT_THAT(Notes, ElementsAre("next"));
    EXPECT_EQ(log.CountOf("broken"), 1);
}

TEST_F(TweenTest, DiesQuietlyWithItsOwnerWhileItsSequenceCompletes) {
    const LogCapture log;
    Transform* transform = SceneObject::Create()->GetTransform();
    // The task finishes when the tween dies with its owner, although the completion callback does
    // not run. Anything waiting on it would otherwise wait forever.
    const Task<> alone = Tweens::Scale(transform, 2, 1).OnComplete(Note("never")).Finished();
    Sequence::Create().Append(Tweens::MoveX(transform, 1, 1)).OnComplete(Note("done"));
    // An endless sequence whose only member has died must end as well, or the count of active
    // tweens below would not reach zero.
    Sequence::Create().Append(Tweens::MoveY(transform, 1, 1)).SetLoops(Sequence::ENDLESS);
    transform->GetSceneObject()->Destroy();
    Quarters(4);
    EXPECT_TRUE(alone.IsCompleted());
    EXPECT_THAT(Notes, ElementsAre("done"));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(TweenTest, AnOvershootingSequenceLeavesTheTweensOfADestroyedOwnerAlone) {
    const LogCapture log;
    Transform* transform = SceneObject::Create()->GetTransform();
    // The overshooting ease carries the sequence past its end and back, so its members are set
    // again and again. The move must be skipped once its owner is gone, while the joined slide
    // goes on.
    Sequence::Create()
        .Append(Tweens::MoveX(transform, 1, 1).SetEase(Ease::Linear))
        .Join(Slide(10, 1))
        .SetEase(Ease::OutBack)
        .OnComplete(Note("done"));
    Quarters(1);
    transform->GetSceneObject()->Destroy();
    Quarters(1);
    // Halfway, OutBack stands at about 1.088, which puts the slide near 10.88 before it settles at
    // 10.
    EXPECT_GT(Value, 10);
    Quarters(2);
    EXPECT_EQ(Value, 10);
    EXPECT_THAT(Notes, ElementsAre("done"));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(TweenTest, IsFoundByTargetAndCanIgnoreTheTimeScale) {
    SceneObject* target = SceneObject::Create();
    float unscaled = 0;
    Slide(4, 1).SetTarget(target);
    Tweens::Field(nullptr, unscaled, 4, 1).SetEase(Ease::Linear).SetUnscaledTime();
    // Stops scaled time altogether, so only the tween on unscaled time moves in the next frame.
    Time::SetScale(0);
    Quarters(1);
    EXPECT_EQ(Value, 0);
    // Returns how many tweens were killed. The true completes them first, which takes the value to
    // its end.
    EXPECT_EQ(Tweens::Kill(target, true), 1);
    EXPECT_EQ(Value, 4);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
}

TEST_F(TweenTest, TurnsTheShortWayOrLiterallyAndPunchesBack) {
    // Each angle is a quarter of the way from 20. The shortest turn to 340 is 40 degrees back,
    // giving 10. Going there literally is 320 forward, giving 100. Adding 340 gives 20 plus 85,
    // which is 105.
    const std::pair<RotateMode, float> cases[] = {
        {RotateMode::Shortest, 10}, {RotateMode::Beyond360, 100}, {RotateMode::LocalAxisAdd, 105}};
    for (const auto& [mode, angle] : cases) {
        Transform* transform = SceneObject::Create()->GetTransform();
        transform->SetEulerAngles({0, 0, 20});
        Tweens::LocalRotate(transform, Vector3(0, 0, 340), 1, mode).SetEase(Ease::Linear).Goto(0.25f);
        EXPECT_NEAR(transform->EulerAngles().z, angle, 0.01);
    }

    Transform* transform = SceneObject::Create()->GetTransform();
    transform->SetLocalPosition(Vector3::Up);
    const Tween punch = Tweens::PunchPosition(transform, Vector3::Right, 1, 4);
    punch.Goto(0.1f);
    // The punch is added to the position it started from, so the height of 1 stays, and at the end
    // nothing of the push remains.
    EXPECT_EQ(transform->LocalPosition(), Vector3(1, 1, 0));
    punch.Complete();
    EXPECT_EQ(transform->LocalPosition(), Vector3::Up);
}

TEST_F(TweenTest, SequencesBendDelayAndSetTheirMembersAsTheyAreBuilt) {
    // After each number of quarter seconds, the value.
    using Steps = std::vector<std::pair<int, float>>;
    const auto whole = [this](Ease ease) { return Tween(Sequence::Create().Append(Slide(10, 1)).SetEase(ease)); };
    // AtOnce is the value right after building, before any frame. The steps add up: each count of
    // quarters goes on from the step before it. In the endless yoyo a full turn takes four
    // quarters, so 40 of them end where they began, at 0.
    const struct {
        const char* Name;
        std::function<Tween()> Build;
        float AtOnce;
        Steps Expected;
    } cases[] = {
        {"an overshooting ease on the whole", [&] { return whole(Ease::OutBack); }, 0, {{2, 10.877f}, {2, 10}}},
        {"one that starts backwards", [&] { return whole(Ease::InBack); }, 0, {{1, -0.6414f}, {3, 10}}},
        {"an overshoot in every loop",
         [&] { return Tween(Sequence::Create().Append(Slide(10, 1)).SetEase(Ease::OutBack).SetLoops(2)); },
         0,
         {{2, 10.877f}, {2, 0}, {2, 10.877f}, {2, 10}}},
        {"an in-out back on the whole", [&] { return whole(Ease::InOutBack); }, 0, {{1, -0.9968f}, {3, 10}}},
        {"an in-out quint on the whole", [&] { return whole(Ease::InOutQuint); }, 0, {{1, 0.15625f}, {1, 5}}},
        {"a start delay",
         [&] { return Tween(Sequence::Create().Append(Slide(10, 1)).SetDelay(0.5f)); },
         0,
         {{2, 0}, {2, 5}, {2, 10}}},
        {"a from-value set as it is built",
         [&] { return Tween(Sequence::Create().AppendInterval(1).Append(Slide(10, 1).From(4.0f))); },
         4,
         {{4, 4}, {2, 7}, {2, 10}}},
        {"a zero-length member",
         [&] { return Tween(Sequence::Create().Append(Slide(5, 0)).AppendInterval(0.5f).Append(Slide(9, 0.5f))); },
         0,
         {{1, 5}, {1, 5}, {1, 7}, {1, 9}}},
        {"endless yoyo",
         [&] { return Tween(Sequence::Create().Append(Slide(4, 0.5f)).SetLoops(Sequence::ENDLESS, LoopType::Yoyo)); },
         0,
         {{2, 4}, {1, 2}, {1, 0}, {40, 0}, {1, 2}}},
        {"a time scale",
         [&] { return Tween(Sequence::Create().Append(Slide(8, 1)).SetTimeScale(0.5f)); },
         0,
         {{2, 2}, {4, 6}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        // Reset before building, because a from-value is written during the build and the other
        // slides start from what they find here.
        Value = 0;
        const Tween tween = row.Build();
        EXPECT_EQ(Value, row.AtOnce);
        for (const auto& [quarters, value] : row.Expected) {
            Quarters(quarters);
            EXPECT_NEAR(Value, value, 1e-3f) << quarters;
        }
        // The endless row would otherwise keep writing to Value while the next row is measured.
        tween.Kill();
    }
}

TEST_F(TweenTest, AKeptTweenReportsWhereItStandsAndRewinds) {
    const Tween tween = Slide(8, 1).SetAutoKill(false).OnRewind(Note("rewound"));
    // Calls the awaiting operator by hand, to get its task without writing a coroutine. The task
    // finishes at completion, even though the kept tween stays active.
    const Task<> finished = tween.operator co_await();
    Quarters(1);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(tween.Position(), 0.25f);
    // One frame more than needed, to show that the tween rests at its end.
    Quarters(4);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(finished.IsCompleted());
    // Rewinding also pauses: the value stays at 0 over the next frames until Play is called.
    tween.Rewind();
    EXPECT_EQ(Value, 0);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FALSE(tween.IsComplete());
    Quarters(2);
    EXPECT_EQ(Value, 0);
    tween.Play();
    Quarters(2);
    EXPECT_EQ(Value, 4);
    EXPECT_THAT(Notes, ElementsAre("rewound"));
}

TEST(NestedEndlessLoop, IsCompletedWithoutPlayingEveryLoop) {
    int turns = 0;
    const Sequence loop = Sequence::Create().AppendInterval(1).AppendCallback([&] { ++turns; });
    // Completing with callbacks cannot play a loop that has no end. The checks ask only that the
    // callback ran at least once and fewer than 100 times, and leave the exact number open.
    Sequence::Create().Append(loop.SetLoops(Sequence::ENDLESS)).Complete(true);
    EXPECT_GT(turns, 0);
    EXPECT_LT(turns, 100);
}

} // namespace
