/*
 * Draws a red wire cube and a timed green line in front of a camera and looks for their colours in
 * the captured display, to show that gizmos appear once switched on and that a debug line expires.
 */
#include "engine/gizmos/Gizmos.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Display.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace Testing;

struct CubeGizmo : Component, IGizmoDrawer {
    void OnDrawGizmos() override {
        Gizmos::SetColor(Color::Red);
        Gizmos::DrawWireCube({0, 0, 5}, Vector3::One);
    }
};

bool ScreenShows(Color32 color) { return CountPixels(Display::Capture(), color) > 0; }

class GizmoLines : public GraphicsTest {};

TEST_F(GizmoLines, ShowOnlyWhileSwitchedOnAndDebugLinesExpire) {
    SceneObject* eye = SceneObject::Create();
    eye->Tag = "MainCamera";
    eye->AddComponent<Camera>();
    eye->AddComponent<CubeGizmo>();
    RunFrames();
    EXPECT_FALSE(ScreenShows({255, 0, 0}));

    Gizmos::SetEnabled(true);
    DrawDebugLine({-1, 1, 5}, {1, 2, 5}, Color::Green, 1);
    RunFor(0.5s);
    // Twelve edges of the cube and one debug line.
    EXPECT_EQ(Gizmos::Lines().size(), 13u);
    EXPECT_TRUE(ScreenShows({255, 0, 0}));
    EXPECT_TRUE(ScreenShows({0, 255, 0}));
    // Brings the time to 1.5 seconds, past the line's life of 1.
    RunFor(1s);
    EXPECT_FALSE(ScreenShows({0, 255, 0}));
}

} // namespace
} // namespace Engine
