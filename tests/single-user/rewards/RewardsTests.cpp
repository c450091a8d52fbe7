/*
 * Drives the rewards control through a services host, then checks the badge lookup and the
 * confetti colours on their own. The fixture starts each rewards test with the control hidden, and
 * the test follows one badge object through show, collect, hide, a second show and skip, reading
 * the results from the host's event names and tracked data. The two plain tests need no graphics
 * fixture.
 */
#include "engine/ui/Image.h"
#include "single-user/rewards/ConfettiPainter.h"
#include "single-user/rewards/IRewardsControl.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;

struct Rewards : GraphicsTest {
    // Members are built in declaration order, so Host exists before Agent is created from it, and
    // this body runs after both.
    Rewards() { Agent->HideImmediate(); }

    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<IRewardsControl> Agent = Host->Create<IRewardsControl>();
    LogCapture Log;
};

TEST_F(Rewards, ACollectedBadgeIsCarriedOffAndTheNextOneStartsInPlace) {
    Agent->Show(RewardBadgeType::Wing);
    RunFor(1s);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "rewards");
    EXPECT_GT(CountPixels(picture, Colors::Azure800), 5000);
    // The same pointer is read again after the hide and the second show, so the control has to
    // reuse this object rather than build a new badge.
    const Transform* badge = Host->Root->FindDescendant("Badge");
    const Vector3 home = badge->Position();

    Tap("Collect");
    // The second tap lands while the first collect is under way and must add nothing: the event
    // list below holds a single finish.
    Tap("Collect");
    RunFor(0.6s);
    EXPECT_GT(badge->Position().x, home.x);
    RunFor(2s);
    EXPECT_THAT(Host->EventNames, ElementsAre("RewardsCollectFinished"));
    EXPECT_EQ(Host->TrackedData("button_click").at(0)["label"], "RewardsCollectButton");

    bool isHidden = false;
    Agent->Hide([&] { isHidden = Agent->IsHidden(); });
    RunFor(1s);
    EXPECT_TRUE(isHidden);
    Agent->Show(RewardBadgeType::Bed);
    Tap("Skip");
    // Collecting moved the badge to the right of home, so the second show has to put it back
    // exactly.
    EXPECT_EQ(badge->Position(), home);
    EXPECT_EQ(Host->EventNames.back(), "RewardsSkipFinished");
    EXPECT_THROW(Agent->Show(RewardBadgeType::None), ArgumentOutOfRangeException);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

TEST(BadgeMappings, HandOutEachConfiguredBadgeOnce) {
    EXPECT_FALSE(BadgeMappingManager::IsBuildingtechniquesABSKU("900101"));
    // The lighthouse's badge is a flame, for the step that lights its lamp.
    const std::vector<BadgeMapping> lighthouse = BadgeMappingManager::GetRelevantBuildingTechniqueMappings("900102");
    ASSERT_EQ(lighthouse.size(), 1u);
    EXPECT_EQ(lighthouse[0].StepId, "Step #NW");
    EXPECT_EQ(lighthouse[0].BadgeType, RewardBadgeType::Campfire);
    const auto manager = Make<BadgeMappingManager>();
    for (const auto& [sku, step, badge] : BadgeMappingManager::GetRelevantBuildingTechniqueMappings("900304"))
        manager->AddMapping(sku, step, badge);
    // The SKU here differs from the one that was added, so the mapping of 900304 for the same step
    // has to survive.
    manager->RemoveMapping("900305", "Step #FH");
    EXPECT_EQ(manager->GetBadgeType("900304", "Step #FH"), RewardBadgeType::Wing);
    // Without a SKU the removal goes by the step alone, and a lookup that finds nothing yields
    // None.
    manager->RemoveMapping("Step #FH");
    EXPECT_EQ(manager->GetBadgeType("Step #FH"), RewardBadgeType::None);
}

TEST(ConfettiPainter, PaintsHardBandsOfTheThemesColours) {
    SceneObject* confetti = SceneObject::Create();
    const auto* particles = confetti->AddComponent<ParticleSystem>();
    confetti->AddComponent<ConfettiPainter>()->SetFranchiseColours(Color::Red, Color::Green);
    // Exact equality proves a hard band: a gradient blending red into green would give a mixed
    // colour between the two.
    EXPECT_EQ(particles->StartColor.Colors.Evaluate(0.21f), Color::Red);
    EXPECT_EQ(particles->StartColor.Colors.Evaluate(0.71f), Color::Green);
}

} // namespace
} // namespace QudaPlatform
