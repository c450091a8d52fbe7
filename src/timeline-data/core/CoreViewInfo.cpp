#include "timeline-data/core/CoreViewInfo.h"

namespace QudaPlatform {
namespace {

/// Sized once, because the lists of all views together are most of a timeline's memory.
BrickList CopyWithRoom(std::span<MekLib::Brick* const> bricks, std::size_t room) {
    BrickList copy;
    copy.reserve(bricks.size() + room);
    Append(copy, bricks);
    return copy;
}

template <class Entries>
void MoveBricks(const Entries& entries, BrickList& target, BrickList& source, BrickList& otherSource) {
    for (const auto& entry : entries) {
        target.push_back(entry.Brick);
        RemoveFirst(source, entry.Brick);
        RemoveFirst(otherSource, entry.Brick);
    }
}

} // namespace

std::vector<const MekLib::FunctionArrow*> FunctionArrows::GetAllArrows() const {
    std::vector<const MekLib::FunctionArrow*> arrows;
    for (const auto& arrow : Straight) arrows.push_back(&arrow);
    for (const auto& arrow : Arc) arrows.push_back(&arrow);
    for (const auto& arrow : Barrel) arrows.push_back(&arrow);
    return arrows;
}

CoreViewInfo::CoreViewInfo(MekLib::View* view, ViewType viewType)
    : View(view),
      Type(viewType),
      PersistentId(view->PersistentId.value_or("")),
      Name(PersistentId),
      Explosions(view->Explosions),
      FunctionArrows({view->StraightFunctionArrows, view->ArcFunctionArrows, view->BarrelFunctionArrows}),
      CameraInfo(view->Camera),
      CameraFittings{view->InBricksCameraFitting, view->VisibleElementsCameraFitting,
                     view->SubBuildElementsCameraFitting, view->CameraRangeFitting(), view->PreferredFitting},
      ModelTransformation(view->ModelTransformation) {}

CoreViewInfo::CoreViewInfo(BrickList activeBricks, BrickList inactiveBricks, BrickList ghostableBricks,
                           std::vector<MekLib::Explode*> explosions, MekLib::CameraInfo* cameraInfo,
                           const QudaPlatform::CameraFittings& cameraFittings,
                           const MekLib::Transformation& modelTransformation)
    : ActiveBricks(std::move(activeBricks)),
      InactiveBricks(std::move(inactiveBricks)),
      GhostableBricks(std::move(ghostableBricks)),
      Explosions(std::move(explosions)),
      CameraInfo(cameraInfo),
      CameraFittings(cameraFittings),
      ModelTransformation(modelTransformation) {}

void CoreViewInfo::SetBricksState(std::span<MekLib::Brick* const> subBuildActiveBricks,
                                  std::span<MekLib::Brick* const> subBuildInactiveBricks) {
    if (!View) return;
    ActiveBricks = CopyWithRoom(subBuildActiveBricks, View->AddedBricks.size());
    InactiveBricks = CopyWithRoom(subBuildInactiveBricks, View->RemovedBricks.size());
    GhostableBricks.clear();
    MoveBricks(View->AddedBricks, ActiveBricks, InactiveBricks, GhostableBricks);
    MoveBricks(View->RemovedBricks, InactiveBricks, ActiveBricks, GhostableBricks);
    MoveBricks(View->GhostedBricks, GhostableBricks, InactiveBricks, ActiveBricks);
}

} // namespace QudaPlatform
