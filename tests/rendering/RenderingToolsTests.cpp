/*
 * Checks the tools that turn bricks and interface images into pictures: sprite atlases, rounded
 * images, trimmed and exported textures, light harmonics and a particle texture. The sprite tests
 * follow one course: a sprite gets its bricks, joins a service, is given a place in the atlas and
 * is then rendered. Drawing is judged by reading pixels back, measuring by comparing with known
 * geometry. A view attached to a sprite may move its brick while it is measured or drawn, and the
 * brick must be back in place afterwards.
 */
#include "engine/storage/Folders.h"
#include "engine/ui/Canvas.h"
#include "rendering/tools/BrickSpriteService.h"
#include "rendering/tools/ButtonMeshEffect.h"
#include "rendering/tools/ImageWithRoundedCorners.h"
#include "rendering/tools/SnapshotUtils.h"
#include "rendering/tools/SphericalHarmonicsGenerator.h"
#include "rendering/tools/Texture2DExtensions.h"
#include "rendering/tools/TextureExporter.h"
#include "rendering/tools/UIParticleRenderer.h"
#include "support/rendering/BrickStage.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

class RenderingTools : public BrickStage {
protected:
    static RawImage* CenteredImage(Vector2 size) {
        const Canvas* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        auto* image = SceneObject::Create("Image", canvas->GetTransform())->AddComponent<RawImage>();
        image->GetRectTransform()->SetSize(size);
        return image;
    }

    // The field of view is set before the bricks are, because callers read the measured size and
    // camera position straight after this returns.
    std::shared_ptr<BrickSpriteData> AddSprite(SceneBrick* brick, float fov = 0) {
        const auto sprite = std::make_shared<BrickSpriteData>();
        sprite->Fov = fov;
        sprite->SetBricks({brick}, true);
        _sprites.AddItem(sprite);
        return sprite;
    }

    BrickSpriteService _sprites;
};

TEST_F(RenderingTools, ThumbnailsShrinkTogetherAndNeverOverlap) {
    std::vector<std::shared_ptr<BrickSpriteData>> items;
    // Widths run from 10 to 49 and heights from 8 to 37, since the remainder is taken before the
    // addition: index 6 gives 10 + 42 % 40 = 12 by 8 + 66 % 30 = 14. Sizes are written after the
    // item is added, so the service has to read them when it computes the viewports.
    for (int index = 0; index < 30; ++index) {
        _sprites.AddItem(items.emplace_back(std::make_shared<BrickSpriteData>()));
        items.back()->Size = {10.0f + index * 7 % 40, 8.0f + index * 11 % 30};
    }
    // The thirty sizes add up to an area of 19,375. That fits into 512 x 512 at full scale, but
    // 128 x 128 is only 16,384, so there the common scale must drop below 1 even without gaps.
    EXPECT_EQ(_sprites.ComputeViewports(512, 512, 1, 1), 1);
    EXPECT_THAT(_sprites.ComputeViewports(128, 128, 1, 1), testing::AllOf(testing::Gt(0.4f), testing::Lt(1)));
    for (const auto& item : items) {
        EXPECT_TRUE(Rect::Unit.Contains(item->Viewport.Max()));
        // The inner loop meets the item itself as well, and that is the one pair that has to
        // overlap.
        for (const auto& other : items) EXPECT_EQ(item->Viewport.Overlaps(other->Viewport), item == other);
    }
}

