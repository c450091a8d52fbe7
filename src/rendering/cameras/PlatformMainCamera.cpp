/*
 * Controls the outline, emission, greyscale, shadow plane and background of the main camera, and
 * renders the EOP camera on demand. An outline starts in ApplyOutline, which marks bricks, records
 * their layers in a LayerResetScope and moves them to selection layers; ResetOutline undoes this.
 * The list of outlined bricks is shared with the thickness code, which measures how far away they
 * are. ComputeGlowColors picks the outline's hue from the brick colours, and OnUpdate moves the
 * intensity that blends its two colours. Emission and greyscale each keep their own list of
 * switched bricks, so that their reset methods know what to switch off.
 */
#include "rendering/cameras/PlatformMainCamera.h"

#include <algorithm>

#include "content/materials/MaterialExtensions.h"
#include "content/quality/QualityManager.h"
#include "engine/async/Time.h"
#include "framework/helpers/MathHelpers.h"
#include "rendering/VisibilityManager.h"
#include "rendering/cameras/PlatformCameraDebugTools.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

using namespace RenderConstants;

namespace {

/// Up to this saturation a colour is a grey, whose hue does not count.
constexpr float GRAY_SATURATION = 0.1f;
/// Depth is not reversed, so a nearer plane would leave prints fighting with their bricks.
constexpr float MIN_NEAR_PLANE = 0.8f;

using Toggle = void (SceneBrick::*)(bool);

/// A walk over a whole model fetches the renderers of so many bricks together before it works on them: so many lines
/// stay in the cache until they are used.
constexpr size_t PREFETCHED_BRICKS = 32;

/// About as many renderers as those bricks have.
constexpr size_t PREFETCHED_RENDERERS = 3 * PREFETCHED_BRICKS;

/// The renderers of the last `count` entries, whose layers are put back next.
void PrefetchLast(std::span<const std::pair<Handle<Renderer>, int>> entries, size_t count,
                  std::vector<const Renderer*>& renderers) {
    const auto last = entries.last(count);
    // The first pass only requests the memory behind the handles; the second reads it to tell
    // which renderers still exist. In a single loop each read would wait for its own fetch.
    for (const auto& [renderer, layer] : last) __builtin_prefetch(renderer.Identity());
    renderers.clear();
    for (const auto& [renderer, layer] : last)
        if (renderer) renderers.push_back(renderer.Get());
    SceneBrick::Prefetch(renderers);
}

/// The bricks of the last `count` entries, whose counts of layer changes are put back next.
void PrefetchLast(std::span<const std::pair<Handle<SceneBrick>, SceneBrick::LayerChange>> entries, size_t count) {
    const auto last = entries.last(count);
    for (const auto& [brick, change] : last) __builtin_prefetch(brick.Identity());
    for (const auto& [brick, change] : last) __builtin_prefetch(brick.Get());
}

/// At the start of each stretch of a walk, the bricks of that stretch.
void PrefetchAt(const TRPCamera::Bricks& bricks, size_t index, std::vector<const Renderer*>& scratch) {
    // The last stretch is cut to what is left: 70 bricks are fetched as 32, 32 and 6.
    if (index % PREFETCHED_BRICKS == 0)
        SceneBrick::Prefetch(SceneBrickSpan(bricks).subspan(index, std::min(PREFETCHED_BRICKS, bricks.size() - index)),
                             scratch);
}

void SwitchOn(Toggle toggle, const TRPCamera::Bricks& bricks, TRPCamera::Bricks& switched) {
    // The list grows with each call, so one SwitchOff undoes several calls of SwitchOn.
    Append(switched, bricks);
    for (SceneBrick* brick : bricks)
        if (brick) (brick->*toggle)(true);
}

void SwitchOff(Toggle toggle, TRPCamera::Bricks& switched, std::vector<const Renderer*>& scratch) {
    // The list is taken over whole and left empty before the walk, so a second reset finds nothing
    // to do.
    const TRPCamera::Bricks bricks = std::exchange(switched, {});
    for (size_t index = 0; index < bricks.size(); ++index) {
        PrefetchAt(bricks, index, scratch);
        if (SceneBrick* brick = bricks[index]) (brick->*toggle)(false);
    }
}

} // namespace

float OutlineColorData::GetLuma(Engine::Color color) { return Utils::GreyScale(color.r, color.g, color.b); }

