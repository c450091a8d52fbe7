#include "engine/graphics/Camera.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "scene/SceneBrick.h"
#include "support/engine/Gestures.h"
#include "support/host/Journey.h"

// A real-size step shows the model flat, framed to about half the height of the view, for the child to compare the
// bricks with it, with a check mark to its left. It is drawn larger than it is: the ruler of the elements that need
// measuring, before it, draws those at their true size.

namespace Testing {
namespace {

using namespace Engine;

class RealSize : public Journey, public testing::WithParamInterface<bool> {
protected:
    RealSize() {
        if (GetParam()) Options.Device = quda_simulated_tablet();
    }

    static std::optional<Rect> RectOf(std::string_view path) {
        const std::vector<SceneObject*> found = ScreenSearch::FindActive(path);
        if (found.empty()) return std::nullopt;
        return ScreenRectOf(found.front());
    }

    /// Where the shown bricks are drawn, from the corners of their bounds.
    static Rect ModelRect() {
        const Camera& camera = Require(Camera::Main());
        Vector2 low{Math::MAX_FLOAT, Math::MAX_FLOAT};
        Vector2 high{Math::MIN_FLOAT, Math::MIN_FLOAT};
        for (QudaPlatform::SceneBrick* brick : FindComponents<QudaPlatform::SceneBrick>())
            for (const Handle<Renderer>& renderer : brick->Renderers) {
                if (!renderer || !brick->IsVisible()) continue;
                for (const Vector3 corner : renderer->WorldBounds().Corners()) {
                    const Vector3 seen = camera.WorldToScreenPoint(corner);
                    low = Vector2::Min(low, seen.XY());
                    high = Vector2::Max(high, seen.XY());
                }
            }
        return Rect::FromMinMax(low, high);
    }

    /// Once the camera has come to the step's real-size view and stands still.
    void WaitUntilTheViewStandsStill() {
        const Camera* camera = Camera::Main();
        Vector3 last = camera->GetTransform()->Position();
        int stillFor = 0;
        Host().WaitUntil(
            [&] {
                const Vector3 now = camera->GetTransform()->Position();
                stillFor = now == std::exchange(last, now) ? stillFor + 1 : 0;
                return stillFor >= 15;
            },
            "the camera to stand still");
    }
};

// The mark stood where the model's free space would be if the model stood in the middle of the whole screen; but it
// stands in the middle of the room beside the parts panel, and on a phone and a tablet the mark lay on the panel's
// handle.
TEST_P(RealSize, TheCheckMarkStandsBetweenThePartsPanelAndTheModel) {
    Start(Sku::WORKSHOP);
    Play(
        "wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\ntap BuildButton");
    const auto isRealSizeStep = [] {
        return FindTappable("TimelineView_CloseButtonId") && RectOf("RealSizeCheck/Mark").has_value();
    };
    // Each of the machine's two shafts has an axle measured on such a step.
    for (const char* shaft : {"short", "long"}) {
        int presses = 0;
        for (; presses < 40 && !isRealSizeStep(); ++presses) Play("tap NextButton\nwait 1.5");
        ASSERT_TRUE(isRealSizeStep()) << "no real-size step for the " << shaft << " shaft";
        WaitUntilTheViewStandsStill();
        Picture(std::string("real-size-") + shaft + (GetParam() ? "-tablet" : "-phone"));

        const Rect mark = *RectOf("RealSizeCheck/Mark");
        const Rect model = ModelRect();
        EXPECT_LT(mark.XMax(), model.x) << "the mark " << mark << " is not left of the model " << model;
        for (const char* panel : {"HandleOpen", "Panel/Content"}) {
            const std::optional<Rect> covered = RectOf(panel);
            ASSERT_TRUE(covered) << "no parts panel";
            EXPECT_LT(covered->XMax(), mark.x) << "the mark " << mark << " on " << panel << " " << *covered;
        }
        Play("tap NextButton\nwait 1.5");
    }
}

INSTANTIATE_TEST_SUITE_P(, RealSize, testing::Bool(), [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
} // namespace Testing
