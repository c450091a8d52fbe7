/*
 * Passes each visibility change of a brick through shared counts of ghosts, silhouettes and
 * transparent designs, then either hands it to the brick at once or, under a hold, notes it for
 * later. The last hold to end has the waiting layers written. The counts change by the difference
 * from the brick's old state, so they must be updated before the brick is.
 */
#include "rendering/VisibilityManager.h"

#include <unordered_set>

#include "scene/SceneBrick.h"

namespace QudaPlatform::VisibilityManager {
namespace {

struct Counts {
    int Ghosted = 0;
    int Silhouetted = 0;
    std::unordered_map<std::string, int> TransparentReferences;
    /// A brick holds at most one reference, and can give up only its own.
    std::unordered_set<Handle<SceneBrick>, std::hash<Handle<SceneBrick>>, SameBrick> Holders;
    bool NeedsTransparentClear = false;
};

Counts counts;
bool bagVisible = false;

int holds = 0;
/// Each brick once, with its visibility when the hold began.
std::vector<std::pair<Handle<SceneBrick>, SceneBrickVisibility>> held;

void HandleTransparentBrick(SceneBrick& brick) {
    // Showing the same brick twice stops here, so it adds only one to its design's count.
    if (!counts.Holders.emplace(&brick).second) return;
    if (counts.TransparentReferences.empty()) counts.NeedsTransparentClear = false;
    ++counts.TransparentReferences[brick.Id()];
}

void HandleRemovedTransparentBrick(SceneBrick& brick) {
    if (counts.Holders.erase(&brick) == 0) return;
    // Designs at zero are erased, so that an empty map means that no transparent brick is left.
    if (--counts.TransparentReferences[brick.Id()] < 1) counts.TransparentReferences.erase(brick.Id());
    if (counts.TransparentReferences.empty()) counts.NeedsTransparentClear = true;
}

void UpdateTransparentReference(SceneBrick& brick, SceneBrickVisibility visibility) {
    // Relies on the brick's state from before the change. Visible to ghosted gives up the
    // reference, hidden to ghosted takes one, and a change to silhouette leaves it alone.
    const bool becomesGhost = visibility == SceneBrickVisibility::Ghosted && !brick.IsGhosted();
    if (visibility == SceneBrickVisibility::Hidden || (becomesGhost && brick.IsVisible()))
        HandleRemovedTransparentBrick(brick);
    else if (visibility == SceneBrickVisibility::Visible || becomesGhost)
        HandleTransparentBrick(brick);
}

} // namespace

void SetVisibility(SceneBrick* brick, SceneBrickVisibility visibility) {
    // A transparent brick may still have to be counted again after a `Clear`.
    if (Require(brick).Visibility == visibility && brick->LayersFollowVisibility() && !brick->IsTransparent) return;
    // Going from silhouette to ghosted adds 0 - 1 here and 1 - 0 to the ghosts.
    counts.Silhouetted += (visibility == SceneBrickVisibility::Silhouette) - Require(brick).IsSilhouette();
    counts.Ghosted += (visibility == SceneBrickVisibility::Ghosted) - brick->IsGhosted();
    if (brick->IsTransparent) UpdateTransparentReference(*brick, visibility);
    if (holds == 0) return brick->SetVisibility(visibility);
    // Only the first change in a hold stores the old visibility, so the end is compared with the
    // start and not with a step between.
    if (!std::exchange(brick->HasHeldLayers, true)) held.emplace_back(brick, brick->Visibility);
    brick->Visibility = visibility;
    SceneBrickChanges::Note(*brick);
}

LayerHold::LayerHold() { ++holds; }

LayerHold::~LayerHold() {
    if (--holds > 0) return;
    for (const auto& [brick, before] : std::exchange(held, {})) {
        if (!brick) continue;
        brick->HasHeldLayers = false;
        // A brick that went from visible to hidden and back ends as it began, and is skipped
        // unless its layers are out of step.
        if (brick->Visibility != before || !brick->LayersFollowVisibility()) brick->SetVisibility(brick->Visibility);
    }
}

int GhostedBrickCount() { return counts.Ghosted; }

int SilhouetteBrickCount() { return counts.Silhouetted; }

const std::unordered_map<std::string, int>& TransparentBrickRefCount() { return counts.TransparentReferences; }

bool HasTransparentBricks() { return !counts.TransparentReferences.empty() || counts.NeedsTransparentClear; }

bool NeedsTransparentClear() { return counts.NeedsTransparentClear; }

void MarkAsCleared() { counts.NeedsTransparentClear = false; }

void Clear() {
    counts = {.NeedsTransparentClear = true};
    // Bricks that are shown again must be counted again.
    SceneBrickChanges::Forget();
}

void SetBagVisible(bool isVisible) { bagVisible = isVisible; }

bool IsBagVisible() { return bagVisible; }

} // namespace QudaPlatform::VisibilityManager