// Must run before the brick's layers are changed, because it records the layers its renderers have
// at this moment.
void LayerResetScope::Store(SceneBrick& brick) {
    StoreRenderers(brick.Renderers);
    StoreRenderers(brick.TransparentRenderers);
    _bricks.emplace_back(&brick, brick.NextLayerChange());
}

void LayerResetScope::StoreRenderers(const RendererHandles& renderers) {
    for (const Handle<Renderer>& renderer : renderers)
        if (renderer) _entries.emplace_back(renderer, renderer->GetSceneObject()->Layer());
}

void LayerResetScope::Dispose() {
    // Entries are undone from last to first. If a renderer was stored with layer 5 and later with
    // layer 9, it gets 9 and then 5, and so ends on its earliest layer.
    for (size_t done = 0; !_entries.empty(); _entries.pop_back(), ++done) {
        if (done % PREFETCHED_RENDERERS == 0)
            PrefetchLast(_entries, std::min(_entries.size(), PREFETCHED_RENDERERS), _prefetched);
        // A renderer or brick may have been destroyed since it was stored, so its handle is tested
        // before use.
        if (const auto& [renderer, layer] = _entries.back(); renderer) renderer->GetSceneObject()->SetLayer(layer);
    }
    for (size_t done = 0; !_bricks.empty(); _bricks.pop_back(), ++done) {
        if (done % PREFETCHED_BRICKS == 0) PrefetchLast(_bricks, std::min(_bricks.size(), PREFETCHED_BRICKS));
        if (const auto& [brick, change] = _bricks.back(); brick) brick->PutBackLayers(change);
    }
}

void PlatformMainCamera::OnEnable() {
    if (!_shadowPlane && ShadowPlaneTemplate) {
        _shadowPlane = ShadowPlaneTemplate.Instantiate();
        _shadowPlane->SetLayer(OPAQUE_LAYER);
        _shadowPlane->GetTransform()->SetPosition(Vector3::Zero);
        // The plane starts hidden; OnUpdate shows it once the quality tier and the shadow strength
        // allow it.
        _shadowPlane->SetActive(false);
    }
    ApplyZBufferPrecisionAdjustment();
}

void PlatformMainCamera::OnUpdate() {
    if (_shadowPlane) {
        QualityManager* quality = QualityManager::Instance();
        _shadowPlane->SetActive(quality && quality->TargetQualityTier() > SrpGraphicsTier::Low &&
                                ShadowStrength > Math::EPSILON);
    }
    UpdateOutlineIntensity();
}

void PlatformMainCamera::OnDisable() {
    // Clearing the member lets the next OnEnable create a new plane.
    if (SceneObject* plane = std::exchange(_shadowPlane, nullptr)) plane->Destroy();
}

bool PlatformMainCamera::IsCurrentlyGhosting() const {
    // Either override mask is enough by itself. Without one, there must be ghosted bricks and an
    // alpha that is not practically zero.
    return GhostMaskOverride || GhostTransparentMaskOverride ||
           (VisibilityManager::HasGhostedBricks() && GhostAlpha >= Math::EPSILON);
}

bool PlatformMainCamera::IsCurrentlySilhouetting() const {
    return VisibilityManager::HasSilhouetteBricks() && SilhouetteAlpha >= Math::EPSILON;
}

bool PlatformMainCamera::ShouldRenderTransparent() const {
    // Without an override the bricks decide; any other setting is left to the base class.
    if (ShouldRenderTransparentOverride == TransparentOverride::NoOverride)
        return VisibilityManager::HasTransparentBricks();
    return TRPCamera::ShouldRenderTransparent();
}

bool PlatformMainCamera::ShouldFlushTransparentResults() const { return VisibilityManager::NeedsTransparentClear(); }

void PlatformMainCamera::FlushTransparentResults() { VisibilityManager::MarkAsCleared(); }

LayerMask PlatformMainCamera::GetLayerMaskOverride(const PipelineSettings&, RenderPassType) const {
    // The selection layers have to be part of this mask, since ApplyOutline moves bricks onto them
    // and they would otherwise vanish from view while outlined.
    return OPAQUE_LAYER.Bit() | OPAQUE_SELECTION_LAYER.Bit() | STICKER_OPAQUE_LAYER.Bit() |
           STICKER_OPAQUE_SELECTION_LAYER.Bit() | ARROW_LAYER.Bit() | LINE_LAYER.Bit() | TRANSPARENT_LAYER.Bit() |
           TRANSPARENT_SELECTION_LAYER.Bit() | GHOST_LAYER.Bit() | GHOST_TRANSPARENT_LAYER.Bit() |
           SIMPLE_TRANSPARENT_LAYER.Bit();
}

