/*
 * Renders small scenes of blocks, panes and lights through the real pipeline and checks the
 * pixels, the executed passes, the log and the shader globals. The `Pipeline` fixture builds the
 * camera, its light and the Low tier; a test then changes one setting at a time and captures
 * again, so a difference between two captures comes from that setting. Tests of frame reuse step
 * frames with `RunFrames` and read the display target instead, because there the number of frames
 * is what matters. The tests without the fixture cover pose comparison, the idle controller and
 * the light table through their own objects. Errors logged during a fixture test fail it at
 * teardown, so a test that provokes errors has to clear the log itself.
 */
#include "content/quality/QualityManager.h"
#include "engine/device/Device.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Primitives.h"
#include "engine/storage/Resources.h"
#include "rendering/ODRController.h"
#include "rendering/SnapshotConfig.h"
#include "rendering/TavoRenderPipeline.h"
#include "rendering/pipeline/LightingUtils.h"
#include "support/engine/Pixels.h"

namespace {

using namespace QudaPlatform;
using namespace RenderConstants;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// A light grey away from black, so a pixel that was cleared to this colour can be told from one
// that was left black or cleared by another mode.
constexpr Color BACKGROUND(0.8f, 0.8f, 0.8f);

/// A camera whose answers the test sets.
class SteeredCamera final : public TRPCamera {
public:
    bool Ghosting = false;
    bool Silhouetting = false;

    // A mask override is enough by itself: with `Ghosting` false, a camera given its own ghost
    // layers still ghosts, and resetting the override hands the decision back to the flag.
    bool IsCurrentlyGhosting() const override { return Ghosting || GhostMaskOverride; }
    bool IsCurrentlySilhouetting() const override { return Silhouetting; }
};

class Pipeline : public GraphicsTest {
protected:
    Pipeline() {
        // At 20 units and a 17 degree field of view the picture is about 6 units high and 9 wide
        // at z 0. Sample points in the tests rely on this: a block centred at x 3 or -3 still fits
        // into the view.
        Device::Resize(240, 160);
        RenderPipeline::SetAsset(_asset);
        QualityManager::MakeInstance();
        SetTier(SrpGraphicsTier::Low);
        _camera->GetTransform()->SetPosition({0, 0, -20});
        _camera->FieldOfView = 17;
        _camera->BackgroundColor = BACKGROUND;
        _trp->BloomIntensity = 0;
        // The light hangs below the camera and its angles are local, so it turns and moves with
        // the camera unless a test sets world angles or detaches it.
        _trp->MainLight = SceneObject::Create("Light", _camera->GetTransform())
                              ->AddComponent<Light>(LightSettings{.Shadows = LightShadows::Soft});
        _trp->MainLight->GetTransform()->SetLocalEulerAngles({30, 0, 0});
    }

    // Runs before the members are destroyed, so `_log` still holds what the whole test logged. A
    // test that expects errors must count them and then clear `_log.Entries`, or it fails here.
    ~Pipeline() override { EXPECT_THAT(_log.Errors(), ElementsAre()); }

    static void SetTier(SrpGraphicsTier tier) { QualityManager::Instance()->SetTargetQualityTier(tier); }

    /// A block 2 units wide, which is transparent when its colour is.
    static Renderer* AddBlock(Vector3 position, Color color, std::optional<int> layer = {},
                              PrimitiveType shape = PrimitiveType::Cube) {
        // Each block gets a material of its own, so a test can change marks, keywords or textures
        // through `SharedMaterial` without touching its neighbours.
        auto material = Make<Material>("TRP/Brick/ShinyPlastic");
        material->SetMainColor(color);
        // The queue follows the alpha even when the caller names a layer. A block of alpha 0.5 on
        // the transparent ghost layer is therefore still queued as transparent.
        if (color.a < 1) material->SetRenderQueue(RenderQueues::Transparent);
        SceneObject* object = SceneObject::Create("Block");
        object->SetLayer(layer.value_or(color.a < 1 ? TRANSPARENT_LAYER : OPAQUE_LAYER));
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->SetLocalScale(Vector3::One * 2);
        return MeshRenderer::AddTo(*object, Primitives::SharedMesh(shape), material);
    }

    // The camera looks along +z from z -20, so a pane with a larger z lies farther away.
    static Renderer* AddPane(float z, Color color) {
        return AddBlock({0, 0, z}, color.WithAlpha(0.5f), {}, PrimitiveType::Quad);
    }
    static const std::vector<std::string>& Passes() { return TavoRenderPipeline::Instance()->Graph().ExecutedPasses(); }
    // Draws a new frame on each call, so the result reflects whatever was set just before it. The
    // point should lie on the visible surface, since perspective shifts it otherwise: on a block's
    // front face at z -1, x 0.5 lands about 14 pixels right of the centre.
    Color32 Seen(Vector3 point = {}) const {
        return PixelAt(Display::Capture(), _camera->WorldToScreenPoint(point).XY());
    }

    // Limits the picture to the two snapshot layers over an empty background, so blocks on the
    // ordinary layers stay out of it. The texture and the configured size must agree, hence the
    // single parameter for both.
    SnapshotConfig ClearSnapshot(Vector2Int size) const {
        SnapshotConfig config(_camera);
        config.TargetTexture = Make<RenderTexture>(size.x, size.y);
        config.TargetTextureSize = size;
        config.BackgroundData.emplace();
        config.OpaqueLayers = SNAPSHOT_LAYER.Bit();
        config.TransparentLayers = SNAPSHOT_TRANSPARENT_LAYER.Bit();
        return config;
    }

