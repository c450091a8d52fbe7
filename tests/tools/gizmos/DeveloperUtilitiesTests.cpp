/*
 * Checks three developer aids: a drawer that calls functions on each gizmo pass, a test driver of
 * which one instance survives, and helpers that draw boxes as debug lines. The first two need
 * frames to run before their effect shows, whereas the box lines can be read back at once.
 */
#include <gmock/gmock.h>

#include "engine/device/Screen.h"
#include "engine/gizmos/Gizmos.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Frames.h"
#include "tools/gizmos/DebugExtensions.h"
#include "tools/gizmos/GizmoDrawer.h"
#include "tools/testing/Tester.h"

using namespace Engine;
using namespace QudaPlatform;
using namespace Testing;
using testing::SizeIs;

namespace {

// Kept at namespace scope because the callbacks are plain functions and cannot capture; nothing
// resets the counters.
int everyPass = 0;
int nextPassOnly = 0;

void CountEveryPass() { ++everyPass; }
void CountOnce() {
    ++nextPassOnly;
    // Asked for during a pass, it waits for the next one.
    if (nextPassOnly == 1) GizmoDrawer::OnNext(&CountOnce);
}

TEST(GizmoDrawer, CallsItsSubscribersEveryPassAndTheNextOnesOnce) {
    Gizmos::SetEnabled(true);
    GizmoDrawer::Subscribe(&CountEveryPass);
    GizmoDrawer::OnNext(&CountOnce);
    RunFrames(1);
    EXPECT_EQ(everyPass, 1);
    EXPECT_EQ(nextPassOnly, 1);
    RunFrames(3);
    // One pass before and three now make four. CountOnce ran in the first pass, asked for one
    // more, and ran for the last time in the second.
    EXPECT_EQ(everyPass, 4);
    EXPECT_EQ(nextPassOnly, 2);
    // Both ways of subscribing share a single drawer.
    EXPECT_THAT(FindComponents<GizmoDrawer>(), SizeIs(1));
}

class SecondDriver final : public Tester {};

TEST(Tester, OneDriverLivesAndItCanFreeEveryOrientation) {
    auto* first = SceneObject::Create("Driver")->AddComponent<SecondDriver>();
    // The handle turns false once its object is destroyed, which shows that the whole second
    // object goes and not just its component.
    const Handle<SceneObject> second = SceneObject::Create("Another driver");
    second->AddComponent<SecondDriver>();
    RunFrames(1);
    EXPECT_EQ(Tester::Instance(), first);
    EXPECT_FALSE(second);

    first->SetAllOrientations(false);
    EXPECT_EQ(Screen::AutoRotation(), (AutoRotationModes{false, false, false, false}));
    first->SetAllOrientations(true);
    EXPECT_EQ(Screen::AutoRotation(), AutoRotationModes{});
    EXPECT_EQ(Screen::RequestedOrientation(), ScreenOrientation::AutoRotation);

    bool done = false;
    // Setup calls back before it returns, so no frame is run.
    first->Setup([&] { done = true; });
    EXPECT_TRUE(done);
}

TEST(DebugExtensions, DrawsTheTwelveEdgesOfABox) {
    Gizmos::SetEnabled(true);
    const Vector3 center{1, 2, 3}, size{2, 4, 6};
    // The size is the full extent, so the corners lie 1, 2 and 3 away from the center.
    DebugExtensions::DrawWireCube(Bounds(center, size), Color::White, 1);
    const std::vector<DebugLine> lines = Gizmos::Lines();
    ASSERT_THAT(lines, SizeIs(12));
    Vector3 lengths{};
    for (const DebugLine& line : lines) {
        const Vector3 edge = line.To - line.From;
        // Each edge runs along one axis, between two corners.
        EXPECT_EQ((edge.x != 0) + (edge.y != 0) + (edge.z != 0), 1);
        lengths += Vector3{std::abs(edge.x), std::abs(edge.y), std::abs(edge.z)};
        for (const Vector3 end : {line.From, line.To})
            EXPECT_TRUE(std::abs(end.x - center.x) == 1 && std::abs(end.y - center.y) == 2 &&
                        std::abs(end.z - center.z) == 3);
    }
    // Four edges run along each axis: 4 x 2, 4 x 4 and 4 x 6.
    EXPECT_EQ(lengths, (Vector3{8, 16, 24}));
    EXPECT_EQ(DebugExtensions::WithY(center, 9), (Vector3{1, 9, 3}));
}

} // namespace
