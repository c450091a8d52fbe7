/*
 * Holds what one view shows and works out its brick lists. A view made from the file copies its
 * settings from the model and waits for the brick state of its sub-build; one made from ready
 * lists keeps them. The view's own changes are laid over the sub-build's state in a fixed order.
 */
#include "timeline-data/core/CoreViewInfo.h"

namespace QudaPlatform {
namespace {

/// Sized once: a view that changes the sub-build's state has lists of its own.
BrickList CopyWithRoom(std::span<MekLib::Brick* const> bricks, std::size_t room) {
    BrickList copy;
    copy.reserve(bricks.size() + room);
    Append(copy, bricks);
    return copy;
}

// Puts each entry's brick in the target and takes one occurrence out of each of the other two
// lists.
template <class Entries>
void MoveBricks(const Entries& entries, BrickList& target, BrickList& source, BrickList& otherSource) {
    for (const auto& entry : entries) {
        target.push_back(entry.Brick);
        RemoveFirst(source, entry.Brick);
        RemoveFirst(otherSource, entry.Brick);
    }
}

} // namespace

// The pointers lead into the model's arrays and not into copies.
std::vector<const MekLib::FunctionArrow*> FunctionArrows::GetAllArrows() const {
    std::vector<const MekLib::FunctionArrow*> arrows;
    for (const auto& arrow : Straight) arrows.push_back(&arrow);
    for (const auto& arrow : Arc) arrows.push_back(&arrow);
    for (const auto& arrow : Barrel) arrows.push_back(&arrow);
    return arrows;
}

// The view must not be null. The name starts out equal to the id, which works because the id is
// declared, and so initialised, before it.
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

CoreViewInfo::CoreViewInfo(SharedBrickList activeBricks, SharedBrickList inactiveBricks, BrickList ghostableBricks,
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

void CoreViewInfo::SetBricksState(const SharedBrickList& subBuildActiveBricks,
                                  const SharedBrickList& subBuildInactiveBricks) {
    // A view made from brick lists has no model view and keeps the lists it was given.
    if (!View) return;
    GhostableBricks.clear();
    if (View->AddedBricks.empty() && View->RemovedBricks.empty() && View->GhostedBricks.empty()) {
        ActiveBricks = subBuildActiveBricks;
        InactiveBricks = subBuildInactiveBricks;
        return;
    }
    BrickList active = CopyWithRoom(subBuildActiveBricks, View->AddedBricks.size());
    BrickList inactive = CopyWithRoom(subBuildInactiveBricks, View->RemovedBricks.size());
    // The order decides when a brick is named more than once: ghosting beats removing, and
    // removing beats adding. With a and b active and c inactive, a view that adds c, removes a and
    // ghosts b ends with c active, a inactive and b ghostable.
    MoveBricks(View->AddedBricks, active, inactive, GhostableBricks);
    MoveBricks(View->RemovedBricks, inactive, active, GhostableBricks);
    MoveBricks(View->GhostedBricks, GhostableBricks, inactive, active);
    ActiveBricks = std::move(active);
    InactiveBricks = std::move(inactive);
}

} // namespace QudaPlatform
