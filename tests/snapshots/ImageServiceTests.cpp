/*
 * Draws bricks, brick groups, steps and views through an `ImageService` and judges the results by
 * their pixels, their sizes and the rectangles reported for the entries. The fixture's service
 * works on the stage's main camera, so several tests also check that layers, poses, outlines and
 * the main view are as before once a picture is taken. Tests on a sample product first replace
 * that service with one that knows the timeline's explosions manager. The layout tests at the end
 * leave the service out and hand entries, rectangles or items straight to the row packer and the
 * grid solver.
 */
#include "snapshots/ImageService.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/storage/Folders.h"
#include "framework/helpers/TextureExtensions.h"
#include "rendering/CameraUtils.h"
#include "rendering/VisibilityManager.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/BoundsUtils.h"
#include "snapshots/batch/CombineGridSolver.h"
#include "snapshots/batch/SnapshotRowPacker.h"
#include "support/rendering/BrickStage.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/data/BiStep.h"

namespace Testing {
namespace {

using namespace QudaPlatform;

class ImageServiceTest : public BrickStage {
protected:
    // Makes a new group and entry on each call, so that listing `Entry(red)` twice gives two
    // separate entries that share one brick.
    static std::shared_ptr<BatchBrickEntry> Entry(SceneBrick* brick) {
        return BatchBrickEntry::Create(std::make_shared<ElementOverviewGroupEntry>(nullptr, brick, 1));
    }