TEST_F(RenderingTools, ThumbnailsAreRenderedIntoTheirViewports) {
    _main->SetEnabled(false);
    SceneObject* object = SceneObject::Create("Thumbnails");
    Camera* camera = object->AddComponent<Camera>();
    camera->Orthographic = true;
    camera->BackgroundColor = Color::Clear;
    auto* panelCamera = object->AddComponent<PlatformEOPCamera>();
    SceneBrick* red = _shop.Block(Plastic::RED);
    // The brick is hidden before its sprite is made. Its thumbnail must show it all the same, and
    // the last check wants its renderer back on the invisible layer.
    red->SetVisibility(SceneBrickVisibility::Hidden);
    _sprites.Reset();
    const auto first = AddSprite(red);
    const auto second = AddSprite(_shop.Block(Plastic::BLUE));
    const auto atlas = Make<RenderTexture>(128, 64);

    // Viewports come first, then the sprite rectangles, then the drawing, which fills the
    // viewports.
    _sprites.ComputeViewports(128, 64, 40, 1);
    _sprites.ComputeSpriteRects();
    // The callback passes the clear flag on unchanged, so that drawing the second thumbnail does
    // not wipe out the first. It draws to the captured atlas and ignores its texture argument.
    _sprites.RenderSprites(
        *camera, *atlas, true, 0, [&](RenderTexture*, bool clear) { panelCamera->ImmediateRender(atlas, clear); },
        true);
    const Bitmap picture = atlas->ReadBitmap();
    SavePicture(picture, "thumbnails");
    const auto shown = [&](const BrickSpriteData& item) {
        const Vector2 point = item.Viewport.NormalizedToPoint({0.3f, 0.3f});
        return PixelAtFraction(picture, point.x, point.y);
    };
    EXPECT_GT(shown(*first).r, shown(*first).b + 60);
    EXPECT_GT(shown(*second).b, shown(*second).r + 60);
    // This point lies outside both thumbnails, so the clear background must still show there with
    // an alpha of 0.
    EXPECT_EQ(PixelAtFraction(picture, 0.9f, 0.9f).a, 0);
    EXPECT_EQ(red->Renderers[0]->GetSceneObject()->Layer(), RenderConstants::INVISIBLE_LAYER);
}

TEST_F(RenderingTools, APerspectiveThumbnailFramesItsBricksAndAStickerNeedsADieCut) {
    const auto framed = AddSprite(_shop.Block(Plastic::RED), 20);
    // Half the field of view of 20 degrees must span half the height at the plane z = -0.5. For a
    // height of 1.2 the camera would stand 0.6 / tan(10°) = 3.40 in front of that plane.
    EXPECT_NEAR(std::atan2(framed->Size.y / 2, -0.5f - framed->CameraPosition.z) * Math::RAD_TO_DEG, 10, 0.01);

    _sprites.Reset();
    SceneBrick* sticker = _shop.Block(Plastic::RED);
    sticker->IsStickerBrick = true;
    // Without a die cut the sticker measures zero, and rendering it must still run to its end,
    // with the reason left in the log.
    EXPECT_EQ(AddSprite(sticker)->Size, Vector2::Zero);
    _sprites.RenderSprites(*_camera, *Make<RenderTexture>(8, 8), false, 0, {}, false);
    EXPECT_TRUE(_log.Has("Sticker DieCut not found [Brick]"));
}

/// Lifts its brick while it is measured or rendered, as the exploded view of a step would.
class LiftingView final : public IBrickSpriteSpecificDataQuda {
public:
    static constexpr float LIFT = 5;

    explicit LiftingView(SceneBrick* brick) : _brick(brick) {}

    // Goes up by one before and down by one after the brick is used, so 0 means that the calls are
    // balanced.
    int Lifts = 0;

    bool IsAssembly() const override { return false; }
    ViewInfo* ActualView() const override { return nullptr; }
    void PreprocessBrick(IExplosionsService*) override { Move(+1); }
    void PostprocessBrick(IExplosionsService*) override { Move(-1); }

private:
    // Moves the brick relative to where it stands: from height 0, +1 takes it to 5 and -1 back to
    // 0. A call without its counterpart would leave it displaced.
    void Move(int lifts) {
        Lifts += lifts;
        _brick->GetTransform()->SetPosition(_brick->GetTransform()->Position() + Vector3::Up * (LIFT * lifts));
    }

    // Not owned; the brick has to outlive the view.
    SceneBrick* _brick;
};

