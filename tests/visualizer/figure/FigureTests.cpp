/*
 * Checks how a figure chooses and plays its clips: random draws without early repeats, filtering
 * by name, finding what the hands carry, and the rhythm of idles and waves in the animator. The
 * first three work on plain collections and lists. The last loads the rig, gives its behaviour the
 * clip collections, and records state changes frame by frame.
 */
#include "engine/scene/SceneObject.h"
#include "support/engine/Frames.h"
#include "visualizer/figure/TokkelinAnimationBehaviour.h"
#include "visualizer/figure/TokkelinAnimationDriver.h"
#include "visualizer/figure/TokkelinAnimationUtility.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

Ref<AnimationCollection> CollectionOf(const std::vector<std::string>& names) {
    // Each name becomes a bare clip, which is enough because the tests compare clips by name
    // alone.
    return Make<AnimationCollection>(Map(names, [](const std::string& name) { return ClipBuilder(name).Build(); }));
}

std::vector<std::string> Draw(AnimationCollection& collection, int count) {
    std::vector<std::string> names;
    for (int draw = 0; draw < count; ++draw) names.push_back(collection.GetRandomClip()->Name);
    return names;
}

TEST(FigureClips, AreEachDrawnOnceBeforeAnyComesAgain) {
    const auto collection = CollectionOf({"Wave Left", "Wave Right", "Wave Both"});
    const std::vector<std::string> all{"Wave Left", "Wave Right", "Wave Both"};
    // Every run of three draws must hold all three clips, in whatever order. Four cycles also
    // cover the refill once the clips are used up.
    for (int cycle = 0; cycle < 4; ++cycle) EXPECT_THAT(Draw(*collection, 3), UnorderedElementsAreArray(all));

    const LogCapture log;
    const auto empty = CollectionOf({});
    EXPECT_FALSE(empty->GetRandomClip());
    // The second draw shows that an empty collection warns each time, not just once.
    EXPECT_FALSE(empty->GetRandomClip());
    EXPECT_EQ(log.CountOf("AnimationCollection is empty, returning null."), 2);
}

TEST(FigureClips, AreFilteredByNameAndAllKeptWhenNoneMatches) {
    using TokkelAnimationDriverFactory::GetFilteredCollection;
    using Names = std::optional<std::vector<std::string>>;
    const auto waves = CollectionOf({"Wave Left", "Wave Right", "Wave Both"});
    const LogCapture log;
    EXPECT_EQ(GetFilteredCollection(std::nullopt, waves), waves);
    // An empty list of names counts as no filter, just as no list does: the same collection comes
    // back, and nothing is logged.
    EXPECT_EQ(GetFilteredCollection(Names(std::in_place), waves), waves);
    EXPECT_EQ(log.Warnings().size(), 0u);

    // The result follows the order of the collection, not of the request, and a name without a
    // clip is passed over as long as another one matches.
    const auto chosen = GetFilteredCollection(Names({"Wave Both", "Jump", "Wave Left"}), waves);
    EXPECT_THAT(Map(chosen->AnimationClips, [](const AnimationClip* clip) { return clip->Name; }),
                ElementsAre("Wave Left", "Wave Both"));
    // When no name matches, the full collection is returned with a warning, so the figure still
    // has clips to play.
    EXPECT_EQ(GetFilteredCollection(Names({"Jump"}), waves), waves);
    EXPECT_EQ(log.CountOf("No matching animation clips found for the provided identifiers."), 1);
}

TEST(FigureAttachments, ThoseOnAHandAreFoundThroughTheirChainsInEitherOrder) {
    using TokkelinAnimationUtility::GetAttachmentsToHands;
    // Each entry pairs an id with what it is attached to. The sugar reaches the hand by way of the
    // spoon and the cup, while the cap's chain ends at the head.
    const std::vector<Attachment> listed{{"cup", "LeftHand"}, {"spoon", "cup"}, {"sugar", "spoon"}, {"cap", "Head"}};
    const auto ids = [](const std::vector<Attachment>& attachments) {
        return Map(attachments, [](const Attachment& attachment) { return attachment.PersistentId; });
    };
    EXPECT_THAT(ids(GetAttachmentsToHands(listed)), ElementsAre("cup", "spoon", "sugar"));
    // Reversed, the list names each child before its parent. The result must still put parents
    // first, so one pass in list order would not do.
    EXPECT_THAT(ids(GetAttachmentsToHands({listed.rbegin(), listed.rend()})), ElementsAre("cup", "spoon", "sugar"));
    EXPECT_THAT(ids(GetAttachmentsToHands({{"flag", "RightHand"}, {"sock", "LeftFoot"}})), ElementsAre("flag"));
}

TEST(FigureRig, BreaksUpThreeIdlesBeforeEachWave) {
    StaticResourceProvider provider(nullptr);
    SceneObject* rig = provider.GetTokkelinAnimationRig();
    // The test stops here if there is no rig, since everything below dereferences it.
    ASSERT_TRUE(rig);
    Animator& animator = *rig->RequireComponent<TokkelAnimationComponent>()->Animator;
    auto& figure = Require(animator.GetBehaviour<TokkelinAnimationBehaviour>());
    figure.OverrideController = Make<AnimatorOverrideController>(*animator.Controller());
    // The override clips are read from the controller made just above, so the order of these two
    // lines matters. The animator receives the overrides last, once the behaviour has its
    // collections.
    figure.OverrideClips = figure.OverrideController->GetOverrides();
    figure.WaveCollection = provider.GetWaveCollection();
    figure.IdleBreakUpCollection = provider.GetIdleBreakUpCollection();
    figure.StartOnAHighCollection = provider.GetStartOnAHighCollection();
    animator.SetOverrides(figure.OverrideController);

    std::vector<std::string> reactions;
    // Starting from the opening state keeps it from counting as a change.
    AnimatorId last = TokkelinAnimationBehaviour::START_ON_A_HIGH_STATE;
    ASSERT_TRUE(RunUntil(
        [&] {
            const AnimatorStateInfo state = animator.CurrentState();
            // A state lasts many frames but is looked at only on entry. Two break ups in a row are
            // told apart because another state comes between them.
            if (state.Id == last) return false;
            last = state.Id;
            for (const char* reaction :
                 {TokkelinAnimationBehaviour::IDLE_BREAK_UP_STATE, TokkelinAnimationBehaviour::WAVE_STATE}) {
                if (state.IsName(reaction)) reactions.emplace_back(reaction);
            }
            // Six reactions cover one full round of three break ups and a wave, and show that the
            // count starts afresh after it.
            return reactions.size() == 6;
        },
        60s));
    EXPECT_THAT(reactions, ElementsAre("Idle break up", "Idle break up", "Idle break up", "Wave", "Idle break up",
                                       "Idle break up"));
    // It plays a clip drawn from the collection of the state, in place of the state's own.
    EXPECT_THAT(animator.CurrentClip()->Name, testing::AnyOf("Look Around", "Sway", "March"));
    // The rig is destroyed by hand, as it was obtained from the provider and not built under a
    // host.
    rig->Destroy();
}

} // namespace
} // namespace QudaPlatform
