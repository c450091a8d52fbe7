/*
 * Builds whole sample products as scene bricks and photographs them, to check materials, outlines,
 * stickers, hoses and the way triangles reach the driver. Each test first calls the fixture's
 * build step, which fills the shared brick list in building order, and then picks bricks from that
 * list by position or by kind. Photographs aim the camera at the chosen bricks but leave the
 * visibility of the others alone. Images are compared by counting pixels that match a colour or
 * differ between two pictures.
 */
#include "engine/device/Device.h"
#include "engine/graphics/Graphics.h"
#include "rendering/BoundsTracker.h"
#include "rendering/VisibilityManager.h"
#include "rendering/tools/BrickSpriteService.h"
#include "support/content/LoadedProduct.h"
#include "support/content/VerboseLog.h"
#include "support/engine/DriverCalls.h"
#include "support/rendering/BrickStage.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using namespace Engine;

class SampleBricks : public BrickStage {
protected:
    /// Builds and shows every brick of a product.
    void Build(const std::string& sku) {
        _product.Load(sku);
        const auto paths = _product.LoadAllBricks();
        // Has to exist before the first brick is created, so that the warnings checked at the end
        // cover the whole build.
        const VerboseLog log;
        OrderedSet<MekLib::Brick*> built;
        for (const auto& path : paths) {
            for (const auto& [brick, draft] : path->SubBuildDraft->BricksMap) {
                // The same brick can turn up in the maps of several paths; only its first
                // appearance is built.
                if (!built.insert(brick).second) continue;
                SceneBrick* sceneBrick = SceneBrickFactory::CreateBrick(draft, brick, nullptr, "Brick");
                // A failed assertion leaves only this function, which must return void for that;
                // the calling test goes on.
                ASSERT_TRUE(sceneBrick);
                // A scene brick must stand where the first bone of its first part is, once that
                // position is converted.
                EXPECT_LT(Vector3::Distance(sceneBrick->GetTransform()->Position(),
                                            brick->Parts[0]->Bones()[0]->Transformation.Position.VexelValue()),
                          1e-3);
                for (const Renderer* renderer : sceneBrick->Renderers)
                    EXPECT_TRUE(renderer->SharedMaterial()) << renderer->GetTransform()->Path();
                _bricks.emplace_back(sceneBrick);
            }
        }
        EXPECT_THAT(log.Warnings(), testing::IsEmpty());
        VisibilityManager::SetVisibility(_bricks, SceneBrickVisibility::Visible);
    }

    // Leaves the device size, camera and shadow settings as they are, so a later capture shows the
    // same view.
    Bitmap Photograph(const std::string& name, const SceneBrickList& subject, float yaw = 150) {
        Device::Resize(1200, 800);
        const Bounds box = BoundsTracker(subject).GetBounds(0, false);
        // The distance grows with the subject: extents of (3, 2, 6) have a length of 7 and put the
        // camera 42 away.
        _mover->Position(Record(box.Center, box.Extents.Magnitude() * 6, {25, yaw, 0}));
        _main->ShadowStrength = 0.6f;
        // The plane is taken from all bricks, not just the subject, so a close-up keeps the ground
        // of the whole model.
        _main->SetShadowPlanePosition(Vector3::Up * BoundsTracker::GetShadowPlaneHeight(_bricks));
        RunFrames();
        const Bitmap picture = Display::Capture();
        SavePicture(picture, name);
        return picture;
    }

    LoadedProduct _product;
    SceneBrickList _bricks;
};

TEST_F(SampleBricks, TheCarShowsAtEveryTierWithGhostsAndOutlines) {
    Build(Sku::CAR);
    // The list is in building order: the last four bricks get the outline and the first six become
    // ghosts.
    const SceneBrickList newest(_bricks.end() - 4, _bricks.end());
    VisibilityManager::SetVisibility(SceneBrickList(_bricks.begin(), _bricks.begin() + 6),
                                     SceneBrickVisibility::Ghosted);
    _mover->Position(Record({}, 40));
    _main->PrepareOutline(newest);
    _main->ApplyOutline(newest, {});
    // The outline is applied once, before the loop, and has to survive each change of tier.
    for (const SrpGraphicsTier tier :
         {SrpGraphicsTier::Low, SrpGraphicsTier::Medium, SrpGraphicsTier::High, SrpGraphicsTier::Ultra}) {
        SetTier(tier);
        const Bitmap picture = Photograph("car-" + EnumName(tier), _bricks);
        EXPECT_GT(CountPixels(picture, _main->GetOutlineColor(), 30), 500) << EnumName(tier);
    }
}

