/*
 * Films particle bricks with a separate camera into a texture and shows that texture in a UI
 * image. The builder functions register templates for the camera and the three kinds of bricks; an
 * effect instantiates the camera on a far-off stage and hangs the bricks under it. Camera, image
 * and texture are tied together by BindRenderTexture and parted by ReleaseRenderTexture, and
 * ResetRenderTexture goes through both whenever the effect is enabled or the screen turns. While
 * enabled, a hook before rendering tells the image which areas hold bricks.
 */
#include "co-building/ui/OnboardingBricksEffect.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "rendering/TRPCamera.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/tokens/ColorConfigurations.h"

namespace QudaPlatform::CoBuilding {

const char* const OnboardingBricks::CAMERA = "Prefabs/CoBuilding/OnboardingBricksCamera";
const char* const OnboardingBricks::FALLING = "Prefabs/CoBuilding/FallingBricks";
const char* const OnboardingBricks::SPINNING = "Prefabs/CoBuilding/SpinningBricks";
const char* const OnboardingBricks::EXPLODING = "Prefabs/CoBuilding/ExplodingBricks";

namespace {

constexpr int FALLBACK_TEXTURE_SIDE = 64;
constexpr int DEPTH_BITS = 24;
/// The falling bricks start this far above where their template puts them, above the top edge of the picture.
constexpr float FALL_START_HEIGHT = 75;
/// Half the height of what the camera films; the bricks are sized for it.
constexpr float STAGE_HALF_HEIGHT = 100;
/// Effects film far from everything else, each on a stage of its own.
constexpr Vector3 STUDIO{-20000, 20000, 0};
// Wider than the 200 units of height that a camera films and than its depth of 400, so that
// neighbouring stages stay out of each other's picture.
constexpr float STAGE_SPACING = 1000;

// A static inside a function is built on the first call, not during the program's static
// initialisation.
const PropertyId& LightColorId() {
    static const PropertyId id("_LightColor");
    return id;
}
const PropertyId& DarkColorId() {
    static const PropertyId id("_DarkColor");
    return id;
}

// Numbers are handed out once and not reused, so an effect made after another was destroyed still
// gets a fresh stage.
int NextStage() {
    static int stage = 0;
    return stage++;
}

/// A brick of one unit's length with two knobs on top. Each effect makes its own, which goes with it.
Ref<Mesh> BrickMesh() {
    return [] {
        const auto piece = [](PrimitiveType type, Vector3 position, Vector3 scale) {
            return CombineInstance{Primitives::SharedMesh(type), Matrix4x4::TRS(position, {}, scale)};
        };
        auto brick = Make<Mesh>();
        // The cube is 0.6 high and centred on the origin, so its top lies at 0.3; the knobs,
        // centred at 0.36, stand out above it.
        const std::vector<CombineInstance> pieces{
            piece(PrimitiveType::Cube, {}, {1, 0.6f, 0.5f}),
            piece(PrimitiveType::Cylinder, {-0.25f, 0.36f, 0}, {0.3f, 0.08f, 0.3f}),
            piece(PrimitiveType::Cylinder, {0.25f, 0.36f, 0}, {0.3f, 0.08f, 0.3f})};
        brick->Combine(pieces);
        return brick;
    }();
}

ParticleSystem* AddBricks(SceneObject& parent, std::string name) {
    SceneObject* object = SceneObject::Create(std::move(name), parent.GetTransform());
    auto* system = object->AddComponent<ParticleSystem>();
    // Bricks start at a random angle on all three axes and tumble either way by up to 90 degrees a
    // second; BuildSpinning replaces the tumbling with a turn about z alone.
    system->StartRotation = {Vector3::Zero, Vector3::One * 360};
    system->AngularVelocity = {Vector3::One * -90, Vector3::One * 90};
    system->GetRenderer()->Meshes = {BrickMesh()};
    // Each system gets a material of its own, because Colour writes to the shared material and
    // would otherwise tint the bricks of other effects too.
    system->GetRenderer()->SetSharedMaterial(Make<Material>("Particles/Solid"));
    system->GetRenderer()->CastShadows = false;
    return system;
}

void BuildCamera(SceneObject& root) {
    auto* camera = root.AddComponent<Camera>();
    camera->Orthographic = true;
    camera->OrthographicSize = STAGE_HALF_HEIGHT;
    // The bricks are placed at a depth of 200, well between the clip planes at 1 and 400.
    camera->NearClipPlane = 1;
    camera->FarClipPlane = 400;
    camera->ClearFlags = CameraClearFlags::SolidColor;
    // The brick pipeline draws nothing for a camera without its settings; the bypass films the bricks as they are.
    root.AddComponent<TRPCamera>()->SetBypassRenderingState(true);
}

/// A steady rain from a line above the picture, already under way when it starts.
void BuildFalling(SceneObject& root) {
    ParticleSystem* system = AddBricks(root, "Bricks");
    root.AddComponent<OnboardingBricksEffectParticleSystem>()->System = system;
    // The quarter turn about x points the emitter downwards. OnFirstFrame of the falling effect
    // later lifts it from 30 to 105, just above the picture's top edge at 100.
    system->GetTransform()->SetLocalPositionAndRotation({0, 30, 200}, Quaternion::Euler({90, 0, 0}));
    system->Prewarm = true;
    system->Duration = 8;
    system->RatePerSecond = 2.5f;
    system->Shape = {.Form = EmitterShape::Kind::Box, .BoxSize = {260, 1, 1}};
    system->StartSpeed = {18, 30};
    // Long enough to cross the picture: from 105 to the bottom edge at -100 is 205 units, and the
    // slowest brick covers 18 * 12 = 216. At 2.5 bricks a second about 30 are alive at a time.
    system->StartLifetime = 12;
    system->StartSize = {9, 16};
}

void BuildSpinning(SceneObject& root) {
    // Sits on the root, because SetColor looks for it there and not among the children.
    auto* colours = root.AddComponent<SpinningBricksParticleSystem>();
    const auto swirl = [&](std::string name, float radius, float turn) {
        ParticleSystem* system = AddBricks(root, std::move(name));
        system->GetTransform()->SetLocalPosition({0, 0, 200});
        system->Prewarm = true;
        system->RatePerSecond = 6;
        system->Shape = {.Form = EmitterShape::Kind::Circle, .Radius = radius};
        system->StartSpeed = {4, 10};
        system->StartLifetime = 4;
        system->StartSize = {8, 12};
        // The sign of the turn sets the direction: the inner bricks turn at 60 to 120 degrees a
        // second, the outer ones the other way at 45 to 90.
        system->AngularVelocity = {Vector3(0, 0, turn * 0.5f), Vector3(0, 0, turn)};
        // Bricks grow from nothing in the first fifth of their life (0.8 of 4 seconds) and shrink
        // away in the last, so none pops in or out at full size.
        system->SizeOverLifetime = Curve::Smooth({{0, 0}, {0.2f, 1}, {0.8f, 1}, {1, 0}});
        return system;
    };
    colours->System1 = swirl("Inner", 40, 120);
    colours->System2 = swirl("Outer", 75, -90);
}

/// One burst from the middle that slows down as it spreads.
void BuildExploding(SceneObject& root) {
    ParticleSystem* system = AddBricks(root, "Bricks");
    root.AddComponent<OnboardingBricksEffectParticleSystem>()->System = system;
    system->GetTransform()->SetLocalPosition({0, 0, 200});
    // A single burst: no loop, no steady rate, and 60 bricks at time 0 that live 3 seconds, as
    // long as the system runs.
    system->Loop = false;
    system->Duration = 3;
    system->RatePerSecond = 0;
    system->Bursts = {{.Time = 0, .Count = 60}};
    system->Shape = {.Form = EmitterShape::Kind::Sphere, .Radius = 4};
    system->StartSpeed = {90, 220};
    system->StartLifetime = 3;
    system->StartSize = {8, 14};
    system->Drag = 2.2f;
    system->Gravity = {0, -20, 0};
}

// These constants register the builders under their names during static initialisation, so that
// ObjectTemplate::Get can find the camera's in SetupCamera.
const RegisteredTemplate CAMERA_TEMPLATE{OnboardingBricks::CAMERA, BuildCamera};
const RegisteredTemplate FALLING_TEMPLATE{OnboardingBricks::FALLING, BuildFalling};
const RegisteredTemplate SPINNING_TEMPLATE{OnboardingBricks::SPINNING, BuildSpinning};
const RegisteredTemplate EXPLODING_TEMPLATE{OnboardingBricks::EXPLODING, BuildExploding};

} // namespace

// The order matters: SetupCamera binds the texture that was just allocated, and the bricks become
// children of the camera.
void OnboardingBricksEffect::OnCreate() {
    AllocateRenderTexture();
    SetupCamera();
    SetupParticleSystem();
}

void OnboardingBricksEffect::OnEnable() {
    _beforeRender.emplace(FrameStage::BeforeRender, Bind(this, &OnboardingBricksEffect::ShowWhereTheBricksAre));
    EnableEffect(true, false);
}
void OnboardingBricksEffect::OnDisable() {
    _beforeRender.reset();
    EnableEffect(false, false);
}
// The texture goes first, while the camera is still there to be detached from it. The bricks are
// the camera's children and go with its object.
void OnboardingBricksEffect::OnDestroy() {
    ReleaseRenderTexture();
    // The camera stands on its own stage, outside this object.
    if (_particleCamera) _particleCamera->GetSceneObject()->Destroy();
}

void OnboardingBricksEffect::OnUpdate() {
    const ScreenOrientation orientation = Engine::Screen::Orientation();
    // The stored orientation starts empty and so equals no value: the first update always rebuilds
    // the texture, later ones only after a turn of the screen.
    if (orientation == _currentOrientation) return;
    _currentOrientation = orientation;
    if (_particleCamera) ResetRenderTexture();
}

void OnboardingBricksEffect::ShowWhereTheBricksAre() {
    if (!_effectRawImage) return;
    // Without a camera and bricks, or while the image shows another texture than the camera films
    // into, the areas would mean nothing. Passing nullopt says that they are unknown, whereas an
    // empty list says that no brick is alive.
    if (!_particleCamera || !_brickEffects || _particleCamera->LiveTargetTexture() != _effectRawImage->GetTexture())
        return _effectRawImage->SetContentAreas(std::nullopt);
    // The camera clears to zero alpha, so nothing but the bricks shows in the picture.
    std::vector<Rect> areas;
    const Rect viewport = _particleCamera->Viewport;
    for (const ParticleRenderer* renderer : _brickEffects->GetComponentsInChildren<ParticleRenderer>())
        for (const Bounds& bounds : renderer->ParticleBounds()) {
            // Starts inside out, so that the first corner replaces both limits. All corners are
            // projected because a box seen at an angle may have its outermost point at any of
            // them.
            Vector2 min = Vector2::One * std::numeric_limits<float>::max(), max = -min;
            for (const Vector3 corner : bounds.Corners()) {
                const Vector3 point = _particleCamera->WorldToViewportPoint(corner);
                // Behind a perspective camera a point lands anywhere.
                if (point.z <= 0) return _effectRawImage->SetContentAreas(std::nullopt);
                min = Vector2::Min(min, point.XY());
                max = Vector2::Max(max, point.XY());
            }
            // Maps from the camera's viewport to the whole texture: with a viewport that starts at
            // x = 0.5 and is 0.5 wide, a point at 0.5 lands at 0.5 + 0.5 * 0.5 = 0.75.
            areas.push_back(
                Rect::FromMinMax(viewport.Min() + min * viewport.Size(), viewport.Min() + max * viewport.Size()));
        }
    _effectRawImage->SetContentAreas(std::move(areas));
}

// Replaces the reference without releasing an earlier texture, so ResetRenderTexture releases
// first. The image's size is scaled to display pixels: 300 by 200 at a factor of 2 gives 600 by
// 400.
void OnboardingBricksEffect::AllocateRenderTexture() {
    Vector2 size;
    if (_effectRawImage) size = _effectRawImage->GetRectTransform()->Size() * DisplayUtility::GetDisplayScaleFactor();
    int width = Math::TruncateToInt(size.x);
    int height = Math::TruncateToInt(size.y);
    // An image that has no layout yet can measure zero; if either side falls below one pixel, both
    // take the fallback.
    if (width < 1 || height < 1) width = height = FALLBACK_TEXTURE_SIDE;
    _effectRenderTexture = Make<RenderTexture>(width, height, DEPTH_BITS);
    _effectRenderTexture->Name = "OnboardingBricksEffect";
    // Undoes the zero alpha that an earlier fade left behind.
    if (_effectRawImage) _effectRawImage->SetColor(_effectRawImage->GetColor().WithAlpha(1));
}

void OnboardingBricksEffect::BindRenderTexture() {
    if (_particleCamera) _particleCamera->TargetTexture = _effectRenderTexture;
    if (_effectRawImage) _effectRawImage->SetTexture(_effectRenderTexture);
}

// Detaches the camera and the image before the texture is released, so neither keeps using it.
// Without a texture it does nothing, so calling it twice does no harm.
void OnboardingBricksEffect::ReleaseRenderTexture() {
    if (!_effectRenderTexture) return;
    if (_particleCamera) _particleCamera->TargetTexture = nullptr;
    if (_effectRawImage) _effectRawImage->SetTexture(nullptr);
    std::exchange(_effectRenderTexture, nullptr)->Release();
}

void OnboardingBricksEffect::SetupCamera() {
    const ObjectTemplate* cameraTemplate =
        _cameraTemplate ? _cameraTemplate : &ObjectTemplate::Get(OnboardingBricks::CAMERA);
    SceneObject* object = cameraTemplate->Instantiate();
    // The third effect, with stage number 2, stands 2000 units to the right of the studio's
    // origin.
    object->GetTransform()->SetPosition(STUDIO + Vector3::Right * (STAGE_SPACING * static_cast<float>(NextStage())));
    _particleCamera = object->GetComponent<Camera>();
    if (_particleCamera) {
        _particleCamera->BackgroundColor = Morvik::Background::VarnelSecondary.Background.WithAlpha(0);
        _particleCamera->ClearFlags = CameraClearFlags::SolidColor;
    }
    BindRenderTexture();
}

void OnboardingBricksEffect::SetupParticleSystem() {
    // Returning here is not final: ResetRenderTexture tries again, so a bricks template set after
    // OnCreate is picked up when the effect is next reset.
    if (!_bricksTemplate || !_particleCamera) return;
    _brickEffects = _bricksTemplate->Instantiate(_particleCamera->GetTransform());
    // Keeps one system only, searching inactive objects too. The spinning template has two, which
    // are coloured through SpinningBricksParticleSystem instead.
    _particleSystem = _brickEffects->GetComponentInChildren<ParticleSystem>(true);
}

void OnboardingBricksEffect::ResetRenderTexture() {
    ReleaseRenderTexture();
    AllocateRenderTexture();
    // Creates only what is missing, the camera before the bricks that hang under it. A camera that
    // already exists stays, even if SetTemplates has since named another template.
    if (!_particleCamera) SetupCamera();
    if (!_brickEffects) SetupParticleSystem();
    // Needed even after SetupCamera, which binds only when it had to make a camera.
    BindRenderTexture();
}

void OnboardingBricksEffect::EnableEffect(bool enable, bool immediate) {
    // A fade that still runs would let the new texture go when it ends.
    _fade.Stop();
    if (enable) ResetRenderTexture();
    if (_particleCamera) _particleCamera->GetSceneObject()->SetActive(enable);
    if (_effectRawImage) _effectRawImage->GetSceneObject()->SetActive(enable);
    // A component that is not active and enabled starts no fade; its texture then stays until the
    // next reset or OnDestroy.
    if (enable || !IsActiveAndEnabled()) return;
    // An immediate fade is one step, taken now.
    if (immediate) return FadeStep(_fadeDuration), ReleaseRenderTexture();
    _fade = StartRoutine(Fade());
}

// Takes the time since the fade began, not a step: with a duration of 2, a timer of 0.5 gives
// alpha 0.75. The clamp keeps a last frame that overshoots at exactly 0.
void OnboardingBricksEffect::FadeStep(float timer) {
    constexpr float START = 1, END = 0;
    if (_effectRawImage)
        _effectRawImage->SetColor(
            _effectRawImage->GetColor().WithAlpha(START + (END - START) * Math::Clamp01(timer / _fadeDuration)));
}

Routine OnboardingBricksEffect::Fade() {
    // The time is added before the step, so the last pass reaches the full duration and alpha 0
    // before the texture goes. A duration of 0 skips the loop and releases at once.
    for (float timer = 0; timer < _fadeDuration;) {
        timer += Time::Delta();
        FadeStep(timer);
        co_await Engine::EndOfFrame();
    }
    ReleaseRenderTexture();
}

// The colours are not stored: bricks that are instantiated later do not get them, so call this
// once the bricks exist.
void OnboardingBricksEffect::SetColor(Color color, Color colorDark) {
    if (_particleCamera) _particleCamera->BackgroundColor = color.WithAlpha(0);
    if (_brickEffects)
        if (auto* bricks = _brickEffects->GetComponent<OnboardingBricksEffectParticleSystem>())
            bricks->SetColor(color, colorDark);
}

void OnboardingFallingBricksEffect::OnFirstFrame() {
    OnboardingBricksEffect::OnFirstFrame();
    if (_particleSystem)
        _particleSystem->GetTransform()->SetLocalPosition(_particleSystem->GetTransform()->LocalPosition() +
                                                          Vector3::Up * FALL_START_HEIGHT);
}

void OnboardingSpinningBricksEffect::SetColor(Color color, Color colorDark) {
    if (_particleCamera) _particleCamera->BackgroundColor = color.WithAlpha(0);
    if (_brickEffects)
        if (auto* bricks = _brickEffects->GetComponent<SpinningBricksParticleSystem>())
            bricks->SetColor(color, colorDark);
}

void OnboardingExplodingBricksEffect::SetDisplayTarget(RawImage* displayTarget) {
    _effectRawImage = displayTarget;
    // The texture takes its size from the image, so a new image needs a new texture.
    ResetRenderTexture();
}

void OnboardingExplodingBricksEffect::PauseEffect() {
    // Only the simulation halts; the camera keeps filming, so the bricks stay visible where they
    // are.
    if (_particleSystem) _particleSystem->Pause();
}

void OnboardingBricksEffectParticleSystem::SetColor(Color colorLight, Color colorDark) {
    Colour(System, colorLight, colorDark);
}

// A missing system or renderer is logged as an error, while a missing material is passed over
// silently.
void OnboardingBricksEffectParticleSystem::Colour(ParticleSystem* system, Color colorLight, Color colorDark) {
    if (!system) return Log::Error("Particle system is not assigned.");
    ParticleRenderer* renderer = system->GetRenderer();
    if (!renderer) return Log::Error("Particle system renderer is not assigned.");
    Material* material = renderer->SharedMaterial();
    if (!material) return;
    material->SetColor(LightColorId(), colorLight);
    material->SetColor(DarkColorId(), colorDark);
}

// Does not call the base version: BuildSpinning leaves the inherited System unset, which Colour
// would log as an error.
void SpinningBricksParticleSystem::SetColor(Color colorLight, Color colorDark) {
    Colour(System1, colorLight, colorDark);
    Colour(System2, colorLight, colorDark);
}

} // namespace QudaPlatform::CoBuilding
