#pragma once

#include <optional>

#include "engine/graphics/Camera.h"
#include "engine/graphics/renderers/Renderer.h"
#include "snapshots/batch/BatchBrickEntry.h"

namespace QudaPlatform {

/// Moves the bricks of a batch in front of an orthographic camera, each entry into a rectangle of its own.
class SnapshotRowPacker {
public:
    /// Also places and sizes the camera, whose target has `containerSize` pixels. A maximum size is taken as it is.
    std::vector<SnapshotObjectEntry> PackObjects(Camera& camera, const BatchBrickEntries& objects,
                                                 Vector2 containerSize, std::optional<float> maximumOrthoSize,
                                                 bool rebuildBounds);
    /// Gives the stickers of the last layout their own meshes back.
    void PostProcess();

    /// How an entry is shown until somebody turns it.
    static Quaternion GetElementRotation(const BatchBrickEntry& entry);
    static Quaternion GetGroupRotation(const BatchBrickEntry& entry);
    static void ApplyGroupTransform(BatchBrickEntry& entry, Vector3 newCenter, Quaternion rotationDelta);
    static void TranslateGroup(BatchBrickEntry& entry, Vector3 delta);
    static Bounds GetAppropriateBounds(const SceneBrickList& brickList, bool useVertexBounds, bool recalculateBounds);
    /// Fills rows from the bottom left, tallest first. Those that it does not reach keep their places.
    static bool PackRectsRow(std::vector<SnapshotObjectEntry>& entries, Vector2 containerSize, int xPadding,
                             int yPadding);

private:
    struct MeshRendererData {
        Ref<Engine::Mesh> Mesh;
        bool IsEnabled;
    };

    void Pose(BatchBrickEntry& entry);
    void ShowDieCut(const SceneBrick& sticker);

    OrderedMap<Handle<Renderer>, MeshRendererData> _originalMeshes;
};

using ISnapshotObjectPacker = SnapshotRowPacker;

} // namespace QudaPlatform
