/*
 * Works out the corners and size of the box that a camera frames, and looks up the boxes recorded
 * for a step. `min` and `max` are the source; the corners and size follow from them and the
 * optional camera rotation. Whoever changes `min`, `max` or the rotation directly has to call
 * `ComputeCorners` afterwards.
 */
#include "rendering/cameras/StepCameraData.h"

#include "engine/scene/Transform.h"
#include "instructions/model/Transformation.h"

namespace QudaPlatform {

Fitting::Fitting(const Tavo::MekLib::Box& box) : Fitting(box.Min.VexelValue(), box.Max.VexelValue()) {}

Fitting::Fitting(Vector3 p1, Vector3 p2) : min(p1), max(p2) { ComputeCorners(); }

void Fitting::ComputeCorners() {
    if (!cameraRotation) {
        // The two points may come in any order: (3, 0, 0) and (1, 2, 4) give the low corner (1, 0,
        // 0) and the size (2, 2, 4), while `min` and `max` stay as given.
        const Vector3 low = Vector3::Min(min, max);
        const Vector3 high = Vector3::Max(min, max);
        corners = {low, low.WithX(high.x), low.WithY(high.y), low.WithZ(high.z), high};
        size = high - low;
        return;
    }

    // Measures the diagonal along the camera's axes: with a quarter turn about the vertical, a
    // diagonal of (4, 2, 6) gives the size (6, 2, 4).
    size = Vector3::Abs(cameraRotation->Inverse() * (max - min));
    const Vector3 across = *cameraRotation * Vector3::Right * size.x;
    const Vector3 up = *cameraRotation * Vector3::Up * size.y;
    const Vector3 along = *cameraRotation * Vector3::Forward * size.z;
    const Vector3 low = Center() - (across + up + along) / 2;
    corners = {low, low + across, low + up, low + along, low + across + up + along};
}

void Fitting::SetCameraRotation(Quaternion rotation) {
    cameraRotation = rotation;
    ComputeCorners();
}

Quaternion Fitting::GetRotation() const {
    if (cameraRotation) return *cameraRotation;
    const auto towards = [this](int corner) { return Vector4((corners[corner] - corners[0]).Normalized()); };
    return Matrix4x4(towards(1), towards(2), towards(3), {0, 0, 0, 1}).Rotation();
}

void Fitting::WorldToLocal(const Transform& transform) { TransformPoints(transform.WorldToLocalMatrix()); }

void Fitting::LocalToWorld(const Transform& transform) { TransformPoints(transform.LocalToWorldMatrix()); }

void Fitting::TransformPoints(const Matrix4x4& matrix) {
    min = matrix.MultiplyPoint3x4(min);
    max = matrix.MultiplyPoint3x4(max);
    // Moved one by one and not computed anew, as a turned box no longer lies along the axes that
    // `ComputeCorners` would assume.
    for (Vector3& corner : corners) corner = matrix.MultiplyPoint3x4(corner);
}

// The pointer leads into this record, so it must not outlive the record or a reset of that
// fitting. No type counts as `Actual`.
const Fitting* StepCameraData::GetFittingForType(std::optional<FittingType> type) const {
    const auto given = [](const std::optional<Fitting>& fitting) { return fitting ? &*fitting : nullptr; };
    switch (type.value_or(FittingType::Actual)) {
    case FittingType::InBricks: return given(inbricksFitting);
    case FittingType::SubBuilds: return given(subbuildFitting);
    case FittingType::Range: return given(rangeFitting);
    case FittingType::Visible: return given(visibleFitting);
    case FittingType::Custom: return given(customFitting);
    default: return nullptr;
    }
}

} // namespace QudaPlatform
