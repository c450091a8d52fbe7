#pragma once

#include "engine/core/Describe.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class BaseConfigureRenderer;

/// Which of a view's explosions an operation moves, by whether they or their nested ones have arrows.
enum class ExplosionMask { Arrows = 1, NoArrows = 2, All = 3 };
DESCRIBE_ENUM(ExplosionMask, Arrows, NoArrows, All)

/// Takes the scene away from the explosions that the step has applied, and back again.
class IExplosionsService {
public:
    virtual ~IExplosionsService() = default;

    /// Applies again those that `ApplyExplosions` has applied.
    virtual void RefreshExplosions(ExplosionMask mask = ExplosionMask::All) = 0;
    /// Reverts without forgetting what was applied.
    virtual void UndoExplosions(ExplosionMask mask = ExplosionMask::All) = 0;
    /// Shows another view's explosions, or none for null, until `RevertTemporaryExplosions`. Calls do not nest.
    virtual void SetTemporaryExplosions(const ViewInfo* view, ExplosionMask mask = ExplosionMask::All) = 0;
    virtual void SetTemporaryExplosions(const ExplodeList& explosions, ExplosionMask mask = ExplosionMask::All) = 0;
    /// Follow it with `RefreshArrows`.
    virtual void RevertTemporaryExplosions() = 0;
    virtual void RefreshArrows() = 0;
};

/// Pulls parts apart as a view asks, and puts them back. A view change is `SetExplosions`, `ApplyExplosions`,
/// `SetArrowsVisibility(true)` and `RefreshArrows`.
class IExplosionsManager : public virtual IExplosionsService {
public:
    virtual bool HasExplode(const MekLib::Explode* explode) const = 0;
    /// Reverts the explosions of the view before, unless it is the same view.
    virtual void SetExplosions(const ViewInfo* view) = 0;
    virtual void ApplyExplosions(ExplosionMask mask = ExplosionMask::All) = 0;
    /// Whatever the mask, it hides every arrow and ends every variant shape.
    virtual void RevertExplosions(ExplosionMask mask = ExplosionMask::All, bool isPrimary = true) = 0;
    virtual void SetArrowsVisibility(bool areVisible) = 0;
    virtual std::vector<BaseConfigureRenderer*> GetLines(const MekLib::Explode* explode) const = 0;
    virtual void Cleanup() = 0;
};

} // namespace QudaPlatform
