/*
 * Lays out brick entries as non-overlapping rectangles in an orthographic view by moving the
 * bricks themselves. PackObjects poses each entry at one common spot, derives a camera size from
 * the largest, and packs the screen rectangles into rows, enlarging the view while they do not
 * fit. Only then does it shift the bricks to where their rectangles lie. Stickers get their
 * die-cut mesh meanwhile, which PostProcess reverts; putting the bricks back is left to the
 * caller.
 */
#include "snapshots/batch/SnapshotRowPacker.h"

#include "rendering/cameras/StepCameraData.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrick.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

// Lies on the axis of the camera, which PackObjects puts at the origin unrotated. Under
// orthographic projection the distance does not change how large an entry appears.
constexpr Vector3 STAGE{0, 0, 100};
constexpr float EMPTY_ORTHO_SIZE = 20;
/// The share of the view's height and width that the largest entry starts with.
constexpr float CELL_SHARE = 0.4f;
// The gap between rectangles in pixels, both within a row and between rows.
constexpr int PADDING = 5;
constexpr int MAX_ATTEMPTS = 10;
// One step shows 1.6 times the width and height, so rectangles shrink to 62.5 percent of their
// sides.
constexpr float GROWTH = 1.6f;

/// Whether `GetAppropriateBounds` takes the bounds of every renderer anew, which is what the measure takes.
bool TakesRendererBounds(const SceneBrickList& bricks, bool useVertexBounds, bool recalculateBounds) {
    // GetAppropriateBounds branches on this same test, and PackObjects uses it to know whether a
    // result can be reused. First-brick bounds with a squared diagonal of at most 0.1 count as too
    // small to rely on.
    return !useVertexBounds &&
           (recalculateBounds || bricks.empty() || bricks.front()->GetBrickBounds().Size().SqrMagnitude() <= 0.1f);
}

// Screen rectangles depend on the camera's size, so they must be measured again after each change
// of it. Bounds are matched to objects by index, which is why the list is rebuilt from objects and
// not from entries that packing has sorted.
std::vector<SnapshotObjectEntry> Measure(const Camera& camera, const BatchBrickEntries& objects,
                                         std::span<const Bounds> rendererBounds) {
    std::vector<SnapshotObjectEntry> entries;
    entries.reserve(objects.size());
    for (size_t index = 0; index < objects.size(); ++index) {
        BatchBrickEntry& entry = *objects[index];
        entry.WorldBounds = rendererBounds[index];
        entries.push_back({.Data = objects[index],
                           .ScreenRect = BoundsUtils::GetScreenBounds(camera, entry.WorldBounds),
                           .WorldBounds = entry.WorldBounds});
    }
    return entries;
}

// Expects world bounds from before the move, and does not update them, so the returned entries
// still describe the staged position. Both screen points have the same depth, which keeps the
// shift parallel to the picture plane.
void MoveOntoRect(const Camera& camera, const SnapshotObjectEntry& entry) {
    const Vector2 from = BoundsUtils::GetScreenBounds(camera, entry.WorldBounds).Center();
    const Vector2 to = entry.ScreenRect.Center();
    SnapshotRowPacker::TranslateGroup(*entry.Data, camera.ScreenToWorldPoint(Vector3(to)) -
                                                       camera.ScreenToWorldPoint(Vector3(from)));
}

} // namespace

std::shared_ptr<BatchBrickEntry> BatchBrickEntry::Create(std::shared_ptr<ElementOverviewGroupEntry> groupEntry) {
    auto entry = std::make_shared<BatchBrickEntry>(BatchBrickEntry{.GroupEntry = groupEntry,
                                                                   .Bricks = groupEntry->Bricks,
                                                                   .Count = groupEntry->Count,
                                                                   .GroupType = groupEntry->GroupType});
    // Comes after the fields are filled, since the rotation is worked out from the bricks and the
    // group entry.
    entry->BaseRotation = entry->CurrentRotation = SnapshotRowPacker::GetElementRotation(*entry);
    return entry;
}

Quaternion SnapshotRowPacker::GetElementRotation(const BatchBrickEntry& entry) {
    if (entry.Bricks.size() != 1) return GetGroupRotation(entry);
    const SceneBrick& brick = *entry.Bricks.front();
    // The camera stays unrotated, so the brick is turned by the inverse of the rotation a camera
    // would need for this view. Stickers are seen from straight above, with the die cut's own
    // rotation added: 90 gives a yaw of 270.
    if (!brick.IsStickerBrick) return Quaternion::Euler(30, -150, 0).Inverse();
    return Quaternion::Euler(90, (brick.DieCut ? brick.DieCut->Rotation : 0) + 180, 0).Inverse();
}

