#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "instructions/model/CameraInfo.h"
#include "instructions/model/Explode.h"
#include "instructions/model/FunctionArrow.h"

namespace Tavo::MekLib {

struct Step;
struct SubBuild;
struct View;

/// How the model is turned about a pivot and then moved, in the file's frame.
struct BIOrientation {
    Vector3 Pivot{0, 0, 0};
    /// Radians about x, y and z.
    Vector3 Rotation{0, 0, 0};
    Vector3 Translation{0, 0, 0};
};

/// The bone, if any, that an orientation is relative to.
struct BIOrientationReference {
    /// There is no reference of its own: the one in force before holds.
    bool Inherit = false;
    Bone* ReferenceBone = nullptr;
};

/// A brick that one view adds to what the model shows at its step.
struct AddedViewBrick {
    MekLib::Brick* Brick = nullptr;
};

/// A brick that one view leaves out.
struct RemovedViewBrick {
    MekLib::Brick* Brick = nullptr;
};

/// A brick that one view shows see-through.
struct GhostedViewBrick {
    MekLib::Brick* Brick = nullptr;
    float Opacity = 0;
};

/// A named view beside the main view of a step.
template <class Owner>
struct ViewWrapper {
    OptionalText Name;
    Owner* Parent = nullptr;
    std::vector<Behavior> Behaviors;
    MekLib::View* View = nullptr;
};

/// A further picture of a step.
struct ExtraView : ViewWrapper<Step> {};
/// A picture of a step's bricks at their real size.
struct RealSizeView : ViewWrapper<Step> {};
/// The picture of a finished model.
struct EndOnHighView : ViewWrapper<Step> {};
/// The picture of a finished sub-build, shown before it is begun.
struct StartImageView : ViewWrapper<SubBuild> {};

/// What one picture of the instructions shows, and from where.
struct View {
    using Owner = std::variant<MekLib::Step*, ExtraView*, RealSizeView*, EndOnHighView*, StartImageView*>;

    View(MekLib::Step* step, Owner parent) : Step(step), Parent(parent) {}

    /// For a start image: the last step of its sub-build.
    MekLib::Step* Step;
    Owner Parent;
    OptionalText PersistentId;
    std::vector<Explode*> Explosions;

    Box InBricksCameraFitting;
    Box VisibleElementsCameraFitting;
    Box SubBuildElementsCameraFitting;
    std::optional<Box> InternalCameraRangeFitting;

    std::vector<AddedViewBrick> AddedBricks;
    std::vector<RemovedViewBrick> RemovedBricks;
    std::vector<GhostedViewBrick> GhostedBricks;

    std::vector<StraightFunctionArrow> StraightFunctionArrows;
    std::vector<ArcFunctionArrow> ArcFunctionArrows;
    std::vector<BarrelFunctionArrow> BarrelFunctionArrows;

    Internal::BICamera BICamera;
    std::optional<BIOrientation> LocalOrientation;
    BIOrientationReference LocalOrientationReference{.Inherit = true};

    // Derived after reading, with inheritance resolved.
    CameraInfo* Camera = nullptr;
    Transformation ModelTransformation;
    BIOrientation Orientation;
    BIOrientationReference OrientationReference;
    Box PreferredFitting;

    Box CameraRangeFitting() const { return InternalCameraRangeFitting.value_or(Box()); }
    bool IsMainView() const { return Parent == Owner(Step); }

    /// The owner if it is a `T`, else null.
    template <class T>
    T* ParentAs() const {
        return std::holds_alternative<T*>(Parent) ? std::get<T*>(Parent) : nullptr;
    }
};

} // namespace Tavo::MekLib
