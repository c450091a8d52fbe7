/*
 * Measures how much of the screen stays free around the bricks, in the overview and with each path
 * focused, for several products on a phone and a tablet. Room projects the corners of the bricks'
 * bounds through the step camera, and ExpectInside compares the free shares with the margins. The
 * waits matter, because the camera has to be at rest before anything is measured.
 */
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "samples/products/Catalogue.h"
#include "scene/SceneBrick.h"
#include "single-user/hub/HoymPathData.h"
#include "single-user/progress/SkuProgressController.h"
#include "support/engine/Gestures.h"
#include "support/single-user/HubStage.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct Framed {
    std::string Product;
    int SubModel = 0;
    bool IsTablet = false;
};

class HubFraming : public testing::TestWithParam<Framed> {
protected:
    void SetUp() override {
        // Done before the test body creates its HubStage, so the stage is built for the tablet
        // from the start.
        if (GetParam().IsTablet) Device::Describe(Device::SimulatedTablet());
    }
};

/// The share of the screen that the corners of the bricks leave free at the left, right, top and bottom.
Vector4 Room(const Camera& eye, SceneBrickSpan bricks) {
    const Vector2 screen{float(eye.PixelWidth()), float(eye.PixelHeight())};
    // The extremes start inverted so that the first corner replaces them all. The list therefore
    // needs at least one brick.
    Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const SceneBrick* brick : bricks)
        for (const Vector3 corner : brick->GetBrickBounds().Corners()) {
            const Vector3 seen = eye.WorldToScreenPoint(corner);
            low = Vector2::Min(low, {seen.x, seen.y});
            high = Vector2::Max(high, {seen.x, seen.y});
        }
    // Screen y grows upwards, so the top share comes from the highest corner. On a width of 1000,
    // corners from 70 to 930 leave 0.07 at the left and right; a negative share means that bricks
    // reach off the screen.
    return {low.x / screen.x, 1 - high.x / screen.x, 1 - high.y / screen.y, low.y / screen.y};
}

void ExpectInside(const Vector4& room, const Vector4& margins, const std::string& view) {
    // Allows one percent of the screen: a margin of 0.05 passes from 0.04, and a margin of 0 from
    // -0.01.
    constexpr float TOLERANCE = 0.01f;
    EXPECT_GE(room.x, margins.x - TOLERANCE) << view << ", left";
    EXPECT_GE(room.y, margins.y - TOLERANCE) << view << ", right";
    EXPECT_GE(room.z, margins.z - TOLERANCE) << view << ", top";
    EXPECT_GE(room.w, margins.w - TOLERANCE) << view << ", bottom";
}

TEST_P(HubFraming, TheOverviewAndEachPathsFocusKeepTheirBricksInsideTheMargins) {
    HubStage hub(GetParam().Product, GetParam().SubModel);
    Require(hub.Options.SKUProgressController->GetSubModelProgress(hub.Sample.SubModel)).hasPlayedSoahVideo = true;
    const auto context = hub.Context();
    const SharedSceneBrickList& finished = context->Overview.ViewInfo->ActiveBricks;
    hub.Open();
    const Camera& eye = Require(hub.Visualizer().GetStepCamera());
    if (context->HotspotInfos.size() == 1) {
        // The only path is focused at once, and frames the whole model.
        RunFor(10s);
        return ExpectInside(Room(eye, finished), {0, 0, 0.05f, 0}, "the only path");
    }
    ASSERT_TRUE(RunUntil([&] { return !hub.Hotspots().empty(); }, 30s));
    RunFor(1s);
    // The finished model is framed with 7 % free on each side, measured on its exploded bricks; a path with 5 % at
    // the top and the details view below it.
    ExpectInside(Room(eye, finished), {0.05f, 0.05f, 0.05f, 0.05f}, "overview");

    for (const Hoym::Node* path : context->HotspotInfos) {
        const std::string name = Hoym::NameOf(*path);
        // Read again for each path, because the hotspots are laid out anew whenever the overview
        // returns.
        const auto hotspots = hub.Hotspots();
        if (!hotspots.contains(name)) continue;
        Tap(ScreenCenterOf(hotspots.at(name)));
        RunFor(2s);
        SceneBrickList own = OwnBricks(*path, finished);
        // A path with no bricks of its own is measured by those of its bricks that are in the
        // finished model.
        if (own.empty()) own = Hoym::Among(finished, path->SceneBricks);
        ExpectInside(Room(eye, own), {0, 0, 0.05f, 0}, name);
        Tap("DetailsBackButton");
        // All hotspots must be back before the next path is looked up, or it would be skipped as
        // having none.
        ASSERT_TRUE(RunUntil([&] { return hub.Hotspots().size() == hotspots.size(); }, 10s)) << name;
        RunFor(1s);
    }
}

INSTANTIATE_TEST_SUITE_P(, HubFraming,
                         testing::Values(Framed{Sku::WORKSHOP}, Framed{Sku::WORKSHOP, 0, true},
                                         Framed{Sku::ANIMALS_IN_HUB, 0}, Framed{Sku::ANIMALS_IN_HUB, 0, true},
                                         Framed{Sku::ANIMALS_IN_HUB, 1}, Framed{Sku::ANIMALS_IN_HUB, 1, true},
                                         Framed{Sku::ANIMALS_IN_HUB, 2}, Framed{Sku::ANIMALS_IN_HUB, 2, true}),
                         [](const auto& info) {
                             // Test names have to be unique, so the sub-model and the device are
                             // part of them.
                             return fmt::format("{}Model{}{}", info.param.Product, info.param.SubModel,
                                                info.param.IsTablet ? "Tablet" : "Phone");
                         });

} // namespace
} // namespace QudaPlatform