    // The order of these fields matters, as they are initialised from top to bottom. The log comes
    // first to catch errors from loading the asset and creating the camera, and `_trp` needs
    // `_camera` to exist.
    LogCapture _log;
    Ref<TavoRenderPipelineAsset> _asset = Resources::Load<TavoRenderPipelineAsset>("Quda TRP Pipeline");
    Camera* _camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    SteeredCamera* _trp = _camera->GetSceneObject()->AddComponent<SteeredCamera>();
};

/// How much of `top` shows in `mixed` over `bottom`, judged by the linear green channel.
float Share(Color mixed, Color top, Color bottom) {
    // Works in linear light because blending happens there. Over the background, whose green 0.8
    // is about 0.604 linear, a red surface with no green at 40% leaves about 0.362, and (0.362 -
    // 0.604) / (0 - 0.604) gives 0.4. The two reference colours must differ in green, or the
    // division has no meaning.
    return Math::InverseLerp(bottom.Linear().g, top.Linear().g, mixed.Linear().g);
}

TEST_F(Pipeline, OnlyTheThreeNearestTransparentSurfacesCountInAnyOrder) {
    const std::vector<Renderer*> panes = {AddPane(0, Color::Red), AddPane(1, Color::Green), AddPane(2, Color::Blue)};
    const Color32 three = Seen();
    EXPECT_THAT(three, Not(IsColor(BACKGROUND, 20)));
    // The fourth pane is the farthest one, and black would darken the picture if it were counted.
    AddPane(3, Color::Black);
    EXPECT_EQ(Seen(), three);
    // Sorting orders that contradict the depths must not matter, and neither must the order of
    // creation tried below: the distance at each pixel decides.
    panes[0]->SortingOrder = -1;
    panes[2]->SortingOrder = 1;
    EXPECT_EQ(Seen(), three);
    for (Renderer* pane : panes) pane->GetSceneObject()->Destroy();
    const std::vector<Renderer*> madeBackwards = {AddPane(2, Color::Blue), AddPane(1, Color::Green),
                                                  AddPane(0, Color::Red)};
    EXPECT_EQ(Seen(), three);

    // No object is on a ghost layer here, so switching ghosts on has nothing to add and must leave
    // the blended panes alone.
    _trp->Ghosting = true;
    EXPECT_EQ(Seen(), three);

    // The cube's front face is at z -4, ahead of the panes. Disabling them afterwards must change
    // nothing, which shows that hidden transparency does not bleed through an opaque surface.
    AddBlock({0, 0, -3}, Color::Yellow);
    const Color32 covered = Seen();
    for (Renderer* pane : madeBackwards) pane->SetEnabled(false);
    EXPECT_EQ(Seen(), covered);
}

TEST_F(Pipeline, GhostsAreFaintSilhouettesFlatAndHiddenBricksAbsent) {
    SceneObject* block = AddBlock({}, Color::Red)->GetSceneObject();
    // The lit colour of the opaque block is kept as the reference for full coverage, so the shares
    // below measure opacity and not lighting.
    const Color32 solid = Seen();
    block->SetLayer(INVISIBLE_LAYER);
    EXPECT_THAT(Seen(), IsColor(BACKGROUND));

    block->SetLayer(GHOST_LAYER);
    _trp->Ghosting = true;
    _trp->GhostAlpha = 0.4f;
    EXPECT_NEAR(Share(Seen(), solid, BACKGROUND), 0.4f, 0.02f);
    // A ghost layer chosen by the caller, as a snapshot does, fades to the default opacity.
    _trp->GhostMaskOverride = GHOST_LAYER.Bit();
    EXPECT_NEAR(Share(Seen(), solid, BACKGROUND), DEFAULT_GHOST_ALPHA, 0.02f);
    _trp->GhostMaskOverride.reset();
    // An alpha of 0.5 on top of the ghost's 0.4 would give about 0.2. The bounds ask for a ghost
    // that is fainter than the opaque one but still visible.
    AddBlock({-3, 0, 0}, Color::Red.WithAlpha(0.5f), GHOST_TRANSPARENT_LAYER);
    EXPECT_THAT(Share(Seen({-3, 0, 0}), solid, BACKGROUND), testing::AllOf(testing::Gt(0.05f), testing::Lt(0.3f)));

    AddBlock({3, 0, 0}, Color::Blue, SILHOUETTE_LAYER);
    _trp->Silhouetting = true;
    EXPECT_NEAR(Share(Seen({3, 0, 0}), Color::Magenta, BACKGROUND), 0.25f, 0.02f);
    // With both effects on, one combined pass blends them, and the ghost in the middle must keep
    // the opacity it had alone.
    EXPECT_NEAR(Share(Seen(), solid, BACKGROUND), 0.4f, 0.02f);
    EXPECT_THAT(Passes(), Contains("Silhouette + Ghosting Blend"));

    // The slab spans x -4.5 to 4.5 with its front at z -4, so it hides the blocks at -3, 0 and 3
    // completely. Switching the effects off must then leave each pixel unchanged.
    AddBlock({0, 0, -3}, Color::Green)->GetTransform()->SetLocalScale({9, 2, 2});
    const Bitmap covered = Display::Capture();
    _trp->Ghosting = _trp->Silhouetting = false;
    EXPECT_EQ(CountDifferences(covered, Display::Capture()), 0);
}

TEST_F(Pipeline, TouchingBricksShareAnOutlineOnlyWhenTheyShareAMark) {
    Material* left = AddBlock({-1, 0, 0}, Color::Blue)->SharedMaterial();
    Material* right = AddBlock({1, 0, 0}, Color::Blue.WithAlpha(0.5f))->SharedMaterial();
    _trp->EnableOutline = true;
    // Switching outlines on is not enough: blocks whose `_Mark` was never set get none.
    EXPECT_EQ(CountPixels(Display::Capture(), Color::Red), 0);

    left->SetFloat("_Mark", 0.25f);
    right->SetFloat("_Mark", 0.5f);
    // The blocks meet at x 0 and end at x -2 and 2. The samples lie 0.03 outside the outer edges
    // and 0.03 beside the seam, less than one pixel at this distance, so moving the camera or
    // resizing the display means choosing them again.
    EXPECT_THAT(Seen({-2.03f, 0, -1}), IsColor(Color::Red));
    EXPECT_THAT(Seen({2.03f, 0, -1}), IsColor(Color::Red));
    EXPECT_THAT(Seen({-0.03f, 0, -1}), IsColor(Color::Red));
    // Equal marks merge the two blocks into one shape, and the line at the seam goes away although
    // one of them is opaque and the other transparent.
    right->SetFloat("_Mark", 0.25f);
    EXPECT_THAT(Seen({-0.03f, 0, -1}), Not(IsColor(Color::Red, 60)));

    _trp->SetBypassRenderingState(true);
    EXPECT_EQ(CountPixels(Display::Capture(), Color::Red), 0);
}

TEST_F(Pipeline, ShadowsOcclusionAndBloomNeedTheMediumTier) {
    _camera->GetTransform()->SetPositionAndRotation({0, 14, -14}, Quaternion::Euler(45, 0, 0));
    // World angles, so the camera's new tilt does not count. The light falls towards +x at 45
    // degrees: the block's top edge at x 1, height 2, throws its shadow as far as x 3. The floor
    // point at x 2 is thus shaded, and the one at x -3.5 is on the lit side.
    _trp->MainLight->GetTransform()->SetEulerAngles({45, 90, 0});
    _trp->ShadowStrength = 1;
    AddBlock({0, 1, 0}, Color::Gray);
    AddBlock({0, 0.5f, -1.5f}, Color::Gray)->GetTransform()->SetLocalScale({2, 1, 1});
    SceneObject* floor = Primitives::Create(PrimitiveType::Plane);
    floor->SetLayer(OPAQUE_LAYER);
    // This material shows the background colour where no shadow falls, which is why unshaded floor
    // is compared with `BACKGROUND`.
    floor->GetComponent<Renderer>()->SetSharedMaterial(Make<Material>("TRP/ShadowPlane"));
    const Vector3 shaded(2, 0, 0);
    // The low block's top, at height 1, meets the tall block's front face at z -1. The point lies
    // 0.04 in front of that corner, where occlusion is expected to be strong.
    const Vector3 crease(0, 1, -1.04f);
    EXPECT_THAT(Seen(shaded), IsColor(BACKGROUND));
    const Color32 plainCrease = Seen(crease);

    SetTier(SrpGraphicsTier::Medium);
    // Different cascade counts have to shade the same spot and leave the same spot lit. The
    // background's red is 204, so a value below 170 is a clear shadow.
    for (const int cascades : {1, 3, 9}) {
        _asset->Settings.ShadowParameters = {.CascadeCount = cascades};
        EXPECT_LT(Seen(shaded).r, 170) << cascades;
        EXPECT_THAT(Seen({-3.5f, 0, 0}), IsColor(BACKGROUND)) << cascades;
    }
    // Without shadows, the darkening that remains in the crease comes from occlusion.
    _trp->ShadowStrength = 0;
    EXPECT_LT(Seen(crease).r, plainCrease.r - 3);
    // An orthographic view skips the occlusion pass even on a tier that offers it.
    _camera->Orthographic = true;
    Display::Capture();
    EXPECT_THAT(Passes(), Not(Contains("AO Pass")));
}

TEST_F(Pipeline, EmissiveBricksBloomInTheDark) {
    AmbientLighting::Current().Intensity = 0.05f;
    _camera->BackgroundColor = Color::Black;
    _trp->BloomIntensity = 1;
    AddBlock({}, Color::Green)->SharedMaterial()->EnableKeyword("_APPLY_EMISSIVE");
    // Lies 0.15 outside the block's edge at x 1, on empty background. Light found here has spread
    // from the block.
    const Vector3 beside(1.15f, 0, -1);
    EXPECT_LT(Seen().g, 80);
    _trp->SetEmissionValue(1.5f);
    EXPECT_GT(Seen().g, 230);
    EXPECT_THAT(Seen(beside), IsColor(Color::Black));
    // Bloom was already requested on the Low tier, so the tier alone makes the glow appear.
    SetTier(SrpGraphicsTier::Medium);
    EXPECT_GT(Seen(beside).g, 40);
}

TEST_F(Pipeline, PrintsPaintFoilBumpsAndGreyscaleShow) {
    // The left texel is opaque green, the right one green with alpha 0. Point filtering keeps the
    // border sharp, so x -0.5 shows the print and x 0.5 what lies beneath; a shader that ignored
    // alpha would turn the right side green too.
    const auto halfClear = Make<Texture2D>(Bitmap{2, 1, {{0, 255, 0}, {0, 255, 0, 0}}});
    halfClear->Filter = FilterMode::Point;
    // Compares channels by ratio, so the brightness of the lighting does not matter. A black pixel
    // does not pass.
    const auto isGreen = [](Color32 pixel) { return pixel.g > 2 * pixel.r && pixel.g > 2 * pixel.b; };
    Material* plastic = AddBlock({}, Color::Red)->SharedMaterial();
    const Color32 bare = Seen({0.5f, 0, -1});

    // The decal lies exactly in the cube's front face at z -1. The small push along its normals
    // brings it in front, where the two would otherwise compete for the same depth.
    Shader::Globals().SetFloat("_ExtrusionFactor", 0.01f);
    Shader::SetGlobalKeyword("EXTRUDE_ALONG_NORMALS", true);
    Renderer* decal = AddBlock({0, 0, -1}, Color::White, STICKER_OPAQUE_LAYER, PrimitiveType::Quad);
    for (const char* shader : {"Custom/TRP_FoilOneSided", "Custom/TRP_FoilDoubleSided", "TRP/Decoration"}) {
        decal->SharedMaterial()->SetShader(Shader::Get(shader));
        decal->SharedMaterial()->SetMainTexture(halfClear);
        EXPECT_TRUE(isGreen(Seen({-0.5f, 0, -1}))) << shader;
        EXPECT_THAT(Seen({0.5f, 0, -1}), IsColor(bare, 40)) << shader;
    }
    // The decal has to go first, or its own print would cover the paint map that is tested on the
    // plastic.
    decal->SetEnabled(false);
    plastic->SetTexture("_PaintMap", halfClear);
    EXPECT_TRUE(isGreen(Seen({-0.5f, 0, -1})));
    EXPECT_EQ(Seen({0.5f, 0, -1}), bare);

    // Facing up turns a surface towards the light.
    plastic->EnableKeyword("_NORMALMAP");
    // Green 200 decodes to about 0.57, a normal leaning up towards a light that shines down at 30
    // degrees. The factor -1 below turns the lean round, so the same pixel must become darker.
    plastic->SetTexture("_BumpMap", Make<Texture2D>(Bitmap{1, 1, {{128, 200, 255}}}, false, true));
    const Color32 tiltedUp = Seen({0.5f, 0, -1});
    plastic->SetFloat("_BumpFactor", -1);
    EXPECT_GT(tiltedUp.r, Seen({0.5f, 0, -1}).r + 10);

    plastic->EnableKeyword("_APPLY_GRAYSCALE");
    EXPECT_NEAR(Seen({0.5f, 0, -1}).r, Seen({0.5f, 0, -1}).g, 4);
}

TEST_F(Pipeline, ToneCurvesAndResizersKeepThePicture) {
    AddBlock({}, Color::Red);
    // Encoded so that the curves receive 0.25 in linear light, the space the expected values are
    // given in. Reinhard, for example, gives 0.25 / (1 + 0.25) = 0.2.
    _camera->BackgroundColor = Color(0.25f, 0.25f, 0.25f).Gamma();
    const Vector3 aside(3, 0, 0);
    const std::pair<TonemappingMode, float> curves[] = {
        {TonemappingMode::ACES, 0.374f},       {TonemappingMode::Filmic, 0.300f},    {TonemappingMode::Lottes, 0.379f},
        {TonemappingMode::Reinhard, 0.2f},     {TonemappingMode::Reinhard2, 0.203f}, {TonemappingMode::Uchimura, 0.25f},
        {TonemappingMode::Uncharted2, 0.172f}, {TonemappingMode::Unreal, 0.361f}};
    for (const auto& [mode, expected] : curves) {
        _trp->tonemapping.mode = mode;
        EXPECT_NEAR(Seen(aside).ToColor().Linear().g, expected, 0.01f) << EnumName(mode);
    }

    // The reference is taken at half scale before a resizer is chosen, so the comparison covers
    // the resizer and not the loss from the smaller picture.
    _trp->tonemapping.mode = TonemappingMode::None;
    _trp->rendering.renderScale = 0.5f;
    const Bitmap plain = Display::Capture();
    _trp->upscaling.mode = UpscalingMode::ImageScaling;
    for (const int mode : {0, 1, 2, 7}) {
        _trp->upscaling.imageScalingMode = static_cast<UpscalingImageScalingMode>(mode);
        EXPECT_EQ(CountDifferences(plain, Display::Capture(), 2), 0) << mode;
    }
}

TEST_F(Pipeline, TextureBackgroundFadesToTheBackgroundColour) {
    _trp->SpecialClearMode = TRPSpecialClearMode::Texture;
    // Texture mode without a texture clears to black and not to the background colour.
    EXPECT_THAT(Seen(), IsColor(Color::Black));
    _trp->BackgroundTexture = Make<Texture2D>(Bitmap{1, 1, {{0, 0, 255}}});
    EXPECT_THAT(Seen(), IsColor(Color::Blue));
    _trp->TextureOverlayRatio = 0;
    EXPECT_THAT(Seen(), IsColor(BACKGROUND));
}

TEST_F(Pipeline, OnlyAColourClearShowsTheBackgroundColour) {
    const std::pair<CameraClearFlags, Color> cases[] = {{CameraClearFlags::SolidColor, BACKGROUND},
                                                        {CameraClearFlags::Depth, Color::Black},
                                                        {CameraClearFlags::Nothing, Color::Black}};
    for (const auto& [flags, color] : cases) {
        _camera->ClearFlags = flags;
        EXPECT_THAT(Seen(), IsColor(color)) << static_cast<int>(flags);
    }
}

TEST_F(Pipeline, DefaultObjectsHideBehindBricksUnlessTheDepthIsCleared) {
    AddBlock({}, Color::Red);
    AddBlock({1, 0, 4}, Color::White)->SetSharedMaterial(Make<Material>("Unlit/Color"));
    // The white block's shader is not one of the pipeline's own, and such objects are not drawn
    // until `RenderNonOverlayUI` is set.
    EXPECT_THAT(Seen({1.6f, 0, 3}), IsColor(BACKGROUND));
    _trp->RenderNonOverlayUI = true;
    EXPECT_THAT(Seen({1.6f, 0, 3}), IsColor(Color::White));
    // The white block starts at z 3, behind the red one. Seen from z -20, x 1.6 there passes
    // beside the red block's edge, while x 0.5 falls behind it. Clearing the depth first lets the
    // white block cover the red one at that second point.
    EXPECT_LT(Seen({0.5f, 0, 3}).g, 150);
    _trp->ClearDepthBeforeDefaultAndNonOverlay = true;
    EXPECT_THAT(Seen({0.5f, 0, 3}), IsColor(Color::White));
}

TEST_F(Pipeline, IdleFramesRunOnlyTheFinalPassAndShowTheSameImage) {
    Device::Resize(120, 80);
    Display::SetDrawsEveryFrame(true);
    SetTier(SrpGraphicsTier::Medium);
    _trp->rendering.renderScale = 0.5f;
    AddBlock({1, 1, 0}, Color::Red);
    AddPane(-2, Color::Blue);
    AddBlock({}, Color::Green, SNAPSHOT_LAYER)->GetTransform()->SetPosition({0, -50, 0});
    auto* odr = _camera->GetSceneObject()->AddComponent<ODRController>();
    odr->Camera = _trp;
    bool isIdle = false;
    odr->OnOdrActive = [&](bool idle) { isIdle = idle; };

    // The controller allows 30 frames of full drawing before it goes idle, so the switch comes
    // with frame 31. That frame still runs the opaque pass, and reuse begins with the next.
    RunFrames(30);
    const Bitmap generated = Display::Target().ReadBitmap();
    EXPECT_FALSE(isIdle);
    RunFrames();
    EXPECT_TRUE(isIdle);
    EXPECT_THAT(Passes(), Contains("Opaque Pass"));
    // The counters are read after the frame that turned idle, since that one still draws the
    // scene. From here on a frame costs one draw and no new render texture.
    const int allocations = RenderTexture::AllocationCount();
    const int64_t draws = Graphics::DrawCount();
    RunFrames(5);
    EXPECT_THAT(Passes(), ElementsAre("Final Pass"));
    EXPECT_EQ(Graphics::DrawCount() - draws, 5);
    EXPECT_EQ(RenderTexture::AllocationCount(), allocations);
    EXPECT_EQ(CountDifferences(Display::Target().ReadBitmap(), generated), 0);

    // The first size overwrites the kept image, and the second draws into targets of its own.
    for (const Vector2Int size : {Vector2Int{60, 40}, Vector2Int{32, 32}}) {
        // The first size, 60 by 40, is the display of 120 by 80 at the render scale of 0.5, which
        // is why it meets the camera's own targets.
        SnapshotConfig config = ClearSnapshot(size);
        config.CameraTypeOverride = TRPCameraType::MainSceneCameraDP;
        _trp->RenderSnapshot(config, _camera);
        for (int frame = 0; frame < 3; ++frame) {
            RunFrames();
            EXPECT_EQ(CountDifferences(Display::Target().ReadBitmap(), generated), 0);
        }
        // A snapshot must not cost the camera its idle state for another 30 frames: three frames
        // later it is back to the final pass alone.
        EXPECT_THAT(Passes(), ElementsAre("Final Pass"));
    }

    _camera->GetTransform()->Translate({0.1f, 0, 0});
    RunFrames();
    EXPECT_THAT(Passes(), Contains("Opaque Pass"));
}

TEST(OnDemandRendering, NoticesATurnByTheQuaternionAndNotAParentsScale) {
    SceneObject* parent = SceneObject::Create();
    Transform* eye = SceneObject::Create("Eye", parent->GetTransform())->GetTransform();
    eye->SetRotation(Quaternion::Euler(0, 30, 0));
    const auto pose = Rendering::TransformStore::FromTransform(*eye);
    parent->GetTransform()->SetLocalScale(Vector3::One * 2);
    EXPECT_FALSE(pose.HasChanged(*eye));
    const Quaternion turn = eye->Rotation();
    // Negating all four components describes the same rotation. It still has to count as a change,
    // so the comparison must look at the components and not at the angle between the rotations.
    eye->SetRotation({-turn.x, -turn.y, -turn.z, -turn.w});
    EXPECT_TRUE(pose.HasChanged(*eye));
}

TEST(OnDemandRendering, AOneFrameRequestRestartsTheGraceAndTheInterfaceKeepsTheFullRate) {
    SceneObject* object = SceneObject::Create("Camera");
    object->AddComponent<Camera>();
    auto* odr = object->AddComponent<ODRController>();
    odr->Camera = object->AddComponent<TRPCamera>();
    const auto manager = Make<HighRefreshRateManager>();
    const auto view = Make<Refreshable>();
    manager->AddRefreshable(view.Get());
    odr->HighRefreshRateManager = manager.Get();
    bool isIdle = false;
    odr->OnOdrActive = [&](bool idle) { isIdle = idle; };
    const auto idleAfter = [&](int frames) {
        RunFrames(frames);
        // Holds after each step: the camera reuses its image exactly while the controller is not
        // active. The callback's flag is separate, as the hold below shows.
        EXPECT_EQ(odr->Camera->RenderMode() == TRPCameraRenderMode::Reuse, !odr->IsODRActive);
        return isIdle;
    };

    EXPECT_FALSE(idleAfter(30));
    EXPECT_TRUE(idleAfter(1));
    view->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    // One request buys a whole new grace period: 30 more active frames, then idle on the 31st.
    EXPECT_FALSE(idleAfter(30));
    EXPECT_TRUE(idleAfter(1));
    {
        // A two-dimensional hold keeps the frame rate up without redrawing the scene: not idle,
        // yet the controller is inactive and the image is reused. The hold ends with this scope,
        // and idling returns within two frames without a new grace period.
        const HighRefreshRateHold hold = view->HoldHighRefreshRate(HighRefreshRateType::TwoDimensional);
        EXPECT_FALSE(idleAfter(2));
        EXPECT_FALSE(odr->IsODRActive);
    }
    EXPECT_TRUE(idleAfter(2));
}

TEST_F(Pipeline, ACameraThatDrawsIntoATextureKeepsTheFrameFromReusingImages) {
    Display::SetDrawsEveryFrame(true);
    AddBlock({}, Color::Red);
    _camera->GetSceneObject()->AddComponent<ODRController>()->Camera = _trp;
    // Thirty frames of grace, one that turns idle while still drawing, and one that reuses the
    // image.
    RunFrames(32);
    EXPECT_THAT(Passes(), ElementsAre("Final Pass"));

    Camera* panel = SceneObject::Create("Panel")->AddComponent<Camera>();
    panel->GetSceneObject()->AddComponent<TRPCamera>()->CameraType = TRPCameraType::EOPCameraSimple;
    panel->TargetTexture = Make<RenderTexture>(32, 32);
    // The lower depth makes the panel draw before the main camera in the same frame.
    panel->Depth = -1;
    RunFrames(3);
    EXPECT_THAT(Passes(), Contains("Opaque Pass"));
    panel->GetSceneObject()->Destroy();
    // Once the panel is gone, one frame can renew the kept image and the next one reuse it.
    RunFrames(2);
    EXPECT_THAT(Passes(), ElementsAre("Final Pass"));
}

// The confetti's camera draws no transparency into a square of its own before the main camera's frames.
TEST_F(Pipeline, ACameraWithoutTransparencyLeavesTheTransparentTargetsAsTheyWere) {
    Display::SetDrawsEveryFrame(true);
    AddPane(0, Color::Red);
    RunFrames(2);
    const Ref<Texture> nearest = Shader::Globals().GetTexture("_Layer0Tex");
    ASSERT_EQ(nearest->Size(), (Vector2Int{240, 160}));

    Camera* confetti = SceneObject::Create("Confetti")->AddComponent<Camera>();
    confetti->GetSceneObject()->AddComponent<TRPCamera>()->CameraType = TRPCameraType::EOPCameraSimple;
    confetti->TargetTexture = Make<RenderTexture>(32, 32);
    confetti->Depth = -1;
    RunFrames(3);
    // Compares the texture object itself, not its content: a camera that bound a 32 by 32 target
    // here would be noticed even if both were empty.
    EXPECT_EQ(Shader::Globals().GetTexture("_Layer0Tex").Get(), nearest.Get());
    EXPECT_TRUE(nearest.IsAlive());
}

// On a screen taller than the High tier's height the parts' picture is smaller than the view, which keeps its size.
TEST_F(Pipeline, APictureOfAnotherSizeLeavesTheViewItsOutlinesInTheFrameAfterIt) {
    Display::SetDrawsEveryFrame(true);
    AddBlock({}, Color::Blue)->SharedMaterial()->SetFloat("_Mark", 0.25f);
    AddBlock({3, 0, 0}, Color::Green, SNAPSHOT_LAYER);
    _trp->EnableOutline = true;
    RunFrames(2);
    const Bitmap outlined = Display::Target().ReadBitmap();
    // Without a visible outline the comparisons in the loop would pass on pictures that never had
    // one.
    ASSERT_GT(CountPixels(outlined, Color::Red), 0);

    std::vector<Bitmap> pictures;
    // Two equal sizes in a row, then the view's own size, then back again, so the targets are
    // tried when new, when kept and after a change.
    for (const Vector2Int size : {Vector2Int{64, 64}, Vector2Int{64, 64}, Vector2Int{240, 160}, Vector2Int{64, 64}}) {
        SnapshotConfig config = ClearSnapshot(size);
        config.CameraTypeOverride = TRPCameraType::MainSceneCameraDP;
        _trp->RenderSnapshot(config, _camera);
        // Pictures of the view's size are left out because the comparison at the end needs equal
        // dimensions.
        if (size.x == 64) pictures.push_back(config.TargetTexture->ReadBitmap());
        RunFrames();
        EXPECT_EQ(CountDifferences(Display::Target().ReadBitmap(), outlined), 0) << size.x;
    }
    // The first drew without persistent targets, as new ones sit out a frame; the others drew into their own.
    ASSERT_GT(CountPixels(pictures[0], Color::Green, 60), 0);
    for (const Bitmap& picture : pictures) EXPECT_EQ(CountDifferences(picture, pictures[0]), 0);
}

TEST_F(Pipeline, ABypassCameraFilmsIntoItsTextureAndBlendsOnlyWhenSomethingIsTransparent) {
    _trp->SetBypassRenderingState(true);
    const auto film = Make<RenderTexture>(120, 80);
    _camera->TargetTexture = film;
    AddBlock({}, Color::Red);
    Display::Capture();
    EXPECT_THAT(Passes(), Not(Contains("Transparent Pass (DP)")));
    const Bitmap opaque = film->ReadBitmap();
    // The corner shows the cleared background and the centre the block, so both clearing and
    // drawing have reached the texture.
    EXPECT_THAT(PixelAtFraction(opaque, 0.02f, 0.02f), IsColor(BACKGROUND, 2));
    EXPECT_THAT(PixelAtFraction(opaque, 0.5f, 0.5f), Not(IsColor(BACKGROUND, 20)));

    AddPane(-3, Color::Blue);
    Display::Capture();
    EXPECT_THAT(Passes(), Contains("Transparent Pass (DP)"));
    const Bitmap blended = film->ReadBitmap();
    EXPECT_THAT(PixelAtFraction(blended, 0.02f, 0.02f), IsColor(BACKGROUND, 2));
    EXPECT_NE(PixelAtFraction(blended, 0.5f, 0.5f), PixelAtFraction(opaque, 0.5f, 0.5f)) << "the pane lies over it";
}

TEST_F(Pipeline, ACaptureNeverShowsAnImageFromBeforeUndrawnFrames) {
    Renderer* block = AddBlock({}, Color::Red);
    _camera->GetSceneObject()->AddComponent<ODRController>()->Camera = _trp;
    // More frames than the 30 of grace pass without the display being told to draw each one. The
    // controller may then ask for reuse when the kept image is missing or old, and the capture has
    // to show the present scene all the same.
    RunFrames(40);
    EXPECT_THAT(Seen(), Not(IsColor(BACKGROUND)));
    block->SetEnabled(false);
    RunFrames(40);
    EXPECT_THAT(Seen(), IsColor(BACKGROUND));
}

TEST_F(Pipeline, ASnapshotHoldsOnlyItsLayersAndLeavesTheCameraAsItWas) {
    SetTier(SrpGraphicsTier::High);
    AddBlock({0, 2, 0}, Color::Blue);
    AddBlock({-1.5f, 0, 0}, Color::Red, SNAPSHOT_LAYER);
    AddBlock({1.5f, 0, 0}, Color::Green.WithAlpha(0.5f), SNAPSHOT_TRANSPARENT_LAYER);
    const Bitmap before = Display::Capture();
    SnapshotConfig config = ClearSnapshot({64, 64});
    config.OverrideOrtographic = true;
    config.FitMode = SnapshotFitMode::Custom;
    config.CustomCameraTransformProvider = [](Camera* camera) {
        // Makes the square picture 6 units wide and high. The red block at x -1.5 is then centred
        // at 0.25 of the width and the green one at 0.75, while 0.85 of the height is y 2.1, where
        // the blue block would show if its layer were drawn.
        camera->OrthographicSize = 3;
        camera->GetTransform()->SetPosition({0, 0, -5});
    };
    int positioned = 0;
    config.OnPositioned = [&] { ++positioned; };
    _trp->RenderSnapshot(config, _camera);
    _trp->RenderSnapshot(config, _camera);

    const Bitmap picture = config.TargetTexture->ReadBitmap();
    EXPECT_EQ(PixelAtFraction(picture, 0.25f, 0.5f).a, 255);
    EXPECT_NEAR(PixelAtFraction(picture, 0.75f, 0.5f).a, 110, 70);
    EXPECT_GT(PixelAtFraction(picture, 0.75f, 0.5f).g, 180);
    EXPECT_EQ(PixelAtFraction(picture, 0.5f, 0.85f), Color32());
    // The same configuration was rendered twice, but the callback is due once.
    EXPECT_EQ(positioned, 1);
    // The overrides the snapshot needed must be gone again, or the camera's next frame would be
    // drawn with them.
    EXPECT_FALSE(_camera->AspectOverride || _camera->ProjectionOverride || _trp->OpaqueMaskOverride);
    EXPECT_EQ(CountDifferences(Display::Capture(), before), 0);
}

TEST_F(Pipeline, AMainSnapshotShowsGhostsAtTheMainCamerasSizeOnly) {
    Display::SetDrawsEveryFrame(true);
    AddBlock({}, Color::Red, SNAPSHOT_GHOSTED_LAYER);
    // Full opacity for the camera's own ghosts. The snapshot still comes out at alpha 64, about a
    // quarter, because ghost layers chosen by the caller do not use this value.
    _trp->GhostAlpha = 1;
    RunFrames();
    // Ghosts in a snapshot need earlier results of the same size. At 50 by 50 there are none, so
    // the pass is skipped with a message and the pixel stays empty.
    for (const auto& [size, alpha] : {std::pair(_camera->PixelSize(), 64), std::pair(Vector2Int{50, 50}, 0)}) {
        SnapshotConfig config = ClearSnapshot(size);
        config.CameraTypeOverride = TRPCameraType::MainSceneCameraDP;
        config.GhostLayers = SNAPSHOT_GHOSTED_LAYER.Bit();
        _trp->RenderSnapshot(config, _camera);
        EXPECT_NEAR(PixelAtFraction(config.TargetTexture->ReadBitmap(), 0.5f, 0.5f).a, alpha, 1);
    }
    EXPECT_EQ(_log.CountOf("Ghosting pass skipped: persistentResults=False, previousResults=True, camera=Camera"), 1);
}

TEST_F(Pipeline, FaultyCamerasAndListsAreReportedAndTheRestIsDrawn) {
    SceneObject::Create("Bare")->AddComponent<Camera>()->Depth = -1;
    SceneObject* unlisted = SceneObject::Create("Unlisted");
    unlisted->AddComponent<Camera>();
    unlisted->AddComponent<TRPCamera>()->CameraType = TRPCameraType::EOPCameraSimple;
    _asset->Settings.RenderPassCameraConfigurations.resize(2);
    // A value the pipeline has no pass for, which must be reported without stopping the rest of
    // the frame.
    _asset->Settings.RenderPassCameraConfigurations[1].RenderPasses = {static_cast<RenderPassType>(13)};
    EXPECT_THAT(Seen(), IsColor(BACKGROUND));
    unlisted->GetComponent<TRPCamera>()->CameraType = TRPCameraType::MainSceneCameraSimple;
    EXPECT_THAT(Seen(), IsColor(BACKGROUND));

    // Two frames were captured. The bare camera is reported in both, the unlisted one just in the
    // first, since its type was changed before the second.
    EXPECT_EQ(_log.CountOf("No TRPCamera found on camera Bare"), 2);
    EXPECT_EQ(_log.CountOf("No camera configuration found!"), 1);
    // The library's logger, once any test of the process has made it, writes each failure a second time.
    EXPECT_EQ(std::ranges::count_if(_log.Entries,
                                    [](const LogEntry& entry) {
                                        return entry.Message.starts_with(
                                            "NotSupportedException: Unable to create render pass 13");
                                    }),
              1);
    _log.Entries.clear();
}

TEST_F(Pipeline, SpotsLightTheirConeUnlessOnlyChildLightsCount) {
    AddBlock({}, Color::Gray);
    const Color32 unlit = Seen();
    const Color32 corner = Seen({0.9f, 0.9f, -1});
    Light* spot =
        SceneObject::Create("Spot")->AddComponent<Light>(LightSettings{.Kind = LightType::Spot, .SpotAngle = 40});
    // The light is 2 units from the block's front face. Half of its 40 degree cone covers a radius
    // of about 0.73 there, so the centre is lit and the corner, about 1.27 away, is not.
    spot->GetTransform()->SetPosition({0, 0, -3});
    EXPECT_GT(Seen().r, unlit.r + 20);
    EXPECT_EQ(Seen({0.9f, 0.9f, -1}), corner);
    // The spot is not a child of the camera, so it no longer counts.
    _trp->HandleOnlyChildLights = true;
    EXPECT_EQ(Seen(), unlit);
}

TEST_F(Pipeline, TheCameraComesBackFromBypassAndTakesItsLightAlongToTheEnd) {
    _trp->SetBypassRenderingState(true);
    // The repeated call must not overwrite the remembered camera type with the bypass type, or the
    // way back would be lost.
    _trp->SetBypassRenderingState(true);
    EXPECT_EQ(_trp->CameraType, TRPCameraType::SimpleBypassCamera);
    _trp->SetBypassRenderingState(false);
    EXPECT_EQ(_trp->CameraType, TRPCameraType::MainSceneCameraDP);
    EXPECT_TRUE(_trp->RenderDefaultUnlit);

    _trp->SetRenderMode(TRPCameraRenderMode::Reuse);
    EXPECT_TRUE(_trp->ShouldCacheCurrentResults());
    // Entering reuse asks for the current results to be cached once. Setting the same mode again
    // withdraws the request.
    _trp->SetRenderMode(TRPCameraRenderMode::Reuse);
    EXPECT_FALSE(_trp->ShouldCacheCurrentResults());

    _camera->Viewport = {-0.2f, 0.5f, 1.5f, 0.8f};
    _trp->SetViewport();
    // The rectangle is cut to the screen: x from -0.2 to 1.3 becomes 0 to 1, and y from 0.5 to 1.3
    // becomes 0.5 to 1, a height of 0.5.
    EXPECT_EQ(Shader::Globals().GetVector("_Viewport"), Vector4(0, 0.5f, 1, 0.5f));

    Transform* light = _trp->MainLight->GetTransform();
    light->SetLocalPosition(Vector3::Up);
    _trp->DeparentMainLight();
    EXPECT_FALSE(light->Parent());
    EXPECT_EQ(light->Position(), Vector3(0, 1, -20));
    _camera->GetTransform()->Translate({5, 0, 0});
    EXPECT_EQ(light->Position(), Vector3(0, 1, -20));
    _trp->ReparentMainLight();
    // Attaching restores the old local pose instead of keeping the world position. The light jumps
    // to the camera, which has moved 5 units meanwhile.
    EXPECT_EQ(light->Parent(), _camera->GetTransform());
    EXPECT_EQ(light->LocalPosition(), Vector3::Up);
    EXPECT_EQ(light->LocalEulerAngles(), Vector3(30, 0, 0));

    // A light that was left detached still goes with its camera.
    _trp->DeparentMainLight();
    const Handle<SceneObject> lightObject = light->GetSceneObject();
    // `_camera` and `_trp` must not be used after this. The fixture's destructor reads just the
    // log, so it still works.
    _camera->GetSceneObject()->Destroy();
    RunFrames();
    EXPECT_FALSE(lightObject);
}

TEST(LightTable, HoldsTheFirstEightLightsAndTheLastDirectionalOneLeads) {
    // The tables hold four floats per light, so light 2 occupies elements 8 to 11. A table that is
    // too short throws here.
    const auto slot = [](const char* table, int index) {
        const std::vector<float> values = Shader::Globals().GetFloatArray(table);
        return Vector4(values.at(index * 4), values.at(index * 4 + 1), values.at(index * 4 + 2),
                       values.at(index * 4 + 3));
    };
    const auto add = [](LightSettings settings, Vector3 angles, Transform* parent = nullptr) {
        Light* light = SceneObject::Create("Light", parent)->AddComponent<Light>(settings);
        light->GetTransform()->SetEulerAngles(angles);
        return light;
    };
    std::vector<Light*> lights = {add({.Color = Color::Red}, {10, 0, 0}),
                                  add({.Kind = LightType::Point, .Range = 0}, {}),
                                  add({.Kind = LightType::Spot, .Range = 0, .SpotAngle = 90}, {0, 90, 0}),
                                  add({.Color = Color::Blue, .Intensity = 2}, {50, 0, 0})};
    while (lights.size() < 9) lights.push_back(add({.Kind = LightType::Point}, {}));
    // The tenth light is directional but outside the eight slots. The light at index 3 therefore
    // stays the last directional one in the table and leads.
    lights.push_back(add({}, {80, 0, 0}));

    LightingUtils::SetupRealtimeLighting(lights);
    // Scales the fall-off between the inner cone, whose half angle has the tangent 0.71875, and
    // the outer one at 45 degrees: 1 / (0.812 - 0.707) is about 9.5. With the offset checked
    // below, the cosine times k gives 0 at the outer edge and 1 at the inner one.
    const float k = 1 / (std::cos(std::atan(0.71875f)) - std::cos(Math::PI / 4));
    EXPECT_EQ(slot("_LightColorArray", 0).w, -1);
    // A range of zero must not put an infinity into the table: a point light gets 0 here and a
    // spot 100000.
    EXPECT_EQ(slot("_LightDataArray", 1).w, 0);
    EXPECT_EQ(slot("_LightColorArray", 1).w, -2);
    EXPECT_EQ(slot("_LightDataArray", 2).w, 100000);
    EXPECT_NEAR(slot("_LightColorArray", 2).w, -std::cos(Math::PI / 4) * k, 1e-4);
    // Directions are stored pointing back to the light: a spot turned 90 degrees faces +x and is
    // kept as -x.
    EXPECT_EQ(slot("_LightSpotDirArray", 2), Vector4(-1, 0, 0, k));
    EXPECT_EQ(Shader::Globals().GetVector("_MainLightDirection"), Vector4(-lights[3]->GetTransform()->Forward()));
    EXPECT_EQ(Shader::Globals().GetColor("_MainLightColor"), lights[3]->FinalColor());
    EXPECT_TRUE(LightingUtils::IsLightVisible(lights[7]));
    EXPECT_FALSE(LightingUtils::IsLightVisible(lights[9]));

    // Below a camera every light counts as a directional one, and only a true one leads.
    SceneObject* camera = SceneObject::Create("Camera");
    add({.Kind = LightType::Point}, {0, 0, 0}, camera->GetTransform());
    LightingUtils::SetupCameraLights(*camera->AddComponent<TRPCamera>());
    EXPECT_EQ(slot("_LightDataArray", 0), Vector4(0, 0, -1, 0));
    EXPECT_EQ(slot("_LightColorArray", 0).w, -1);
    // The camera's single light replaces the whole table, so values of the earlier nine must not
    // linger in the next slot.
    EXPECT_EQ(slot("_LightDataArray", 1), Vector4());
    EXPECT_EQ(Shader::Globals().GetVector("_MainLightDirection"), Vector4());
    EXPECT_EQ(Shader::Globals().GetColor("_MainLightColor"), Color::Black);
    // Setting up a camera's lights leaves the visibility found by the realtime set-up as it was.
    EXPECT_TRUE(LightingUtils::IsLightVisible(lights[7]));
}

TEST_F(Pipeline, SettingsFindTheFirstMaskAndShaderAndSayWhatIsMissing) {
    PipelineSettings settings;
    settings.RenderPassSettings = {{RenderPassType::Final, 4}, {RenderPassType::Final, 8}};
    // Of two entries for the same pass the first wins, and a pass without an entry is not masked.
    EXPECT_EQ(settings.GetLayerMaskOverride(RenderPassType::Final), 4);
    EXPECT_EQ(settings.GetLayerMaskOverride(RenderPassType::Opaque), Layers::EVERYTHING);

    const Shader* final = Shader::Get("Hidden/TRP/FinalPass");
    // An empty collection and a null entry come before the shader, and the search has to get past
    // both.
    settings.ShaderCollections = {{}, {.shaders = {nullptr, final}}};
    EXPECT_EQ(settings.GetShader("Hidden/TRP/FinalPass"), final);
    EXPECT_EQ(settings.GetShader("Hidden/TRP/Nowhere"), nullptr);
    EXPECT_EQ(settings.GetComputeShader("Hidden/TRP/FinalPass"), nullptr);
    EXPECT_EQ(_log.CountOf("Shader Hidden/TRP/Nowhere could not be found in collections"), 1);
    EXPECT_EQ(_log.CountOf("Compute shader Hidden/TRP/FinalPass could not be found in collections"), 1);

    settings.RenderPassSettings.clear();
    settings.OnValidate();
    EXPECT_EQ(_log.CountOf("[TRP] Render pass masking settings empty!"), 1);
    EXPECT_EQ(_log.CountOf("[TRP] Render pass camera configurations empty!"), 1);
    EXPECT_EQ(_log.CountOf("is missing its configuration! It will use the MainSceneCameraDP config by default"), 6);
    settings.RenderPassCameraConfigurations = {{TRPCameraType::EOPCamera, {}}};
    settings.OnValidate();
    // The configured type is not reported a second time, so its count stays at 1, while a type
    // that is still missing reaches 2.
    EXPECT_EQ(_log.CountOf("[TRP] Camera type EOPCamera is missing"), 1);
    EXPECT_EQ(_log.CountOf("[TRP] Camera type SnapshotCamera is missing"), 2);
    _log.Entries.clear();

    SnapshotConfig config(_camera);
    EXPECT_FALSE(config.HasCullingOverrides());
    // An empty mask is still an override. Leaving the field unset is what means that there is
    // none.
    config.TransparentLayers = 0;
    EXPECT_TRUE(config.HasCullingOverrides());
}

TEST_F(Pipeline, RemovingThePipelineFreesItsTargets) {
    SetTier(SrpGraphicsTier::High);
    AddPane(0, Color::Red);
    Display::Capture();
    RenderPipeline::SetAsset(nullptr);
    // The test's own reference has to go before the unused resources are released, or the asset
    // would still count as used.
    _asset = nullptr;
    Resources::ReleaseUnused();
    RunFrames();
    EXPECT_EQ(GpuResource::LiveCount(), 0);
}

} // namespace
