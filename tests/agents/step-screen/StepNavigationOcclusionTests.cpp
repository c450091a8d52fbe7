/*
 * Checks which events make StepNavigationOcclusion report the Previous and Next buttons as covered
 * or uncovered, and which it leaves unanswered.
 */
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "agents/step-screen/StepNavigationOcclusion.h"
#include "directing/contracts/IElementOverviewControl.h"

#include <gtest/gtest.h>

namespace QudaPlatform {
namespace {

/// Says what a panel shows, not that it covers the buttons.
struct SettingsPanelShowDetail final : SettingsPanelShowEventArgument {};

TEST(StepNavigationOcclusion, OnlyTheFourPanelEventsThemselvesCoverOrUncoverTheButtons) {
    const auto occlusion = [](const EventArgument& event) {
        const auto settings = StepNavigationOcclusion::IsNavigationOcclusionEvent(event);
        // No settings and settings with both flags off are different answers: "none" means that
        // the event says nothing about the buttons, "--" that it uncovers them.
        if (!settings) return std::string("none");
        return std::string(settings->PreviousOccluded ? "P" : "-") + (settings->NextOccluded ? "N" : "-");
    };
    EXPECT_EQ(occlusion(EopEnlargeEnteredEvent()), "PN");
    EXPECT_EQ(occlusion(SettingsPanelShowEventArgument()), "PN");
    EXPECT_EQ(occlusion(EopEnlargeExitedEvent()), "--");
    EXPECT_EQ(occlusion(SettingsPanelHideEventArgument()), "--");
    // This type derives from the show event and still gets "none", so the match is on the exact
    // type, not on the base class.
    EXPECT_EQ(occlusion(SettingsPanelShowDetail()), "none");
    EXPECT_EQ(occlusion(ShowSettingsPanelEventArgument()), "none");
}

} // namespace
} // namespace QudaPlatform