    // Has no explosions manager. The tests that load a `SampleTimeline` and use the service
    // replace it before they ask for a picture.
    Ref<ImageService> _images = Make<ImageService>(_main, nullptr);
};

TEST_F(ImageServiceTest, PicturesOneBrickAloneAndLeavesTheMainViewAsItWas) {
    SceneBrick* red = _shop.Block(Plastic::RED);
    _shop.Block(Plastic::BLUE, {1, 0, 0});
    // Taken with both bricks on show, for the comparison at the end.
    const Bitmap before = Display::Capture();

    const Bitmap picture = _images->GetBrickSnapshot(red, nullptr, Vector2Int{96, 96})->ReadBitmap();
    const Color32 middle = PixelAtFraction(picture, 0.5f, 0.5f);
    // Red must be over twice as strong as blue, which fails if the blue neighbour at x = 1 covers
    // the middle.
    EXPECT_GT(middle.r, 2 * middle.b);
    EXPECT_EQ(middle.a, 255);
    // `value()` throws if no pixel is opaque. The box must keep off the left and right edges, so
    // the brick is framed whole and not cut off.
    const RectInt drawn = FindOpaqueBox(picture).value();
    EXPECT_TRUE(drawn.x > 0 && drawn.XMax() < 96);
    // Captures the main view anew, so a brick that was left hidden, moved or on another layer
    // would show up here.
    EXPECT_EQ(CountDifferences(before, Display::Capture(), 2), 0);
}

TEST_F(ImageServiceTest, PicturesThatChangeTheirSizeAreStillDrawn) {
    SceneBrick* red = _shop.Block(Plastic::RED);
    const Ref<RenderTexture> lookAlike =
        _images->GetConflictingElementSnapshot(red, nullptr, 1, Vector2Int{64, 64}).first;
    // 64 by 64 was asked for, but this picture may grow in height.
    EXPECT_GT(lookAlike->Size().y, 64);
    const auto [front, tallness] = _images->GetAlignmentElementSnapshot(red, nullptr, 1, Vector2Int{64, 64});
    // The second value is the height of the brick's bounds over their width: a brick 2 wide and 3
    // high would give 1.5.
    EXPECT_NEAR(tallness, red->GetBrickBounds().Size().y / red->GetBrickBounds().Size().x, 0.001f);
    const Ref<RenderTexture> fixed = _images->GetBrickSnapshot(red, nullptr, Vector2Int{64, 64}, 4.0f);
    EXPECT_GT(fixed->Size().x, 64);
    // A texture that was given its new size but never drawn into would pass the size checks above,
    // so the middle of each picture must be opaque too.
    for (RenderTexture* picture : {lookAlike, front, fixed})
        EXPECT_EQ(PixelAtFraction(picture->ReadBitmap(), 0.5f, 0.5f).a, 255);
}

TEST_F(ImageServiceTest, ABrickListedTwiceGoesBackToItsLayerAndPose) {
    // Stands away from the origin, so that a position reset to zero is told apart from one that
    // was put back.
    SceneBrick* red = _shop.Block(Plastic::RED, {2, 0, 0});
    const int layer = red->Renderers[0]->GetSceneObject()->Layer();
    const RenderTexture* first = _images->GetBrickGroupBatchSnapshot({Entry(red), Entry(red)}).RenderTexture;
    // The second entry meets a brick that the first may already have moved. If its state were
    // noted again at that point, the picture's own layer and pose would be put back instead of
    // these.
    EXPECT_EQ(red->Renderers[0]->GetSceneObject()->Layer(), layer);
    EXPECT_EQ(red->GetTransform()->Position(), Vector3(2, 0, 0));

    // An empty list is allowed: it gives back the texture object of the batch before, with an
    // ortho size of 20.
    const BrickGroupBatchSnapshotResult empty = _images->GetBrickGroupBatchSnapshot({});
    EXPECT_EQ(empty.RenderTexture.Get(), first);
    EXPECT_EQ(empty.OrthoSize, 20);
}

/// The next change of visibility then writes only the layers that it changes, and not those of the whole model.
TEST_F(ImageServiceTest, BricksFollowTheirVisibilityAgainOnceTheOutlineAndAPictureInItPutTheirLayersBack) {
    SceneBrick* red = _shop.Block(Plastic::RED);
    SceneBrick* moved = _shop.Block(Plastic::BLUE, {1, 0, 0});
    SceneBrick* apart = _shop.Block(Plastic::BLUE, {2, 0, 0});
    for (SceneBrick* brick : {red, moved, apart}) brick->SetVisibility(SceneBrickVisibility::Visible);
    const auto layerOf = [](const SceneBrick* brick) { return brick->Renderers[0]->GetSceneObject()->Layer(); };
    // The layer that all three must have again at the end, read before the outline moves any
    // brick.
    const int shown = layerOf(red);

    _main->ApplyOutline({}, {red, moved});
    // Moved again by another, which does not put it back.
    moved->SetLayers(RenderConstants::GHOST_LAYER, RenderConstants::GHOST_LAYER);
    // Lists `red` twice and mixes bricks that the outline has moved with `apart`, which it has
    // not.
    _images->GetBrickGroupBatchSnapshot({Entry(red), Entry(moved), Entry(red), Entry(apart)});
    // The picture undoes only its own moves. `apart` followed its visibility before and does so
    // again, while `red` is still held by the outline and must wait for `ResetOutline`.
    EXPECT_TRUE(apart->LayersFollowVisibility());
    EXPECT_FALSE(red->LayersFollowVisibility());
    _main->ResetOutline();

    for (SceneBrick* brick : {red, moved, apart}) EXPECT_EQ(layerOf(brick), shown);
    EXPECT_TRUE(red->LayersFollowVisibility());
    // `moved` is on the right layer again, but the `SetLayers` call in between came from
    // elsewhere, so it does not count as following its visibility, even though its layer now
    // equals that of the others.
    EXPECT_FALSE(moved->LayersFollowVisibility());
    EXPECT_TRUE(apart->LayersFollowVisibility());
}

TEST_F(ImageServiceTest, PicturesTheHiddenBricksOfASampleProduct) {
    SampleTimeline harbour(Sku::LIGHTHOUSE);
    _images = Make<ImageService>(_main, harbour.Context->ExplosionsManager);
    BatchBrickEntries entries;
    // One entry for each unique brick, up to 29. Once the list is full, the loop runs on without
    // adding more.
    for (const auto& [tag, element] : SceneBrick::CountUniqueBricks(harbour.Data->SceneBricksList))
        if (entries.size() < 29) entries.push_back(Entry(element.first));

    const BrickGroupBatchSnapshotResult batch = _images->GetBrickGroupBatchSnapshot(entries);
    const Bitmap sheet = batch.RenderTexture->ReadBitmap();
    SavePicture(sheet, "snapshot-batch");
    ASSERT_EQ(batch.SnapshotObjectEntries.size(), entries.size());
    for (const SnapshotObjectEntry& entry : batch.SnapshotObjectEntries) {
        // The rectangles may have fractions, but the cut-out takes whole pixels: a corner at 10.7
        // is cut from 10.
        const Vector2Int corner = Vector2Int::Floor(entry.ScreenRect.Min());
        const Vector2Int size = Vector2Int::Floor(entry.ScreenRect.Size());
        EXPECT_TRUE(FindOpaqueBox(CutOut(sheet, {corner.x, corner.y, size.x, size.y})));
        // Compares each entry with all others. An entry is told from itself by its address, since
        // its rectangle would overlap itself.
        for (const SnapshotObjectEntry& other : batch.SnapshotObjectEntries)
            EXPECT_TRUE(&other == &entry || !entry.ScreenRect.Overlaps(other.ScreenRect));
    }

    auto settings = SnapshotSettings::Default().WithClearBackground(true).WithGhostedBricks(true).WithTextureSize(
        Vector2Int{300, 200});
    settings.WithOutline(true);
    const Ref<RenderTexture> step = _images->GetStepSnapshot(harbour.Data->Steps.back(), nullptr, settings);
    SavePicture(step->ReadBitmap(), "snapshot-step");
    EXPECT_EQ(step->Size(), (Vector2Int{300, 200}));
    EXPECT_TRUE(FindOpaqueBox(step->ReadBitmap()));
    // The background was asked to be clear, so the corner stays transparent, while the check
    // before it makes sure that something was drawn at all.
    EXPECT_EQ(PixelAt(step->ReadBitmap(), {1, 1}).a, 0);
    // The outline was wanted for the picture only and must not stay on the main camera.
    EXPECT_FALSE(_main->HasOutlinedElements);
}

// Copies of a brick that stand in its very place show as the brick, and a step's outlined picture gives them its mark,
// as the step's own outline does: with a mark each, each was a material of its own, and its draw covered all the
// brick's pixels again, so that a step of thousands of them drew thousands of meshes a picture.
TEST_F(ImageServiceTest, CopiesOfANewBrickInItsPlaceDrawAsTheBrickInAStepsOutlinedPicture) {
    SampleTimeline harbour(Sku::LIGHTHOUSE);
    _images = Make<ImageService>(_main, harbour.Context->ExplosionsManager);
    auto* step = harbour.Data->Steps.back()->As<ZemoraStep>();
    ASSERT_TRUE(step);
    ViewInfo& view = *step->CurrentView;
    // A copy of the list, because each call of `meshesDrawn` replaces the view's active bricks.
    const SceneBrickList shown = view.ActiveBricks.ToVector();
    auto settings = SnapshotSettings::Default().WithTextureSize(Vector2Int{300, 200});
    settings.WithOutline(true);
    // Gives the step that many new red blocks, all in the same default place, and returns how many
    // meshes one picture of it draws.
    const auto meshesDrawn = [&](int copies) {
        SceneBrickList bricks;
        for (int copy = 0; copy < copies; ++copy) bricks.push_back(_shop.Block(Plastic::RED));
        step->OverrideEopBricks(bricks);
        // Starts from the step's own bricks each time, so that the blocks of an earlier call are
        // no longer active.
        SceneBrickList active = shown;
        Append(active, bricks);
        view.ActiveBricks = SharedSceneBrickList(std::move(active));
        // The counter is not reset for a picture, so only the difference tells what this one drew.
        const int64_t before = Graphics::DrawnMeshCount();
        _images->GetStepSnapshot(step, nullptr, settings);
        return Graphics::DrawnMeshCount() - before;
    };

    const int64_t none = meshesDrawn(0);
    const int64_t one = meshesDrawn(1);
    // Shows that the added block is drawn at all. Without this, the next check would also pass if
    // none of the blocks ever reached the picture.
    ASSERT_GT(one, none);
    EXPECT_EQ(meshesDrawn(200), one);
}

TEST_F(ImageServiceTest, AnExtraTurnServesTheNextPictureOnly) {
    SceneBrick* red = _shop.Block(Plastic::RED);
    // Every call takes a new picture, so the order of the calls matters: the first after
    // `SetExtraRotation` uses up the turn, and the second must match `plain` again.
    const auto picture = [&] { return _images->GetBrickSnapshot(red, nullptr, Vector2Int{96, 96})->ReadBitmap(); };
    const Bitmap plain = picture();
    _images->SetExtraRotation({90, 0});
    EXPECT_GT(CountDifferences(plain, picture(), 2), 0);
    EXPECT_EQ(CountDifferences(plain, picture(), 2), 0);
}

TEST_F(ImageServiceTest, AViewPictureHasAtLeastOnePixelAndIsSavedAsAPngWhereAsked) {
    SampleTimeline harbour(Sku::LIGHTHOUSE);
    _images = Make<ImageService>(_main, harbour.Context->ExplosionsManager);
    ViewInfo* view = harbour.Data->Steps.back()->CurrentView;
    const std::filesystem::path folder = Folders::TemporaryCache() / "pictures";
    std::filesystem::create_directories(folder);

    // Three cases: a path without an extension gets ".png", one that has it keeps its name, and
    // with the empty one `SavePngPath` stays unset.
    for (const std::string path : {"plain", "named.png", ""}) {
        // Neither side is usable as a size; both 0 and -5 must be raised to 1.
        auto settings = SnapshotSettings::Default().WithTextureSize(Vector2Int{0, -5});
        if (!path.empty()) settings.SavePngPath = (folder / path).string();
        EXPECT_EQ(_images->GetViewInfoSnapshot(view, nullptr, settings)->Size(), (Vector2Int{1, 1}));
    }
    const auto saved = Map(std::vector(std::filesystem::directory_iterator(folder), {}),
                           [](const auto& file) { return file.path().filename().string(); });
    // The order in which a directory is listed is not specified, so only the set of names counts.
    // Exactly two files also means that the third picture wrote none here.
    EXPECT_THAT(saved, testing::UnorderedElementsAre("plain.png", "named.png"));
}

// Two dozen entries do not fit the view in which the largest fills two fifths of it, which then grows: each entry's
// rectangle must be where its bricks end up, as large as their renderers' box, whichever way the layout took it.
TEST_F(ImageServiceTest, TheLayoutFramesEveryEntryByItsRenderersAlsoOnceTheViewHasGrown) {
    CameraUtils::SetCameraMode(*_camera, true);
    const Vector2 container = _camera->PixelSize().ToVector2();
    for (const bool rebuildsBounds : {true, false}) {
        BatchBrickEntries entries;
        // 23 single bricks, 3 apart, and the assembly below make 24 entries.
        for (int index = 0; index < 23; ++index)
            entries.push_back(Entry(_shop.Block(Plastic::RED, {index * 3.0f, 0, 0})));
        // Two bricks that differ in height and depth, so that the entry's rectangle has to come
        // from the joined bounds of both.
        const SceneBrickList assembly{_shop.Block(Plastic::BLUE, {0, 5, 0}), _shop.Block(Plastic::BLUE, {1, 6, 2})};
        entries.push_back(BatchBrickEntry::Create(std::make_shared<ElementOverviewGroupEntry>(
            assembly, 1, ElementOverviewGroupType::SimpleBuild, nullptr, nullptr)));

        SnapshotRowPacker layout;
        const auto placed = layout.PackObjects(*_camera, entries, container, std::nullopt, rebuildsBounds);
        ASSERT_EQ(placed.size(), entries.size());
        for (const SnapshotObjectEntry& entry : placed) {
            // Measured after packing, from where the bricks stand now, and so independent of the
            // rectangle that the packer reports.
            const Rect seen = BoundsUtils::GetScreenBounds(
                *_camera, BoundsUtils::GetBounds(entry.Data->Bricks, BoundsUtils::BoundType::MeshBounds));
            EXPECT_LT(Vector2::Distance(seen.Center(), entry.ScreenRect.Center()), 0.05f) << rebuildsBounds;
            EXPECT_LT(Vector2::Distance(seen.Size(), entry.ScreenRect.Size()), 0.05f) << rebuildsBounds;
            EXPECT_TRUE(entry.ScreenRect.YMax() <= container.y) << rebuildsBounds;
        }
    }
}

TEST(SnapshotLayoutTest, FillsRowsTallestFirst) {
    std::vector<SnapshotObjectEntry> entries;
    // The positions of 7 are there to be overwritten: packing uses only the sizes.
    for (const float height : {60.0f, 100.0f, 80.0f}) entries.push_back({.ScreenRect = {7, 7, 400, height}});
    ASSERT_TRUE(SnapshotRowPacker::PackRectsRow(entries, {1000, 1000}, 5, 5));
    // Sorted by height, 100 and 80 share the first row: 400 + 5 + 400 = 805 fits in 1000. The
    // third would end at 1210, so it starts a new row at y = 100 + 5 = 105.
    EXPECT_THAT(Map(entries, &SnapshotObjectEntry::ScreenRect),
                testing::ElementsAre(Rect(0, 0, 400, 100), Rect(405, 0, 400, 80), Rect(0, 105, 400, 60)));
    // Two rows need 105 + 60 = 165 in height, which is more than 150.
    EXPECT_FALSE(SnapshotRowPacker::PackRectsRow(entries, {1000, 150}, 5, 5));
}

TEST(SnapshotLayoutTest, ChoosesTheGridWithTheLargestScaleOrNone) {
    CombineGridSolver solver;
    // Five squares of 100 fill three columns and two rows of the 300 by 200 area at scale 1. One
    // row of five would be 500 wide and have to shrink to 0.6.
    solver.AddItem(std::vector(5, Vector2(100, 100)), 0, 0, 0, 0);
    solver.Solve({300, 200});
    EXPECT_EQ(solver.SolutionScale, 1);
    EXPECT_EQ(solver.Items[0].BestGridVariant()->Rows(), 2);

    solver.Solve({0, 200});
    // With no width there is no grid to choose, so whoever reads the variant must expect null.
    EXPECT_EQ(solver.Items[0].BestGridVariant(), nullptr);
}

} // namespace
} // namespace Testing
