/*
 * Checks three helpers for co-building screens: the animator that plays a screen's show and hide
 * sequences, the search for a component by object name, and the copying of members between unlike
 * settings types. The animator cases share a fixture whose sequences write their progress into
 * plain numbers and whose callbacks add words to a list, so that both end values and call order
 * can be compared. Time passes only where a case runs frames.
 */
#include "co-building/ui/ObjectExtensions.h"
#include "co-building/ui/TransformExtensions.h"
#include "co-building/ui/VarnelShowHideAnimator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;

struct Animator : testing::Test {
    Animator() {
        Subject->ShowSequence = Sweep(Shown);
        Subject->HideSequence = Sweep(Hidden);
    }
    // Destroys whatever Screen points to, so a case that destroys the screen itself must put
    // another in its place.
    ~Animator() override { Screen->Destroy(); }

    /// One second from 0 to 1, built as a screen builds its own.
    Sequence Sweep(float& value) {
        // Without auto-kill a finished sequence stays alive and can be asked about or played
        // again; paused, it waits for the animator to play it. Its natural length is one second,
        // so any other timing in the cases comes from the animator.
        return Sequence::Create(Subject)
            .Append(Tweens::Value(Subject, 0.0f, 1.0f, 1, [&value](float now) { value = now; }))
            .SetAutoKill(false)
            .Pause();
    }
    Action<> Note(std::string what) {
        return [this, what] { Heard.push_back(what); };
    }

    SceneObject* Screen = SceneObject::Create<RectTransform>("Screen");
    VarnelShowHideAnimator* Subject = Screen->AddComponent<VarnelShowHideAnimator>();
    float Shown = 0, Hidden = 0;
    std::vector<std::string> Heard;
};

TEST_F(Animator, AShowTakesHalfASecondByDefaultAndAFinishedOneIsNotPlayedAgain) {
    // A duration of -1 selects the default: nothing is heard after 0.4 seconds, and by 0.6 the
    // half second is over.
    Subject->AnimateShow(Note("shown"), -1);
    EXPECT_TRUE(Subject->IsShowing());
    RunFor(0.4s);
    EXPECT_THAT(Heard, testing::IsEmpty());
    RunFor(0.2s);
    EXPECT_EQ(Shown, 1);
    // Still showing at rest, so that the back key works.
    EXPECT_TRUE(Subject->IsShowing());

    // The sequence already stands at its end, so the two seconds are not used and the callback
    // comes within the call, before any frame runs.
    Subject->AnimateShow(Note("again"), 2);
    EXPECT_THAT(Heard, ElementsAre("shown", "again"));
}

TEST_F(Animator, AHideEndsTheShowingAndCountsAsHiddenOnceItHasCompleted) {
    Subject->AnimateShow(nullptr, 0);
    Subject->AnimateHide(Note("hidden"), 0.25f);
    EXPECT_FALSE(Subject->IsShowing());
    // While the hide is under way, neither answer is true: the screen no longer shows and is not
    // yet hidden.
    EXPECT_FALSE(Subject->IsHidden());
    RunFor(0.3s);
    EXPECT_TRUE(Subject->IsHidden());
    EXPECT_THAT(Heard, ElementsAre("hidden"));
}

TEST_F(Animator, AnImmediatePlayStaysAtItsEndWithoutTheSequencesOwnCallbacks) {
    // These belong to the sequence and not to the call. An immediate play must reach the end
    // without setting them off, and the extra frames would bring out a late callback or a rewind.
    Subject->HideSequence.OnComplete(Note("own completion")).OnRewind(Note("own rewind"));
    Subject->AnimateHide(Note("jumped"), 0);
    RunFrames(3);
    EXPECT_EQ(Hidden, 1);
    EXPECT_TRUE(Subject->IsHidden());
    EXPECT_THAT(Heard, ElementsAre("jumped"));
}

TEST_F(Animator, WithoutSequencesBothCallBackAtOnceAndNothingIsShowing) {
    // Missing sequences are allowed. The callbacks still have to come, or a caller waiting for
    // them would hang.
    Subject->ShowSequence = nullptr;
    Subject->HideSequence = nullptr;
    Subject->AnimateShow(Note("show"));
    Subject->AnimateHide(Note("hide"));
    EXPECT_THAT(Heard, ElementsAre("show", "hide"));
    EXPECT_FALSE(Subject->IsShowing());
    EXPECT_FALSE(Subject->IsHidden());
}

