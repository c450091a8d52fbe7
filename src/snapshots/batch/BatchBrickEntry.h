#pragma once

#include "engine/graphics/RenderTexture.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/text/Guid.h"
#include "snapshots/batch/ElementOverviewGroupEntry.h"

namespace QudaPlatform {

/// One picture of a batch. Its maker and the layout share it, and both change it.
struct BatchBrickEntry {
    std::shared_ptr<ElementOverviewGroupEntry> GroupEntry;
    SceneBrickList Bricks;
    int Count = 0;
    /// What a turned entry goes back to.
    Quaternion BaseRotation;
    Quaternion CurrentRotation;
    ElementOverviewGroupType GroupType = ElementOverviewGroupType::SingleBrick;
    Guid Id = Guid::NewGuid();

    // Kept by the layout.
    Vector3 GroupCenter;
    std::vector<Vector3> BrickLocalOffsets;
    Bounds WorldBounds;

    /// For an entry of the parts panel, in its display rotation.
    static std::shared_ptr<BatchBrickEntry> Create(std::shared_ptr<ElementOverviewGroupEntry> groupEntry);

    bool operator==(const BatchBrickEntry& other) const { return Id == other.Id; }
};

using BatchBrickEntries = std::vector<std::shared_ptr<BatchBrickEntry>>;

/// Where an entry is in the batch's picture.
struct SnapshotObjectEntry {
    std::shared_ptr<BatchBrickEntry> Data;
    /// In pixels from the bottom left.
    Rect ScreenRect;
    Rect UVRect;
    Bounds WorldBounds;
};

struct BrickGroupBatchSnapshotResult {
    /// Shared by all results of a service. Once it is destroyed, the next batch makes a new one.
    Ref<Engine::RenderTexture> RenderTexture;
    /// Tallest first.
    std::vector<SnapshotObjectEntry> SnapshotObjectEntries;
    /// Passed back as the maximum, it keeps the scale of the pictures.
    float OrthoSize = 0;
};

} // namespace QudaPlatform
