#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Handle.h"
#include "engine/math/Matrix4x4.h"

namespace Engine {
class Transform;
}

namespace Tavo::MekLib {
struct Box;
}

namespace QudaPlatform {

using namespace Engine;

class SceneBrick;

/// A box that a camera frames, in the scene's frame.
struct Fitting {
    /// A box whose diagonal is no longer than this is not valid.
    static constexpr float err = 0.1f;

    /// Any two opposite corners; the framing uses them in this order.
    Vector3 min;
    Vector3 max;
    /// The lowest corner, its neighbours along the three axes, and the highest corner.
    std::array<Vector3, 5> corners;
    /// When present, the corners are laid out along its axes.
    std::optional<Quaternion> cameraRotation;
    Vector3 size;

    explicit Fitting(const Tavo::MekLib::Box& box);
    Fitting(Vector3 p1, Vector3 p2);

    Vector3 Center() const { return (min + max) / 2; }
    bool IsValid() const { return (max - min).Magnitude() > err; }
    Vector3 AbsMin() const { return corners[0]; }

    void ComputeCorners();
    void SetCameraRotation(Quaternion rotation);
    Quaternion GetRotation() const;

    /// These move the points, and leave the size and the camera rotation.
    void WorldToLocal(const Transform& transform);
    void LocalToWorld(const Transform& transform);
    void TransformPoints(const Matrix4x4& matrix);
};

enum class FittingType { InBricks = 2, SubBuilds = 4, Range = 8, Visible = 16, Custom = 32, Actual = 64 };
DESCRIBE_FLAGS(FittingType, InBricks, SubBuilds, Range, Visible, Custom, Actual)

/// The camera of one view of a step. Its readers share it by `std::shared_ptr`, and some change it in place.
struct StepCameraData {
    Vector3 position;
    Vector3 target;
    /// The centre of the orbit.
    Vector3 rotationPoint;
    Quaternion rotation{0, 0, 0, 0};
    /// Vertical, in degrees.
    float fov = 0;
    float focusPointDistance = 0;
    float maxZoomOutDistance = 0;

    std::optional<Fitting> visibleFitting;
    std::optional<Fitting> inbricksFitting;
    std::optional<Fitting> subbuildFitting;
    std::optional<Fitting> rangeFitting;
    std::optional<Fitting> customFitting;
    /// The box that was framed.
    std::optional<Fitting> actualFitting;

    /// The inverse of the view's model transformation.
    Matrix4x4 emt = Matrix4x4::Zero;
    /// All zero except for an alignment view.
    Matrix4x4 projectionMatrix = Matrix4x4::Zero;
    bool orthographic = false;
    float orthographicSize = 0;
    bool framed = false;
    float scale = 1;
    /// The bricks of the step, of its sub-builds and of its multi-builds.
    std::vector<Handle<SceneBrick>> inBricks;
    bool oneToOne = false;
    bool isExtraView = false;
    /// Left, bottom, right and top, in pixels.
    Vector4 padding;
    Vector4 paddingExtra;
    /// The depth that the framing chose; as a fixed zoom it gives a related camera the same one.
    float referenceZ = 0;

    void Reset() { focusPointDistance = Vector3::Distance(position, target); }
    /// Null for `Actual`, too.
    const Fitting* GetFittingForType(std::optional<FittingType> type) const;
};

} // namespace QudaPlatform
