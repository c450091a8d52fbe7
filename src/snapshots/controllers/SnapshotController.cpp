/*
 * Prepares one reusable render request, Config, and turns it into a texture. Layers, target and
 * transparency are set first; TakeScreenshot then makes sure that a texture of the target size
 * exists, renders into it and hands it over. The target texture and the transparency override last
 * for one picture, while the other settings stay in Config until they are set again.
 */
#include "snapshots/controllers/SnapshotController.h"

#include "content/quality/QualityManager.h"
#include "engine/core/ScopeExit.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {
namespace {

/// Sizes follow from the shapes of bricks, and those can be degenerate.
constexpr int LARGEST_SIDE = 8192;

// Each axis is clamped by itself, so {0, 9000} becomes {1, 8192} and the proportions may change.
Vector2Int UsableSize(Vector2Int size) {
    return {Math::Clamp(size.x, 1, LARGEST_SIDE), Math::Clamp(size.y, 1, LARGEST_SIDE)};
}

} // namespace

Vector2Int SnapshotController::GetDefaultResolution() {
    QualityManager* quality = QualityManager::Instance();
    return (quality ? *quality : QualityManager::MakeInstance()).GetFactoredScreenSize();
}

BackgroundData SnapshotController::GetClearBackgroundData(Color backgroundColor) {
    return {.backgroundColor = backgroundColor, .overlayColor = {1, 1, 1, 0}};
}

std::array<Vector3, 8> SnapshotController::GetBoxVertices(Vector3 min, Vector3 max) {
    return {min,
            max,
            min.WithZ(max.z),
            min.WithY(max.y),
            min.WithX(max.x),
            max.WithX(min.x),
            max.WithY(min.y),
            max.WithZ(min.z)};
}

float SnapshotController::GetOrthographicGroupFittingSize(Camera& camera, const std::array<Vector3, 8>& vertices) {
    camera.OrthographicSize = 1;
    const auto projected = Map(vertices, [&](Vector3 vertex) { return camera.WorldToViewportPoint(vertex); });
    // Projected extents shrink in proportion to the orthographic size, so the diagonal measured at
    // size 1 is itself the answer: a box covering 3 by 4 viewports gives 5, and at size 5 it
    // covers 0.6 by 0.8, whose diagonal is 1.
    return Bounds::FromPoints(projected).Size().XY().Magnitude();
}

void SnapshotController::ConfigureForSnapshotLayers(Action<Camera*> placeCamera, float paddingRatio) {
    Config.CustomCameraTransformProvider = std::move(placeCamera);
    Config.OpaqueLayers = RenderConstants::SNAPSHOT_LAYER.Bit();
    Config.TransparentLayers = RenderConstants::SNAPSHOT_TRANSPARENT_LAYER.Bit();
    Config.FitMode = SnapshotFitMode::Custom;
    Config.PaddingRatio = paddingRatio;
    Config.OverrideOrtographic = true;
}

void SnapshotController::SetTarget(RenderTexture* texture, OptionalSize size) {
    const bool isUsable = texture && !texture->IsDoomed();
    Config.TargetTexture = isUsable ? texture : nullptr;
    // A usable texture overrules `size` and dictates the target size, so RegenerateRenderTexture
    // finds a match and keeps it.
    Config.TargetTextureSize = isUsable ? texture->Size() : UsableSize(size ? *size : GetDefaultResolution());
}

void SnapshotController::EnableTransparencyFor(const SceneBrickList& bricks) {
    const bool isNeeded = std::ranges::any_of(bricks, [](const auto& brick) { return brick->IsTransparent; });
    Config.EnableTransparentRendering =
        isNeeded ? TransparentOverride::EnableTransparency : TransparentOverride::DisableTransparency;
}

Ref<RenderTexture> SnapshotController::TakeScreenshot() {
    // Runs after the return value has been copied, and also when rendering throws. Without it the
    // next picture would be drawn into, or would destroy, a texture that has already been handed
    // over.
    const ScopeExit forget([this] {
        Config.TargetTexture = nullptr;
        Config.EnableTransparentRendering = TransparentOverride::NoOverride;
    });
    RegenerateRenderTexture();
    HostCamera->RenderSnapshot(Config, Config.RefCamera);
    return Config.TargetTexture;
}

void SnapshotController::RegenerateRenderTexture() {
    Ref<RenderTexture>& texture = Config.TargetTexture;
    if (texture && texture->Size() == Config.TargetTextureSize) return;
    if (texture) texture->Destroy();
    texture = Make<RenderTexture>(Config.TargetTextureSize.x, Config.TargetTextureSize.y, 24);
    texture->Name = "SnapshotController";
}

void SnapshotController::ResizeTarget(Camera& camera, Vector2 size) {
    Config.TargetTextureSize = UsableSize({Math::TruncateToInt(size.x), Math::TruncateToInt(size.y)});
    RegenerateRenderTexture();
    // The camera may still point at the texture that was just destroyed and replaced.
    camera.TargetTexture = Config.TargetTexture;
}

} // namespace QudaPlatform
