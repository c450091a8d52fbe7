/*
 * Changes the layers or poses of bricks for the length of a picture and puts them back afterwards.
 * Both backups restore from their destructors, so an early return or an exception restores too.
 * Handles that have become empty by then are skipped.
 */
#include "snapshots/controllers/BrickBackups.h"

#include "engine/graphics/renderers/Renderer.h"

#include <ranges>

namespace QudaPlatform {

void BrickDataBackup::BackupAndChangeLayers(SceneBrick& brick) {
    // The layers must be read before SetLayers overwrites them.
    for (const RendererHandles* renderers : {&brick.Renderers, &brick.TransparentRenderers})
        for (const Handle<Renderer>& renderer : *renderers)
            if (renderer) _layers.emplace_back(renderer, renderer->GetSceneObject()->Layer());
    _changes.emplace_back(&brick, brick.NextLayerChange());
    brick.SetLayers(_opaqueLayer, _transparentLayer);
}

void BrickDataBackup::BackupAndChangeLayers(const SceneBrickList& bricks) {
    for (const Handle<SceneBrick>& brick : bricks) BackupAndChangeLayers(*brick);
}

void BrickDataBackup::RecoverLayers() {
    // Emptying the list first makes a second call, such as the destructor's, do nothing.
    const auto layers = std::exchange(_layers, {});
    // A renderer filed on layer 3 and then on 9 is set to 9, then to 3.
    for (const auto& [renderer, layer] : std::views::reverse(layers))
        if (renderer) renderer->GetSceneObject()->SetLayer(layer);
    const auto changes = std::exchange(_changes, {});
    for (const auto& [brick, change] : std::views::reverse(changes))
        if (brick) brick->PutBackLayers(change);
}

BrickTransformBackup::BrickTransformBackup(const SceneBrickList& bricks) {
    for (const Handle<SceneBrick>& brick : bricks) {
        Transform* transform = brick->GetTransform();
        _backupData.push_back(
            {transform, transform->LocalPosition(), transform->LocalRotation(), transform->LocalScale()});
    }
}

void BrickTransformBackup::RecoverTransforms() const {
    // Order is free here: the constructor moves nothing, so a brick listed twice has equal poses.
    for (const Pose& pose : _backupData) {
        if (!pose.Target) continue;
        pose.Target->SetLocalPositionAndRotation(pose.Position, pose.Rotation);
        pose.Target->SetLocalScale(pose.Scale);
    }
}

} // namespace QudaPlatform
