/*
 * Renders a batch of brick groups into one texture by rearranging the live bricks for the duration
 * of a call. TakeGroupBatchSnapshot stores its arguments in members because the setup callback
 * bound in Construct receives nothing but a camera. That callback runs the packer and leaves the
 * layout and the final camera size in members, which are returned with the picture. Explosions are
 * shown before the screenshot, and local guards undo the changes on the way out, also when
 * something throws.
 */
#include "snapshots/batch/BrickGroupBatchSnapshotController.h"

#include "engine/core/ScopeExit.h"
#include "snapshots/controllers/BrickBackups.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {

void BrickGroupBatchSnapshotController::Construct() {
    ConfigureForSnapshotLayers(Bind(this, &BrickGroupBatchSnapshotController::SetupSnapshotCameraAndObjectPacking), 0);
    Config.BackgroundData = GetClearBackgroundData();
    Config.CameraTypeOverride = TRPCameraType::MainSceneCameraDP;
    Config.HandleOnlyChildLights = true;
}

BrickGroupBatchSnapshotResult
BrickGroupBatchSnapshotController::TakeGroupBatchSnapshot(const BatchBrickEntries& brickGroups,
                                                          std::optional<float> maximumOrthoSize, bool rebuildBounds,
                                                          RenderTexture* texture) {
    _targetBricks = brickGroups;
    _maximumOrthoSize = maximumOrthoSize;
    _rebuildBounds = rebuildBounds;
    SceneBrickList bricks;
    for (const auto& entry : brickGroups) Append(bricks, entry->Bricks);

    Ref<RenderTexture> own = texture;
    // Binding to a reference lets PrepareRenderTexture swap the texture in either case. A replaced
    // shared container stays in the member for the next batch, while a replacement for the
    // caller's texture is stored only in this local.
    Ref<RenderTexture>& container = texture ? own : _groupBatchContainerRT;
    PrepareRenderTexture(container);
    SetTarget(container, {});
    EnableTransparencyFor(bricks);

    BrickDataBackup layers;
    layers.BackupAndChangeLayers(bricks);
    const ExplosionsByManager explosions = GatherExplosions();
    // Set up before ShowExplosions, so a failure halfway through showing is undone too. Locals are
    // destroyed in reverse order: sticker meshes return first, then poses goes, then the
    // explosions are restored, and layers goes last.
    const ScopeExit restoreExplosions([&] { RestoreExplosions(explosions); });
    // Has to be built before the screenshot, since the packing moves the bricks.
    const BrickTransformBackup poses(bricks);
    ShowExplosions(explosions);
    const ScopeExit restoreMeshes([this] { _snapshotObjectPacker.PostProcess(); });

    Ref<RenderTexture> picture = TakeScreenshot();
    return {picture, std::exchange(_results, {}), _resultOrthoSize};
}

void BrickGroupBatchSnapshotController::PrepareRenderTexture(Ref<RenderTexture>& container) {
    const Vector2Int size = GetDefaultResolution();
    if (container && !container->IsDoomed() && container->Size() == size) return;
    if (container) container->Destroy();
    container = Make<RenderTexture>(size.x, size.y, 24);
    container->Name = "PrepareRenderTexture";
}

void BrickGroupBatchSnapshotController::SetupSnapshotCameraAndObjectPacking(Camera* camera) {
    camera->NearClipPlane = 0;
    camera->ClearFlags = CameraClearFlags::SolidColor;
    _results = _snapshotObjectPacker.PackObjects(*camera, _targetBricks, Config.TargetTextureSize.ToVector2(),
                                                 _maximumOrthoSize, _rebuildBounds);
    // Read after packing, because PackObjects sets the size and may enlarge it several times.
    _resultOrthoSize = camera->OrthographicSize;
}

auto BrickGroupBatchSnapshotController::GatherExplosions() const -> ExplosionsByManager {
    ExplosionsByManager explosions;
    for (const auto& entry : _targetBricks) {
        const ViewInfo* view = entry->GroupEntry ? entry->GroupEntry->ViewInfo.Get() : nullptr;
        if (!view || view->Explosions().empty()) continue;
        // Just the first explosion of a view is looked up, and the manager that has it receives
        // the view's whole list. Views with the same manager have their lists joined; a view whose
        // first explosion no manager has is left out.
        const auto owner = std::ranges::find_if(_explosionsManagers, [&](IExplosionsManager* manager) {
            return manager && manager->HasExplode(view->Explosions().front());
        });
        if (owner != _explosionsManagers.end()) Append(explosions[owner->Get()], view->Explosions());
    }
    return explosions;
}

// With explosions to show, the managers in the map alone are touched. With an empty map, every
// manager undoes its explosions instead.
void BrickGroupBatchSnapshotController::ShowExplosions(const ExplosionsByManager& explosions) const {
    for (const auto& [manager, explodes] : explosions) {
        manager->RefreshExplosions();
        manager->SetTemporaryExplosions(explodes, ExplosionMask::NoArrows);
    }
    if (!explosions.empty()) return;
    for (IExplosionsManager* manager : _explosionsManagers)
        if (manager) manager->UndoExplosions();
}

// Mirrors ShowExplosions and needs the same map, since its being empty decides which of the two
// changes is reverted.
void BrickGroupBatchSnapshotController::RestoreExplosions(const ExplosionsByManager& explosions) const {
    for (const auto& [manager, explodes] : explosions) {
        manager->UndoExplosions();
        manager->RevertTemporaryExplosions();
    }
    if (!explosions.empty()) return;
    for (IExplosionsManager* manager : _explosionsManagers) {
        if (!manager) continue;
        manager->RefreshExplosions();
        manager->RefreshArrows();
    }
}

} // namespace QudaPlatform
