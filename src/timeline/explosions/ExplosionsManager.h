#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/math/Matrix4x4.h"
#include "instructions/model/Arena.h"
#include "timeline/arrows/LineController.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {

/// The object that each explosion moves its parts with; those of nested explosions lie under their parent's.
using ExplosionRoots = OrderedMap<const MekLib::Explode*, Handle<Transform>>;

/// Moves parts by hanging them under an explosion's root for as long as that root moves.
///
/// A primary operation decides which explosions a step has; a secondary one only leaves that state and returns to it.
class ExplosionsManager final : public Object, public virtual IExplosionsManager {
public:
    /// The arrows of `arrowExplodes` are built at once, under `root`. `model` owns the explosions.
    ExplosionsManager(Transform* root, const std::vector<Handle<ScenePart>>& parts, ExplosionRoots explosionRoots,
                      ExplodeList arrowExplodes, MekLib::ModelHandle model);

    /// Gives an explosion a root in its rig pose, which is recorded unless the explosion has one already.
    static Transform* CreateRoot(const MekLib::Explode& explosion, Transform* parent, ExplosionRoots& roots);
    /// For an owner that adds explosions later.
    ExplosionRoots& Roots() { return _explosionRoots; }
    /// Parts that are known already keep their scene part.
    void RegisterParts(const std::vector<Handle<ScenePart>>& parts);

    bool HasExplode(const MekLib::Explode* explode) const override { return RootOf(explode); }
    void SetExplosions(const ViewInfo* view) override;
    /// Setting the very list that is current leaves the scene as it is.
    void SetExplosions(const ExplodeList& explosions);
    void ApplyExplosions(ExplosionMask mask = ExplosionMask::All) override { ApplyExplosions(mask, true); }
    void ApplyExplosions(ExplosionMask mask, bool isPrimary);
    void RevertExplosions(ExplosionMask mask = ExplosionMask::All, bool isPrimary = true) override;
    void RefreshExplosions(ExplosionMask mask = ExplosionMask::All) override { ApplyExplosions(mask, false); }
    void UndoExplosions(ExplosionMask mask = ExplosionMask::All) override { RevertExplosions(mask, false); }

    void SetTemporaryExplosions(const ViewInfo* view, ExplosionMask mask = ExplosionMask::All) override;
    void SetTemporaryExplosions(const ExplodeList& explosions, ExplosionMask mask = ExplosionMask::All) override;
    void RevertTemporaryExplosions() override;

    void SetArrowsVisibility(bool areVisible) override;
    void RefreshArrows() override { _arrowController->Toggle(_shouldArrowsBeVisible); }
    std::vector<BaseConfigureRenderer*> GetLines(const MekLib::Explode* explode) const override;

    void Cleanup() override;

private:
    /// A copy of a list, and where the list was.
    struct Explosions {
        ExplodeList List;
        const void* Identity = nullptr;
        bool operator==(const Explosions&) const = default;
    };
    /// What temporary explosions have replaced.
    struct Saved {
        std::optional<Explosions> Current;
        bool ShouldArrowsBeVisible = false;
    };

    void Construct() override;
    Transform* RootOf(const MekLib::Explode* explode) const;
    ScenePart* ScenePartOf(const MekLib::Part* part) const;

    void MoveToExplosionRoot(const MekLib::Explode& explode, bool withVariants);
    void RemoveFromExplosionRoots();
    void Apply(const MekLib::Explode& explode, bool isPrimary);
    void Revert(const MekLib::Explode& explode, const Matrix4x4& toParentRig, bool isPrimary);
    /// Bends the flexible parts of the explosion as it shows them.
    void SetBonesDeformation(const MekLib::Explode& explode) const;
    /// Gives them back the pose of the model, `toRig` leading from the model to the explosion's rig.
    void RevertBonesDeformation(const MekLib::Explode& explode, const Matrix4x4& toRig) const;
    void PoseBones(const MekLib::Explode& explode, const Matrix4x4& toRig, bool deformed) const;
    void UndoVariants();
    void BuildArrows(const MekLib::Explode& explode);

    MekLib::ModelHandle _model;
    Handle<Transform> _root;
    ExplosionRoots _explosionRoots;
    /// Waiting for `Construct`.
    ExplodeList _arrowExplodes;
    std::unique_ptr<ILineController> _arrowController;
    std::unordered_map<const MekLib::Part*, Handle<ScenePart>> _parts;
    OrderedSet<Handle<ScenePart>> _activeVariants;
    /// Filled only during an operation.
    OrderedMap<Transform*, Transform*> _originalPartsParents;
    /// What primary operations have applied.
    std::unordered_set<const MekLib::Explode*> _shouldHaveExplosions;
    std::optional<Explosions> _currentExplosions;
    bool _shouldArrowsBeVisible = false;
    std::optional<Saved> _saved;
};

} // namespace QudaPlatform