void PlatformMainCamera::ApplyOutline(const Bricks& singleBricks, const Bricks& groupedBricks,
                                      const std::optional<Fitting>& inBricksFitting) {
    // An invalid box is stored as none, which makes GetMaxDistance measure the bricks instead. The
    // overload without a box leaves the stored one as it is.
    _currentInBricksFitting = inBricksFitting && inBricksFitting->IsValid() ? inBricksFitting : std::nullopt;
    ApplyOutline(singleBricks, groupedBricks);
}

void PlatformMainCamera::ApplyOutline(const Bricks& singleBricks, const Bricks& groupedBricks) {
    Append(_glowableObjects, singleBricks);
    const int singles = Count(_glowableObjects);
    Append(_glowableObjects, groupedBricks);

    // Bricks from an earlier call may still sit on selection layers. Their recorded layers are put
    // back first; otherwise Store would record the selection layers as the ones to return to.
    _layerResetScope.Dispose();
    SharedMarks marks;
    for (int index = 0; index < Count(_glowableObjects); ++index) {
        PrefetchAt(_glowableObjects, index, _prefetched);
        SceneBrick* brick = _glowableObjects[index];
        if (!brick) continue;
        // The final pass draws an edge wherever the mark changes.
        const float mark = (std::min(index, singles) + 1.0f) / (singles + 2.0f);
        // With three single bricks, the marks are 0.2, 0.4 and 0.6, and grouped bricks all get
        // 0.8, so no edge appears between them. The divisor keeps marks strictly between 0 and 1.
        brick->ToggleSelectionMark(true, index < singles ? marks.For(*brick, mark) : mark);
        _layerResetScope.Store(*brick);
        SetSelectionLayers(OPAQUE_SELECTION_LAYER, TRANSPARENT_SELECTION_LAYER, *brick);
    }

    HasOutlinedElements = !_glowableObjects.empty();
    if (!HasOutlinedElements) return;
    // The distance at this moment becomes the reference at which the outline has its nominal pixel
    // width. It is measured after the list is filled, because GetMaxDistance reads that list.
    _refDistance = GetMaxDistance();
    _thicknessAdjustment = PixelThickness / GetThicknessForDistance(_refDistance);
}

void PlatformMainCamera::ResetOutline() {
    SwitchOff(&SceneBrick::ToggleSelectionStencil, _glowableObjects, _prefetched);
    _layerResetScope.Dispose();
    HasOutlinedElements = false;
}

void PlatformMainCamera::SetSelectionLayers(int opaqueLayer, int transparentLayer, SceneBrick& brick) {
    // Sticker bricks ignore the opaque layer passed in and use their own selection layer.
    brick.SetLayers(brick.IsStickerBrick ? STICKER_OPAQUE_SELECTION_LAYER.GetMask() : opaqueLayer, transparentLayer);
}

void PlatformMainCamera::ApplyEmission(const Bricks& bricks) {
    SwitchOn(&SceneBrick::ToggleEmission, bricks, _emissiveBricks);
}

void PlatformMainCamera::ResetEmission() { SwitchOff(&SceneBrick::ToggleEmission, _emissiveBricks, _prefetched); }

void PlatformMainCamera::ApplyGrayscale(const Bricks& bricks) {
    SwitchOn(&SceneBrick::ToggleGrayscale, bricks, _grayScaleBricks);
}

void PlatformMainCamera::ResetGrayscale() { SwitchOff(&SceneBrick::ToggleGrayscale, _grayScaleBricks, _prefetched); }

void PlatformMainCamera::ComputeGlowColors(const Bricks& brickList) {
    // Colours of an earlier call must not influence the new hue.
    _colorList.clear();
    for (const SceneBrick* brick : brickList) {
        if (!brick) continue;
        for (const Renderer* renderer : brick->Renderers)
            if (renderer && renderer->SharedMaterial()) AddOutlineColor(GetMainColor(*renderer->SharedMaterial()));
    }
    const float hue = GetBestHue();
    // Only the main colour is lifted to a minimum brightness; the fade colour is used as made.
    OutlineColor = AdjustColor(OutlineColorData::MakeColor(hue, 1));
    OutlineFadeColor = OutlineColorData::MakeColor(hue, 0.5f);
}

