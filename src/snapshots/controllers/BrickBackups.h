#pragma once

#include "scene/RenderConstants.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

/// Keeps bricks on other layers for as long as it lives.
class BrickDataBackup {
public:
    explicit BrickDataBackup(const RenderingLayer& opaqueLayer = RenderConstants::SNAPSHOT_LAYER,
                             const RenderingLayer& transparentLayer = RenderConstants::SNAPSHOT_TRANSPARENT_LAYER)
        : _opaqueLayer(opaqueLayer), _transparentLayer(transparentLayer) {}
    BrickDataBackup(const BrickDataBackup&) = delete;
    BrickDataBackup& operator=(const BrickDataBackup&) = delete;
    ~BrickDataBackup() { RecoverLayers(); }

    /// A brick that comes twice goes back to where it was the first time.
    void BackupAndChangeLayers(SceneBrick& brick);
    void BackupAndChangeLayers(const SceneBrickList& bricks);
    /// Once: the bricks then follow their visibility again where they did, so the next visibility change writes only
    /// the layers that it changes.
    void RecoverLayers();

private:
    int _opaqueLayer;
    int _transparentLayer;
    /// Each renderer beside the layer that it was on, filed again whenever its brick comes again: they are put back
    /// from the last to the first, so the first layer wins, and a picture of thousands of bricks files them without a
    /// table.
    std::vector<std::pair<Handle<Renderer>, int>> _layers;
    std::vector<std::pair<Handle<SceneBrick>, SceneBrick::LayerChange>> _changes;
};

/// Remembers the local poses of bricks, and puts them back when it ends.
class BrickTransformBackup {
public:
    explicit BrickTransformBackup(const SceneBrickList& bricks);
    BrickTransformBackup(const BrickTransformBackup&) = delete;
    BrickTransformBackup& operator=(const BrickTransformBackup&) = delete;
    ~BrickTransformBackup() { RecoverTransforms(); }

    void RecoverTransforms() const;

private:
    struct Pose {
        Handle<Transform> Target;
        Vector3 Position;
        Quaternion Rotation;
        Vector3 Scale;
    };

    std::vector<Pose> _backupData;
};

} // namespace QudaPlatform
