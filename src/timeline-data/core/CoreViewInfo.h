#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "timeline-data/ModelTypes.h"

namespace QudaPlatform {

enum class ViewType { Main, StartImage, RealSize, Extra, EndOnHigh };
DESCRIBE_ENUM(ViewType, Main, StartImage, RealSize, Extra, EndOnHigh)

/// The boxes that a camera can frame in one view, in the file's frame.
struct CameraFittings {
    MekLib::Box InBricks;
    MekLib::Box VisibleElements;
    MekLib::Box SubBuildElements;
    MekLib::Box CameraRange;
    MekLib::Box Preferred;
};

/// The function arrows of one view; they stay in the model.
struct FunctionArrows {
    std::span<const MekLib::StraightFunctionArrow> Straight;
    std::span<const MekLib::ArcFunctionArrow> Arc;
    std::span<const MekLib::BarrelFunctionArrow> Barrel;

    /// Straight, then arc, then barrel.
    std::vector<const MekLib::FunctionArrow*> GetAllArrows() const;
};

/// One view of a step or sub-build, with the state of every brick in it.
class CoreViewInfo {
public:
    CoreViewInfo(MekLib::View* view, ViewType viewType);
    /// A main view that is not in the file.
    CoreViewInfo(SharedBrickList activeBricks, SharedBrickList inactiveBricks, BrickList ghostableBricks,
                 std::vector<MekLib::Explode*> explosions, MekLib::CameraInfo* cameraInfo,
                 const QudaPlatform::CameraFittings& cameraFittings, const MekLib::Transformation& modelTransformation);

    /// Null for a view made from brick lists.
    MekLib::View* View = nullptr;
    ViewType Type = ViewType::Main;
    std::string PersistentId;
    std::string Name;

    /// Shown normally. A brick that the view adds although it is built already is listed twice.
    SharedBrickList ActiveBricks;
    /// The sub-build's bricks that are not shown.
    SharedBrickList InactiveBricks;
    BrickList GhostableBricks;

    std::vector<MekLib::Explode*> Explosions;
    std::optional<QudaPlatform::FunctionArrows> FunctionArrows;
    MekLib::CameraInfo* CameraInfo = nullptr;
    QudaPlatform::CameraFittings CameraFittings;
    MekLib::Transformation ModelTransformation;

    /// Takes the state of the sub-build, then applies the view's own added, removed and ghosted bricks. A view that
    /// changes nothing shares the sub-build's lists.
    void SetBricksState(const SharedBrickList& subBuildActiveBricks, const SharedBrickList& subBuildInactiveBricks);
    void SetFunctionArrows(std::optional<QudaPlatform::FunctionArrows> functionArrows) {
        FunctionArrows = functionArrows;
    }
};

} // namespace QudaPlatform