TEST_F(RenderingTools, AThumbnailIsMeasuredAndRenderedWithItsViewApplied) {
    BrickSpriteServiceQuda service;
    service.Reset();
    std::vector<SceneBrick*> bricks;
    std::vector<std::shared_ptr<LiftingView>> views;
    std::vector<std::shared_ptr<BrickSpriteData>> sprites;
    for (const int color : {Plastic::RED, Plastic::BLUE}) {
        // The count is taken before the brick is added, so red stands at x = 0 and blue at x = 3.
        // Both rest at the same height, which is why one resting height serves for both below.
        bricks.push_back(_shop.Block(color, Vector3::Right * (3.0f * Count(bricks))));
        const auto& sprite = sprites.emplace_back(std::make_shared<BrickSpriteData>());
        sprite->SpecificData = views.emplace_back(std::make_shared<LiftingView>(bricks.back()));
        sprite->SetBricks({bricks.back()}, true);
        service.AddItem(sprite);
    }
    const float restingY = bricks[0]->GetTransform()->Position().y;

    service.ComputeViewports(128, 64, 40, 1);
    for (int index = 0; index < 2; ++index) {
        // The bounds are read here with the brick back at rest, while the camera was placed with
        // it lifted, so the two differ by exactly one lift.
        EXPECT_NEAR(sprites[index]->CameraPosition.y, sprites[index]->GetBricksBounds().Center.y + LiftingView::LIFT,
                    0.01f)
            << index;
        EXPECT_EQ(bricks[index]->GetTransform()->Position().y, restingY);
    }

    // With -1 the second view is lifted and the first is left alone. The matching call below takes
    // it down again, or the heights seen while rendering would be off by 5.
    service.BrickPreprocessing(-1);
    EXPECT_EQ(views[0]->Lifts, 0);
    EXPECT_EQ(views[1]->Lifts, 1);
    service.BrickPostprocessing(-1);

    std::vector<float> heightsSeen;
    // The number of heights noted so far picks the brick: the first call reads the red one, the
    // second the blue one. This relies on one call for each sprite, in the order in which they
    // were added.
    service.RenderSprites(
        *_camera, *Make<RenderTexture>(128, 64), false, 0,
        [&](RenderTexture*, bool) { heightsSeen.push_back(bricks[heightsSeen.size()]->GetTransform()->Position().y); },
        false);
    EXPECT_THAT(heightsSeen, testing::ElementsAre(restingY + LiftingView::LIFT, restingY + LiftingView::LIFT));
    EXPECT_EQ(views[0]->Lifts + views[1]->Lifts, 0);
}

TEST_F(RenderingTools, TheTransparentTintIsThatOfAVisibleBrick) {
    SceneBrick* glass = _shop.Block(Plastic::CLEAR_BLUE);
    // The tint is carried in the colour channels alone, with an alpha of 0. Once the brick is
    // ghosted it no longer counts, and plain clear is left.
    EXPECT_EQ(SnapshotUtils::GetTransparentColor(*glass->GetSceneObject()), Color(0.561f, 0.827f, 0.957f, 0));
    glass->SetVisibility(SceneBrickVisibility::Ghosted);
    EXPECT_EQ(SnapshotUtils::GetTransparentColor(*glass->GetSceneObject()), Color::Clear);
}

TEST_F(RenderingTools, HarmonicsAddALightToAnEvenSky) {
    auto* generator = SceneObject::Create()->AddComponent<SphericalHarmonicsGenerator>();
    generator->Lights = {generator->GetSceneObject()->AddComponent<Light>()};
    generator->GetTransform()->SetEulerAngles({90, 0, 0});
    generator->UseLights = generator->UseEnvironmentMap = true;
    generator->ComputeSphericalHarmonics();
    // No environment map is set yet, so these are the light's own terms: 0.2821 x π = 0.88623 for
    // the constant one and 0.4886 x 2π/3 = 1.02333 for the vertical one.
    EXPECT_THAT(generator->AggregateSphericalHarmonics, testing::StartsWith("0.88623, -1.02333, "));

    const auto sky = Make<Cubemap>(1);
    for (int face = 0; face < 6; ++face) sky->SetPixels(static_cast<CubemapFace>(face), {Color32(Color::White)});
    // A flat texture and a cube map, both white, must give the same sky. It adds 0.88623 x 4π =
    // 11.14 to the light's 0.89, about 12.02 in all, and nothing to the second term, as an even
    // sky has no direction. Each computation has to start afresh, or the second round would come
    // out higher.
    for (const Ref<Texture>& map : std::vector<Ref<Texture>>{Texture2D::White(), sky}) {
        generator->EnvironmentMap = map;
        generator->ComputeSphericalHarmonics();
        EXPECT_NEAR(Shader::Globals().GetFloatArray("_SH").at(0), 0.8862276f * (4 * Math::PI + 1), 0.02);
        EXPECT_NEAR(generator->SphericalHarmonics[1], -1.0233f, 0.02);
    }
}