void PlatformMainCamera::AddOutlineColor(Color color) {
    if (std::ranges::find(_colorList, color, &OutlineColorData::Color) == _colorList.end())
        _colorList.emplace_back(color);
}

// Returns the hue in the middle of the widest gap between the brick hues, so that the outline
// stands out from all of them. Hues 0.1, 0.3 and 0.9 leave gaps of 0.2, 0.6 and 0.2, which gives
// 0.6. If every colour is grey, _grayGlowHue is used.
float PlatformMainCamera::GetBestHue() const {
    std::vector<float> hues;
    for (const OutlineColorData& entry : _colorList)
        if (entry.Sat > GRAY_SATURATION) hues.push_back(entry.Hue);
    if (hues.empty()) return _grayGlowHue;

    std::ranges::sort(hues);
    // Hue is a circle, so the first hue is repeated one turn later to close it. A single hue of
    // 0.2 then has a gap of 1 and yields 0.7, its opposite.
    hues.push_back(hues.front() + 1);
    const auto gapAfter = [&](int index) { return hues[index + 1] - hues[index]; };
    int widest = 0;
    for (int index = 1; index + 1 < Count(hues); ++index)
        if (gapAfter(index) > gapAfter(widest)) widest = index;
    // The middle of the closing gap can lie beyond 1: hues 0.5 and 0.9 give 1.2, which wraps to
    // 0.2.
    return Math::Repeat(hues[widest] + gapAfter(widest) / 2, 1);
}

Color PlatformMainCamera::AdjustColor(Color color) {
    const float wanted = OutlineColorData::GetLuma(Color::Green);
    const float luma = OutlineColorData::GetLuma(color);
    // Blends towards white just far enough to reach the luma of green. With a wanted luma of 0.6
    // and an actual one of 0.2, the blend is 0.4 / 0.8 = 0.5. Brighter colours pass unchanged.
    return wanted > luma ? Color::Lerp(color, Color::White, (wanted - luma) / (1 - luma)) : color;
}

void PlatformMainCamera::UpdateOutlineIntensity() {
    // A negative ForcedIntensity means that the intensity pulses by itself.
    if (ForcedIntensity >= 0) {
        _intensity = ForcedIntensity;
        return;
    }
    _intensity += PulseSpeed * Time::Delta() * _sign;
    // The direction turns only when a limit is passed, and the clamp then puts the value exactly
    // on it. The next step therefore starts inward and does not turn again at once.
    if (_intensity > MaxIntensity || _intensity < 0) _sign = -_sign;
    _intensity = Math::Clamp(_intensity, 0.0f, MaxIntensity);
}

Color PlatformMainCamera::GetOutlineColor() {
    // Without a curve, the intensity itself is the blend factor.
    return Color::Lerp(OutlineColor, OutlineFadeColor,
                       OutlineAnimationCurve ? OutlineAnimationCurve->Evaluate(_intensity) : _intensity);
}

// The thickness is recomputed when no callback is set or when it returns true; otherwise the last
// stored value is returned.
float PlatformMainCamera::GetOutlineThickness() { return !IsODROn || IsODROn() ? CalculateZoomThickness() : Thickness; }

float PlatformMainCamera::CalculateZoomThickness() {
    const float distance = GetMaxDistance();
    // The distance is 0 when no outlined brick is left alive or all lie behind the camera; -1 then
    // stands for no usable thickness.
    if (distance <= 0) return Thickness = -1;

    const auto screenHeight = static_cast<float>(QualityManager::GetBaseScreenSize().y);
    // Scales the width so that it equals PixelThickness at the reference distance, adjusted to the
    // screen height. With PixelThickness 4, a height of 2160 against a reference of 1080, and 20
    // pixels projected there, the factor is 0.4 and the width 8. Where only 10 pixels are
    // projected, the width is 4.
    _thicknessAdjustment = UseThicknessUnits ? 1
                                             : PixelThickness * screenHeight /
                                                   (GetThicknessForDistance(_refDistance) * ReferenceResolution.y);
    return Thickness = GetThicknessForDistance(distance) * _thicknessAdjustment;
}

