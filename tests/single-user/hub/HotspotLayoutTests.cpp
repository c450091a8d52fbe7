/*
 * Checks where hotspots are placed on a 1000 by 600 area, with y growing upwards.
 */
#include "single-user/hub/HotspotLayout.h"

#include <gtest/gtest.h>

namespace QudaPlatform {
namespace {

constexpr float RADIUS = 20;

HotspotLayout Layout() { return {RADIUS, {1000, 600}, 100}; }

TEST(HotspotLayout, PushesAHotspotAwayFromANearEdgeAndFromTheMenu) {
    // Away from the edges the direction is down; near one it points back inwards. At x = 150 the
    // left edge is far enough, but the menu's 100 is not.
    const std::pair<Vector2, Vector2> cases[] = {{{500, 300}, Vector2::Down},
                                                 {{500, 590}, Vector2::Down},
                                                 {{500, 10}, Vector2::Up},
                                                 {{990, 300}, Vector2::Left},
                                                 {{150, 300}, Vector2::Right}};
    for (const auto& [point, direction] : cases)
        EXPECT_EQ(Layout().GetInitialOffsetDirection(point), direction) << point;
}

TEST(HotspotLayout, MovesASecondHotspotToABrickThatIsClearOfTheFirst) {
    // One layout serves both calls, as it remembers the first hotspot at (500, 280), which is too
    // close to (500, 285).
    HotspotLayout layout = Layout();
    const Vector2 middle(500, 300);
    EXPECT_EQ(layout.SolveOverlaps({middle}, middle), Vector2(500, 280));
    EXPECT_EQ(layout.SolveOverlaps({{500, 285}, {600, 285}}, middle), Vector2(600, 285));
}

} // namespace
} // namespace QudaPlatform