Quaternion SnapshotRowPacker::GetGroupRotation(const BatchBrickEntry& entry) {
    const ViewInfo* view = entry.GroupEntry ? entry.GroupEntry->ViewInfo.Get() : nullptr;
    return view && view->CameraData ? view->CameraData->rotation.Inverse() : Quaternion::Identity;
}

// Turns the stored offsets in place, so deltas add up over calls: two of 90 degrees leave the
// group turned by 180. There must be one offset per brick, and Pose fills them only for entries
// that do not have exactly one brick.
void SnapshotRowPacker::ApplyGroupTransform(BatchBrickEntry& entry, Vector3 newCenter, Quaternion rotationDelta) {
    for (int index = 0; index < Count(entry.Bricks); ++index) {
        Vector3& offset = entry.BrickLocalOffsets.at(index);
        offset = rotationDelta * offset;
        Transform& transform = *entry.Bricks[index]->GetTransform();
        transform.SetPositionAndRotation(newCenter + offset, rotationDelta * transform.Rotation());
    }
    entry.GroupCenter = newCenter;
}

// Offsets are relative to the centre, so a plain shift leaves them valid.
void SnapshotRowPacker::TranslateGroup(BatchBrickEntry& entry, Vector3 delta) {
    for (const Handle<SceneBrick>& brick : entry.Bricks)
        brick->GetTransform()->Translate(delta, Transform::Space::World);
    entry.GroupCenter += delta;
}

Bounds SnapshotRowPacker::GetAppropriateBounds(const SceneBrickList& brickList, bool useVertexBounds,
                                               bool recalculateBounds) {
    if (brickList.empty()) return {};
    if (useVertexBounds) return BoundsUtils::GetBounds(brickList, BoundsUtils::BoundType::Vertex);
    if (TakesRendererBounds(brickList, useVertexBounds, recalculateBounds))
        return BoundsUtils::GetBounds(brickList, BoundsUtils::BoundType::MeshBounds);
    // Takes the first brick's own bounds as they are and measures only the remaining bricks.
    Bounds bounds = brickList.front()->GetBrickBounds();
    if (brickList.size() > 1)
        bounds.Encapsulate(
            BoundsUtils::GetBounds({brickList.begin() + 1, brickList.end()}, BoundsUtils::BoundType::MeshBounds));
    return bounds;
}

bool SnapshotRowPacker::PackRectsRow(std::vector<SnapshotObjectEntry>& entries, Vector2 containerSize, int xPadding,
                                     int yPadding) {
    // With the tallest first, the first rectangle of a row sets its height. The caller's list is
    // reordered, and equal heights keep their order.
    std::ranges::stable_sort(entries, std::greater{}, [](const auto& entry) { return entry.ScreenRect.height; });
    Vector2 cursor;
    float rowHeight = 0;
    for (SnapshotObjectEntry& entry : entries) {
        Rect& rect = entry.ScreenRect;
        // Starts a new row above the tallest rectangle of the last one. In a 100 by 100 container
        // with padding 5, rectangles of 60x40, 50x30 and 30x20 land at (0, 0), (0, 45) and (55,
        // 45), because 65 + 50 exceeds 100 but 55 + 30 does not.
        if (cursor.x + rect.width > containerSize.x)
            cursor = {0, cursor.y + std::exchange(rowHeight, 0) + static_cast<float>(yPadding)};
        if (cursor.y + rect.height > containerSize.y) return false;
        rect.SetPosition(cursor);
        // Advancing by the whole part makes the gap up to a pixel smaller than the padding: a
        // width of 40.7 moves the cursor by 45.
        cursor.x += std::trunc(rect.width) + static_cast<float>(xPadding);
        rowHeight = Math::Max(rowHeight, std::trunc(rect.height));
    }
    return true;
}