float PlatformMainCamera::GetMaxDistance() const {
    // With nothing outlined, the result stays just inside the far plane.
    if (_glowableObjects.empty()) return LocalCamera()->FarClipPlane - 1;
    if (_currentInBricksFitting)
        return Vector3::Distance(GetTransform()->Position(), _currentInBricksFitting->Center());

    float farthest = 0;
    for (SceneBrick* brick : _glowableObjects) {
        if (!brick) continue;
        // The bounds are recalculated before they are read, so this walk costs more than the box
        // above, which needs no brick at all.
        brick->CalculateBounds(true);
        farthest = Math::Max(farthest, GetBrickDistance(brick->GetBrickBounds()));
    }
    return farthest;
}

float PlatformMainCamera::GetBrickDistance(const Bounds& bounds) const {
    // Starting from 0 ignores corners behind the camera, whose depth is negative.
    float farthest = 0;
    for (const Vector3 corner : bounds.Corners())
        farthest = Math::Max(farthest, LocalCamera()->WorldToScreenPoint(corner).z);
    return farthest;
}

float PlatformMainCamera::GetThicknessForDistance(float distance) const {
    const Transform& eye = *GetTransform();
    // Measures how many pixels UnitThickness covers at this distance, by projecting a point
    // straight ahead and one shifted sideways. Both have the same depth, so only their screen
    // offset counts.
    const Vector3 ahead = eye.Position() + eye.Forward() * distance;
    return Vector3::Distance(LocalCamera()->WorldToScreenPoint(ahead + eye.Right() * UnitThickness),
                             LocalCamera()->WorldToScreenPoint(ahead));
}

void PlatformMainCamera::SetShadowPlanePosition(Vector3 position) {
    if (_shadowPlane) _shadowPlane->GetTransform()->SetPosition(position);
}

void PlatformMainCamera::SetBackgroundGradientOptions(const GradientBackgroundOptions&) {
    SpecialClearMode = TRPSpecialClearMode::Material;
}

void PlatformMainCamera::SetBackgroundGradientOptions(const RadialGradientBackgroundOptions& gradientOptions) {
    SetBackgroundGradientOptions();
    // The material is created once and then reused; later calls only overwrite its properties.
    if (!BackgroundMaterial.IsAlive()) {
        BackgroundMaterial = Make<Material>("Figma/Sdf/RadialGradientCSS");
        BackgroundMaterial->Name = "FigmaRadialGradientCSS_" + std::to_string(_instanceId);
    }
    BackgroundMaterial->SetColor("_Color1", gradientOptions.Color1);
    BackgroundMaterial->SetColor("_Color2", gradientOptions.Color2);
    BackgroundMaterial->SetFloat("_GradientEnd", gradientOptions.GradientEnd);
    // The vertical centre is flipped, so 0.25 is passed on as 0.75.
    BackgroundMaterial->SetVector("_Center", {gradientOptions.Center.x, 1 - gradientOptions.Center.y, 0, 0});
    BackgroundMaterial->SetVector("_GradientSize",
                                  {gradientOptions.GradientSize.x, gradientOptions.GradientSize.y, 0, 0});
}

void PlatformMainCamera::ProcessFittings(std::shared_ptr<StepCameraData> stepCameraData) const {
    // The record is handed over only while debug visualisation is on and the tools component is
    // present; otherwise it is dropped.
    auto* tools = IsDebugVisualizationEnabled ? GetComponent<PlatformCameraDebugTools>() : nullptr;
    if (tools) tools->SetCameraData(std::move(stepCameraData));
}

void PlatformMainCamera::ApplyZBufferPrecisionAdjustment() const {
    // Only raises the plane: 0.3 becomes 0.8, while 2 stays 2.
    if (Camera* camera = LocalCamera()) camera->NearClipPlane = Math::Max(camera->NearClipPlane, MIN_NEAR_PLANE);
}

LayerMask PlatformEOPCamera::GetLayerMaskOverride(const PipelineSettings&, RenderPassType) const {
    return EOP_OPAQUE_LAYER.Bit() | EOP_TRANSPARENT_LAYER.Bit();
}

void PlatformEOPCamera::ImmediateRender(RenderTexture* target, bool hasTransparentBrick) {
    Camera* camera = LocalCamera();
    if (!camera) return;
    _hasTransparentBrick = hasTransparentBrick;
    // The type and the flag are set before Render, so that they describe this frame and not the
    // previous one.
    CameraType = hasTransparentBrick ? TRPCameraType::EOPCamera : TRPCameraType::EOPCameraSimple;
    camera->TargetTexture = target;
    camera->Render();
    _clearedToBackground = true;
}

} // namespace QudaPlatform
