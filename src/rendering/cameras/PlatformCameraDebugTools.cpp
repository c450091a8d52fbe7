/*
 * Keeps one wire box per FittingType for the current camera record, and fills the material of the
 * padding overlay. SetCameraData stores the record and passes each of its boxes to SetFitting,
 * which replaces the gizmo of that type. SetupPaddingVisualizationData later reads the same
 * record, so it does nothing until one with an actual fitting has arrived. The gizmos belong to
 * this component and are destroyed with it.
 */
#include "rendering/cameras/PlatformCameraDebugTools.h"

#include "content/quality/QualityManager.h"
#include "engine/core/Flags.h"
#include "engine/scene/ObjectTemplate.h"
#include "rendering/TRPCamera.h"
#include "rendering/cameras/FittingController.h"

namespace QudaPlatform {
namespace {

/// Shrinks a viewport area (left, bottom, right, top) by insets in pixels.
Vector4 Inset(Vector4 area, Vector4 pixels) {
    const Vector2 screen = QualityManager::GetBaseScreenSize().ToVector2();
    // Left and bottom move up while right and top move down, hence the two minus signs. On a 1000
    // by 500 screen, insets of (100, 50, 100, 50) turn (0, 0, 1, 1) into (0.1, 0.1, 0.9, 0.9).
    return area + Vector4(pixels.x / screen.x, pixels.y / screen.y, -pixels.z / screen.x, -pixels.w / screen.y);
}

} // namespace

void PlatformCameraDebugTools::OnCreate() {
    if (!_debugVisualizationMaterial) _debugVisualizationMaterial = Make<Material>("Hidden/TRP/StepCameraArea");
    OnValidate();
}

void PlatformCameraDebugTools::OnDestroy() {
    for (const auto& [type, gizmo] : std::exchange(_fittings, {}))
        if (gizmo) gizmo->Destroy();
    _debugVisualizationMaterial = nullptr;
}

void PlatformCameraDebugTools::OnValidate() {
    SetPaddingVisualizationEnabled(PaddingVisualizationEnabled);
    SetFittingVisualizationEnabled(FittingVisualizationEnabled);
}

void PlatformCameraDebugTools::SetPaddingVisualizationEnabled(bool enabled) {
    if (TRPCamera* camera = GetComponent<TRPCamera>()) camera->IsDebugVisualizationEnabled = enabled;
}

void PlatformCameraDebugTools::SetFittingVisualizationEnabled(bool enabled) {
    FittingVisualizationEnabled = enabled;
    for (const auto& [type, gizmo] : _fittings)
        if (gizmo) gizmo->SetActive(enabled && HasAnyFlag(type, FittingTypeVisualizationFilter));
}

void PlatformCameraDebugTools::SetCameraData(std::shared_ptr<StepCameraData> cameraData) {
    _cameraData = std::move(cameraData);
    const StepCameraData& record = Require(_cameraData);
    SetFitting(FittingType::Visible, record.visibleFitting, record.rotation);
    SetFitting(FittingType::Custom, record.customFitting, record.rotation);
    SetFitting(FittingType::InBricks, record.inbricksFitting, record.rotation);
    SetFitting(FittingType::Range, record.rangeFitting, record.rotation);
    SetFitting(FittingType::SubBuilds, record.subbuildFitting, record.rotation);
    SetFitting(FittingType::Actual, record.actualFitting, record.rotation);
}

void PlatformCameraDebugTools::SetFitting(FittingType fittingType, std::optional<Fitting> fitting,
                                          std::optional<Quaternion> cameraRotation) {
    // The old gizmo goes even when the new record has no box of this type, so no box of an earlier
    // step stays on screen.
    if (SceneObject* previous = ValueOr(_fittings, fittingType)) previous->Destroy();
    _fittings.erase(fittingType);
    if (!fitting) return;

    // The fitting was passed by value, so turning it here leaves the camera record as it was.
    if (cameraRotation) fitting->SetCameraRotation(*cameraRotation);
    auto* gizmo = ObjectTemplate::Get(FittingController::TEMPLATE_PATH).Instantiate<FittingController>();
    gizmo->SetFitting(*fitting, GetColorForFittingType(fittingType));
    gizmo->GetSceneObject()->SetActive(FittingVisualizationEnabled);
    _fittings[fittingType] = gizmo->GetSceneObject();
}

Color PlatformCameraDebugTools::GetColorForFittingType(FittingType fittingType) const {
    // The first matching entry wins. With the default list, Custom has no entry and so gets the
    // fallback colour.
    const auto entry = std::ranges::find(DebugColors, fittingType, &FittingDebugColorEntry::FittingType);
    return entry == DebugColors.end() ? _defaultFittingColor : entry->Color;
}

void PlatformCameraDebugTools::SetupPaddingVisualizationData() {
    if (!_cameraData || !_cameraData->actualFitting) return;

    const Camera& camera = *RequireComponent<Camera>();
    const Vector2 a = camera.WorldToViewportPoint(_cameraData->actualFitting->min).XY();
    const Vector2 c = camera.WorldToViewportPoint(_cameraData->actualFitting->max).XY();
    const Vector4 padded = Inset({0, 0, 1, 1}, _cameraData->padding);
    Material& overlay = *_debugVisualizationMaterial;
    overlay.SetColor("_Color1", PaddingColor1);
    overlay.SetColor("_Color2", PaddingColor2);
    overlay.SetColor("_Color3", PaddingColor3);
    // Projection can swap the order of the two corners, so the smaller and larger coordinates are
    // sorted out for left, bottom, right and top.
    overlay.SetVector("_Rect1", {Math::Min(a.x, c.x), Math::Min(a.y, c.y), Math::Max(a.x, c.x), Math::Max(a.y, c.y)});
    overlay.SetVector("_Rect2", padded);
    // The extra padding is taken off the area already padded: a left padding of 0.1 and an extra
    // of 0.05 put this edge at 0.15.
    overlay.SetVector("_Rect3", Inset(padded, _cameraData->paddingExtra));
}

} // namespace QudaPlatform