TEST_F(RenderingTools, TexturesAreTrimmedToWhatIsVisible) {
    using namespace Texture2DExtensions;
    const auto texture = Make<Texture2D>(100, 100);
    EXPECT_FALSE(CreateCroppedTexture(*texture));
    // Nothing is visible, so each side may lose the full 100 pixels less the margin of 3.
    EXPECT_EQ(GetPadding(*texture, 3), Vector4::One * 97);

    texture->SetPixels({40, 10, 20, 10}, std::vector(200, Color::Red));
    // Left, bottom, right, top: the red block ends at x = 60 and y = 20, which leaves 40 and 80
    // beyond it.
    EXPECT_EQ(GetPadding(*texture, 0), Vector4(40, 10, 40, 80));
    // The crop keeps 3 pixels on each side: 20 + 6 by 10 + 6.
    EXPECT_EQ(CreateCroppedTexture(*texture)->Size(), (Vector2Int{26, 16}));
    Vector4 imageInfo;
    EXPECT_EQ(CreateSpriteAndBoundsData(*texture, imageInfo)->Rect, Rect(40, 10, 20, 10));
    // First the offset of the block's centre from the texture's, (50, 15) - (50, 50) = (0, -35),
    // then the block's size.
    EXPECT_EQ(imageInfo, Vector4(0, -35, 20, 10));
}

TEST_F(RenderingTools, TheExporterWritesASharedTextureOnce) {
    SceneObject* model = SceneObject::Create();
    for (int index = 0; index < 2; ++index) _shop.Block(Plastic::RED)->GetTransform()->SetParent(model->GetTransform());
    model->GetComponentInChildren<Renderer>()->SharedMaterial()->SetTexture("_PaintMap", Make<Texture2D>(2, 2));
    const std::filesystem::path folder = Folders::TemporaryCache() / TextureExporter::FolderName;
    std::filesystem::create_directories(folder);

    Await(_main->StartRoutine(TextureExporter::ExportTextures(model, folder)).Completion());
    // Matches only if the folder holds exactly one file, so a second copy of the texture would
    // fail here.
    EXPECT_THAT(Map(ToVector(std::filesystem::directory_iterator(folder)),
                    [](const auto& file) { return file.path().string(); }),
                testing::ElementsAre(testing::EndsWith("_PaintMap.png")));
}

TEST_F(RenderingTools, ButtonsAndImagesAreRoundedAtAnySize) {
    RawImage* image = CenteredImage({100, 100});
    image->SetTexture(Make<Texture2D>(Bitmap{2, 1, {Color32(Color::Red), Color32(Color::Red)}}));
    auto* button = image->GetSceneObject()->AddComponent<ButtonMeshEffect>();
    button->Radius = 30;
    // Resized after the effect was added, so the rounded mesh has to follow the new size.
    image->GetRectTransform()->SetSize({200, 100});
    // Takes a fresh capture on each call, so a change made just before is seen. Offsets count from
    // the image's centre, and its edges lie at 100 and 50.
    const auto at = [](Vector2 offset) { return PixelAt(Display::Capture(), Vector2(240, 160) + offset); };
    EXPECT_THAT(at({70, 30}), IsColor(Color::Red));
    EXPECT_THAT(at({85, 0}), IsColor(Color::White));
    // The corner's circle has its centre at (70, 20). This point is 27 away from it in both
    // directions, 38 in all, and so outside the radius of 30.
    EXPECT_THAT(at({97, 47}), IsColor(_camera->BackgroundColor));

    button->DestroyImmediate();
    EXPECT_THAT(at({97, 47}), IsColor(Color::Red));
    image->GetSceneObject()->AddComponent<ImageWithRoundedCorners>(30);
    EXPECT_THAT(at({97, 47}), IsColor(_camera->BackgroundColor));
    EXPECT_THAT(at({97, 0}), IsColor(Color::Red));
}

TEST_F(RenderingTools, TheParticleTextureFollowsItsImage) {
    RawImage* image = CenteredImage({120.7f, 80.2f});
    auto* particles = SceneObject::Create()->AddComponent<UIParticleRenderer>();
    particles->TargetRawImage = image;
    particles->RenderCamera = SceneObject::Create()->AddComponent<Camera>();
    RunFrames();
    // Fractions are cut off, not rounded: 120.7 becomes 120. With the size unchanged, a further
    // refresh reports that it did nothing.
    EXPECT_EQ(image->GetTexture()->Size(), (Vector2Int{120, 80}));
    EXPECT_FALSE(particles->RefreshRenderTexture());

    image->GetRectTransform()->SetSize({0, 80});
    RunFrames();
    // An image without width must have no texture and also a disabled camera; either one left over
    // fails the check.
    EXPECT_FALSE(image->GetTexture() || particles->RenderCamera->Enabled());
}

} // namespace
