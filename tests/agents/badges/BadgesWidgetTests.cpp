/*
 * Checks how bag numbers become badge labels, first through the static label function and then
 * through a control made by a host, whose log, picture and sizes are read once frames have run.
 */
#include <gmock/gmock.h>

#include "agents/badges/BadgesWidgetPresentation.h"
#include "agents/badges/IBadgesWidgetControl.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"

namespace Testing {
namespace {

TEST(BadgesWidgetTest, JoinsRunsOnlyFromThreeBagsOn) {
    using Labels = std::vector<std::string>;
    EXPECT_EQ(BadgesWidgetPresentation::Labels({3, 4}), (Labels{"3", "4"}));
    EXPECT_EQ(BadgesWidgetPresentation::Labels({3, 4, 5, 8}), (Labels{"3-5", "8"}));
}

TEST(BadgesWidgetTest, ShrinksToFitAndIgnoresRepeats) {
    const auto host = Make<AgentHost>();
    const auto badges = host->Create<IBadgesWidgetControl>();
    EXPECT_TRUE(badges->IsEmpty());

    const LogCapture log;
    badges->SetMaxWidth(100);
    badges->SetBags({7, 3, 4}, true);
    // The same three numbers in another order. The log capture began before both calls, so the
    // count of 1 below shows that this one was taken as a repeat.
    badges->SetBags({3, 4, 7}, true);
    RunFrames();
    SavePicture(Display::Capture(), "badges");
    EXPECT_EQ(log.CountOf("Showing badge 3-4"), 1);
    EXPECT_EQ(RectOf(FindComponent<BadgesWidgetPresentation>())->Size(), Vector2(100, 54));
    EXPECT_NEAR(RectOf(FindComponent<BagBadge>())->ParentRect()->Width(), 26, 0.1f);

    badges->SetBags({}, false);
    EXPECT_TRUE(badges->IsEmpty());
}

} // namespace
} // namespace Testing