// A picture of the castle, its shadows with it, hands the driver 4.7 million triangles. The software rasteriser keeps
// every triangle until it has drawn it, and is handed them in fenced runs; a GPU is handed them as they come, and draws
// the same picture.
TEST_F(SampleBricks, AGpuIsHandedTheWholeCastleWithoutFencesOrDrawsInParts) {
    Build(Sku::CASTLE);
    // Taken before anything is counted, so that work done only for the first picture stays out of
    // both measurements.
    Photograph("castle", _bricks);
    std::map<bool, Bitmap> pictures;
    for (const bool isGpu : {false, true}) {
        SCOPED_TRACE(isGpu ? "a GPU" : "the software rasteriser");
        // Lives for one round of the loop, so the described driver is in force for the GPU picture
        // alone.
        std::optional<DescribedDriver> described;
        if (isGpu) described.emplace(DescribedDriver::HardwareGpu());
        // Work still under way is finished first, and the peak so far is taken and dropped, so
        // that the peak read below belongs to this picture.
        Graphics::Finish();
        Graphics::TakeMostTrianglesInFlight();
        const int64_t draws = Graphics::DrawCount();
        const DriverCalls calls;
        pictures[isGpu] = Photograph(isGpu ? "castle-gpu" : "castle-software", _bricks);
        const int64_t inFlight = Graphics::TakeMostTrianglesInFlight();
        if (isGpu) {
            EXPECT_GT(inFlight, 2'000'000) << "the castle's triangles, all handed over before the picture is read";
            EXPECT_EQ(calls.Fences, 0);
            EXPECT_EQ(calls.Waits, 0);
            // One driver call for each draw counted by the graphics layer means that none was
            // split.
            EXPECT_EQ(calls.Draws, Graphics::DrawCount() - draws) << "no draw in parts";
        } else {
            // With at most 500,000 triangles under way at a time, 4.7 million need at least ten
            // runs, so eight fences is a cautious lower limit.
            EXPECT_GE(calls.Fences, 8);
            EXPECT_LE(inFlight, 500'000);
        }
    }
    EXPECT_EQ(CountDifferences(pictures[false], pictures[true]), 0);
}

TEST_F(SampleBricks, TheLighthouseWearsItsStickers) {
    Build(Sku::LIGHTHOUSE);
    const SceneBrickList stickers = Filter(_bricks, [](const SceneBrick* brick) { return brick->IsStickerBrick; });
    ASSERT_FALSE(stickers.empty());
    const Bitmap dressed = Photograph("lighthouse", _bricks);
    VisibilityManager::SetVisibility(stickers, SceneBrickVisibility::Hidden);
    // Captured with the camera where the photograph left it, so the hidden stickers account for
    // the difference.
    EXPECT_GT(CountDifferences(Display::Capture(), dressed, 30), 100);

    BrickSpriteService service;
    service.Reset();
    const auto sprite = std::make_shared<BrickSpriteData>();
    // Multiplied from the right, the quarter turn is about the sticker's own x axis, however the
    // sticker sits on the model.
    sprite->Rotation = stickers[0]->GetTransform()->Rotation() * Quaternion::Euler(90, 0, 0);
    sprite->SetBricks({stickers[0]}, true);
    EXPECT_GE(sprite->StickerId(), 0);
    service.AddItem(sprite);
    service.ComputeViewports(256, 256, 100, 1);
    service.ComputeSpriteRects();
    const auto atlas = Make<RenderTexture>(256, 256);
    service.RenderSprites(*_camera, *atlas, false, 8, {}, true);
    SavePicture(atlas->ReadBitmap(), "sticker-thumbnail");
    // Of the 65,536 pixels, more than 2,000 must have been drawn over with something other than
    // the background.
    EXPECT_LT(CountPixels(atlas->ReadBitmap(), _camera->BackgroundColor), 256 * 256 - 2000);
}

TEST_F(SampleBricks, TheWorkshopsHoseRunsThroughItsBones) {
    Build(Sku::WORKSHOP);
    const SceneBrickList hoses = Filter(_bricks, [](const SceneBrick* brick) { return brick->IsFlexBrick(); });
    ASSERT_FALSE(hoses.empty());
    // The vertex bounds have to be computed before the brick's bounds are compared with the bones.
    hoses[0]->CalculateVerticesBounds();
    // Starts at the brick's own position, which the build step has matched to the first bone.
    // Starting from the origin would stretch the box to a point that the hose may never touch.
    Bounds bones(hoses[0]->GetTransform()->Position(), {});
    for (const MekLib::Bone* bone : hoses[0]->Brick->Parts[0]->Bones())
        bones.Encapsulate(bone->Transformation.Position.VexelValue());
    // The hose has thickness around its bones, so its box may be somewhat larger than theirs.
    EXPECT_LT(Vector3::Distance(hoses[0]->GetBrickBounds().Center, bones.Center), 0.5f);
    EXPECT_LT(Vector3::Distance(hoses[0]->GetBrickBounds().Extents, bones.Extents), 1);
    Photograph("workshop", _bricks);
    Photograph("hose", hoses, 200);
}

} // namespace