std::vector<SnapshotObjectEntry> SnapshotRowPacker::PackObjects(Camera& camera, const BatchBrickEntries& objects,
                                                                Vector2 containerSize,
                                                                std::optional<float> maximumOrthoSize,
                                                                bool rebuildBounds) {
    // Drops whatever meshes are still remembered, so PostProcess must have run since the previous
    // layout or those stickers keep the die-cut mesh.
    _originalMeshes.clear();
    camera.GetTransform()->SetPositionAndRotation(Vector3::Zero, Quaternion::Identity);
    const float aspect = containerSize.x / containerSize.y;
    float needed = 0;
    bool lastTookRendererBounds = false;
    for (const auto& entry : objects) {
        Pose(*entry);
        const bool isElement = entry->GroupType <= ElementOverviewGroupType::Sticker;
        lastTookRendererBounds = TakesRendererBounds(entry->Bricks, isElement, rebuildBounds);
        entry->WorldBounds = GetAppropriateBounds(entry->Bricks, isElement, rebuildBounds);
        const Vector2 size = ToCameraSpaceSize(entry->WorldBounds, camera);
        // The orthographic size is half the visible height. An entry 12 wide and 8 high at aspect
        // 1.5 needs max(8, 12 / 1.5) * 0.5 / 0.4 = 10, a view 20 high of which it fills 40
        // percent.
        needed = Math::Max(needed, Math::Max(size.y, size.x / aspect) * 0.5f / CELL_SHARE);
    }
    camera.OrthographicSize = maximumOrthoSize.value_or(needed > 0 ? needed : EMPTY_ORTHO_SIZE);

    // Nothing moves between the measures, which only the camera's size tells apart, so the renderers' bounds are
    // taken once. The last entry may have them already: no later pose has moved its bricks since.
    std::vector<Bounds> measured;
    measured.reserve(objects.size());
    for (const auto& entry : objects) {
        const bool isTaken = lastTookRendererBounds && &entry == &objects.back();
        measured.push_back(isTaken ? entry->WorldBounds
                                   : BoundsUtils::GetBounds(entry->Bricks, BoundsUtils::BoundType::MeshBounds));
    }
    std::vector<SnapshotObjectEntry> entries = Measure(camera, objects, measured);
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        // A size given by the caller gets a single attempt, as growing would exceed it. Otherwise
        // a size of 10 goes to 16, then 25.6, and so on until the rows fit or the attempts run
        // out.
        if (PackRectsRow(entries, containerSize, PADDING, PADDING) || maximumOrthoSize) break;
        camera.OrthographicSize *= GROWTH;
        entries = Measure(camera, objects, measured);
    }

    for (SnapshotObjectEntry& entry : entries) {
        MoveOntoRect(camera, entry);
        // As fractions of the container: a 100x50 rectangle at (200, 0) in 1000x500 pixels becomes
        // position (0.2, 0) and size (0.1, 0.1).
        entry.UVRect = {entry.ScreenRect.Position() / containerSize, entry.ScreenRect.Size() / containerSize};
    }
    return entries;
}

void SnapshotRowPacker::Pose(BatchBrickEntry& entry) {
    if (entry.Bricks.size() == 1) {
        const SceneBrick& brick = *entry.Bricks.front();
        if (brick.IsStickerBrick) ShowDieCut(brick);
        // Sets an absolute rotation, unlike the group case below, which turns bricks from their
        // present rotation. A group must therefore have its original poses back before it is posed
        // again.
        brick.GetTransform()->SetPositionAndRotation(STAGE, entry.CurrentRotation);
        return;
    }

    entry.BrickLocalOffsets = Map(entry.Bricks, [](const auto& brick) { return brick->GetTransform()->Position(); });
    Vector3 sum;
    for (const Vector3 position : entry.BrickLocalOffsets) sum += position;
    // Turns world positions into offsets from their mean: x values of 0 and 4 become -2 and 2. An
    // entry without bricks has no offsets to loop over, so the division by its size is not
    // reached.
    for (Vector3& offset : entry.BrickLocalOffsets) offset -= sum / static_cast<float>(entry.Bricks.size());
    ApplyGroupTransform(entry, STAGE, entry.CurrentRotation);
}

void SnapshotRowPacker::ShowDieCut(const SceneBrick& sticker) {
    if (!sticker.DieCut || !sticker.DieCut->MeshFilter) return;
    for (const RendererHandles* renderers : {&sticker.Renderers, &sticker.TransparentRenderers}) {
        for (const Handle<Renderer>& renderer : *renderers) {
            MeshFilter* filter = renderer ? renderer->GetComponent<MeshFilter>() : nullptr;
            if (!filter) continue;
            // A transparent renderer is in both lists, and only its first state is its own.
            _originalMeshes.try_emplace(renderer, MeshRendererData{filter->SharedMesh, renderer->Enabled()});
            filter->SharedMesh = sticker.DieCut->MeshFilter->SharedMesh;
            // Renderers that were switched off show the die cut as well; their earlier state is
            // kept for PostProcess.
            renderer->SetEnabled(true);
        }
    }
}

void SnapshotRowPacker::PostProcess() {
    // The map is emptied before the loop, so a second call has nothing to restore.
    for (const auto& [renderer, original] : std::exchange(_originalMeshes, {})) {
        if (!renderer) continue;
        renderer->GetComponent<MeshFilter>()->SharedMesh = original.Mesh;
        renderer->SetEnabled(original.IsEnabled);
    }
}

} // namespace QudaPlatform
