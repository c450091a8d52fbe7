#pragma once

#include "snapshots/batch/SnapshotRowPacker.h"
#include "snapshots/controllers/SnapshotController.h"

namespace QudaPlatform {

/// Pictures many entries in one render, by moving their real bricks side by side for its duration.
class BrickGroupBatchSnapshotController final : public SnapshotController {
public:
    BrickGroupBatchSnapshotController(TRPCamera* hostCamera, Camera* camera,
                                      std::vector<Handle<IExplosionsManager>> explosionManagers)
        : SnapshotController(hostCamera, camera), _explosionsManagers(std::move(explosionManagers)) {}

    /// Into the container that every batch draws over, unless a texture of the caller's own is given.
    BrickGroupBatchSnapshotResult TakeGroupBatchSnapshot(const BatchBrickEntries& brickGroups,
                                                         std::optional<float> maximumOrthoSize, bool rebuildBounds,
                                                         RenderTexture* texture = nullptr);

private:
    using ExplosionsByManager = OrderedMap<IExplosionsManager*, ExplodeList>;

    void Construct() override;
    void PrepareRenderTexture(Ref<RenderTexture>& container);
    void SetupSnapshotCameraAndObjectPacking(Camera* camera);
    ExplosionsByManager GatherExplosions() const;
    void ShowExplosions(const ExplosionsByManager& explosions) const;
    void RestoreExplosions(const ExplosionsByManager& explosions) const;

    ISnapshotObjectPacker _snapshotObjectPacker;
    Ref<RenderTexture> _groupBatchContainerRT;
    const std::vector<Handle<IExplosionsManager>> _explosionsManagers;

    // The snapshot under way.
    BatchBrickEntries _targetBricks;
    std::optional<float> _maximumOrthoSize;
    bool _rebuildBounds = true;
    std::vector<SnapshotObjectEntry> _results;
    float _resultOrthoSize = 0;
};

} // namespace QudaPlatform