TEST_F(Animator, ADestroyedAnimatorStopsItsSequencesWithoutCompletingThem) {
    Subject->AnimateShow(Note("shown"), 1);
    // A handle of its own, because the animator that holds the other one goes with the screen.
    const Sequence show = Subject->ShowSequence;
    RunFor(0.2s);
    Screen->Destroy();
    // Longer than the one-second show, so a sequence that had lived on would have completed and
    // been heard.
    RunFor(1.5s);
    EXPECT_FALSE(show.IsActive());
    EXPECT_THAT(Heard, testing::IsEmpty());
    // Gives the fixture's destructor a live object to destroy.
    Screen = SceneObject::Create<RectTransform>("Next");
}

TEST(FindComponent, TakesTheRootOrTheFirstNamesakeDepthFirstAndNeverALaterOne) {
    SceneObject* root = SceneObject::Create<RectTransform>("Title");
    root->AddComponent<Image>();
    const auto child = [](SceneObject* parent, const char* name) {
        SceneObject* object = SceneObject::Create<RectTransform>(name);
        object->GetTransform()->SetParent(parent->GetTransform());
        return object;
    };
    SceneObject* panel = child(root, "Panel");
    SceneObject* first = child(panel, "Label");
    SceneObject* second = child(root, "Label");
    second->AddComponent<Image>();
    // An inactive object still counts in the search: this Label is the first of its name, and Deep
    // below it is found as well.
    first->SetActive(false);
    child(first, "Deep")->AddComponent<Image>();

    const Transform* top = root->GetTransform();
    EXPECT_EQ(TransformExtensions::FindComponent<Image>(top, "Title"), root->GetComponent<Image>());
    // The Label under Panel comes first depth-first and has no Image. The search stops at that
    // namesake, so the Image on the later Label is not returned.
    EXPECT_EQ(TransformExtensions::FindComponent<Image>(top, "Label"), nullptr);
    EXPECT_NE(TransformExtensions::FindComponent<Image>(top, "Deep"), nullptr);
    EXPECT_EQ(TransformExtensions::FindComponent<Image>(top, "Missing"), nullptr);
    root->Destroy();
}

// The two types share names on purpose but differ behind them: Speed is a float here and a bool
// there, and Version can be written only on this side.
struct LightSettings {
    int Count = 0;
    std::string Label;
    float Speed = 0;
    int Version = 7;
    DESCRIBE(LightSettings, Count, Label, Speed, Version)
};

struct RichSettings {
    int Count = 0;
    std::string Label;
    bool Speed = false;
    const int Version = 1;
    double Extra = 0;
    // Described like the data members although it is a method; the other type has no such name, so
    // it is passed over.
    int Doubled() const { return Count * 2; }
    DESCRIBE(RichSettings, Count, Label, Speed, Version, Extra, Doubled)
};

TEST(CopyPropertiesTo, CopiesTheMembersThatBothNameAndPassesOverTheRest) {
    RichSettings target{.Count = 0, .Label = "", .Speed = true, .Extra = 2.5};
    LogCapture log;
    // Count and Label match in name and type and are copied. Speed does not convert, so the target
    // keeps its own value and a failure is logged; the constant Version stays 1 instead of
    // becoming 7.
    ObjectExtensions::CopyPropertiesTo(LightSettings{.Count = 4, .Label = "bright", .Speed = 3}, target);
    EXPECT_EQ(target.Count, 4);
    EXPECT_EQ(target.Label, "bright");
    EXPECT_TRUE(target.Speed);
    EXPECT_EQ(target.Extra, 2.5);
    EXPECT_EQ(target.Version, 1);
    EXPECT_EQ(log.CountOf("Failed to copy field Speed"), 1);

    LightSettings back;
    ObjectExtensions::CopyPropertiesTo(target, back);
    EXPECT_EQ(back.Count, 4);
    // The capture has been running since before the first copy, so the count covers both
    // directions together.
    EXPECT_EQ(log.Warnings().size(), 2u);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
