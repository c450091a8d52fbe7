/*
 * Takes the same step's picture twice, without and with a UI canvas as overlay, and compares the
 * two. The overlay must cover its own places, leave the step between them unchanged, and be
 * inactive again afterwards.
 */
#include "engine/ui/ViewBuilder.h"
#include "framework/helpers/TextureExtensions.h"
#include "snapshots/BaseSnapshotUIOverlayController.h"
#include "snapshots/ImageService.h"
#include "support/rendering/BrickStage.h"
#include "support/timeline/SampleTimeline.h"

namespace Testing {
namespace {

using namespace QudaPlatform;
using namespace Engine::Ui;

using OverlaySnapshotTest = BrickStage;

TEST_F(OverlaySnapshotTest, AnOverlayCanvasIsDrawnOverTheStepInTheSamePicture) {
    SampleTimeline harbour(Sku::LIGHTHOUSE);
    const auto images = Make<ImageService>(_main, harbour.Context->ExplosionsManager);
    BiStep* step = harbour.Data->Steps.back();
    // Built inactive, so it can only appear if the service switches it on for the picture.
    auto* overlay = Node("Composition")
                        .With<BaseSnapshotUIOverlayController>()
                        .Set(&Canvas::SetRenderMode, CanvasRenderMode::Camera)
                        .Children({Box("Frame", Color::Blue).Dock(Align::Top, 20),
                                   Box("Corner", Color::Yellow).At(Align::BottomLeft).Size(10)})
                        .Inactive()
                        .Build()
                        ->GetComponent<BaseSnapshotUIOverlayController>();

    // As a composed photo asks: a square of a given size, nothing fitted again, the overlay over the step.
    SnapshotSettings settings;
    settings.OverrideTextureSize = Vector2Int{160, 160};
    settings.RenderNonOverlayUI = true;
    // Taken before the overlay is set, with otherwise equal settings, so that the overlay is the
    // only difference.
    const Bitmap plain = images->GetStepSnapshot(step, nullptr, settings)->ReadBitmap();
    settings.UIOverlayInstance = overlay;
    const Ref<RenderTexture> composed = images->GetStepSnapshot(step, nullptr, settings);
    const Bitmap picture = composed->ReadBitmap();
    SavePicture(picture, "composed-snapshot");

    EXPECT_EQ(composed->Size(), (Vector2Int{160, 160}));
    // Rows count from the bottom: the frame, 20 high, takes rows 140 to 159.
    EXPECT_THAT(PixelAt(picture, {80, 155}), IsColor(Color::Blue)) << "the frame spans the picture's top";
    EXPECT_THAT(PixelAt(picture, {3, 3}), IsColor(Color::Yellow));
    // Cuts out rows 20 to 119, which lie clear of both the yellow corner in rows 0 to 9 and the
    // blue frame.
    const auto below = [](const Bitmap& bitmap) {
        Bitmap part{160, 100, {}};
        for (int y = 20; y < 120; ++y)
            for (int x = 0; x < 160; ++x) part.Pixels.push_back(bitmap.At(x, y));
        return part;
    };
    EXPECT_EQ(CountDifferences(below(plain), below(picture), 2), 0) << "the step shows through between them";
    // Two empty strips would be equal as well, so the step must really be seen in this one.
    EXPECT_TRUE(FindOpaqueBox(below(picture)));
    EXPECT_FALSE(overlay->GetSceneObject()->ActiveSelf()) << "the overlay is hidden again";
}

} // namespace
} // namespace Testing
