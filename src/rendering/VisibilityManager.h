#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Handle.h"

namespace QudaPlatform {

using namespace Engine;

class SceneBrick;
enum class SceneBrickVisibility;

/// Changes the visibility of bricks, and counts them so that the main camera knows cheaply which passes it needs.
/// The counts are the process's, and an experience's exit clears them with its bricks.
namespace VisibilityManager {

/// Tells brick handles apart by the brick they were made from, without reading their lifelines, so that two to
/// destroyed bricks still differ. For hashed sets of handles, whose hash is of the identity too.
struct SameBrick {
    bool operator()(const Handle<SceneBrick>& a, const Handle<SceneBrick>& b) const noexcept {
        return a.Identity() == b.Identity();
    }
};

/// Does nothing where it would change nothing.
void SetVisibility(SceneBrick* brick, SceneBrickVisibility visibility);
void SetVisibility(const std::ranges::range auto& bricks, SceneBrickVisibility visibility) {
    for (SceneBrick* brick : bricks) SetVisibility(brick, visibility);
}

/// While one lives, visibility and counts change at once, but the renderers' layers wait for the last one to end,
/// and are then written only for the bricks whose visibility ended up different. A step change hides the whole model
/// and shows most of it again; held, it writes the layers of the few bricks that changed. Hold them only over code
/// that neither draws nor reads or writes the layers of brick renderers.
class [[nodiscard]] LayerHold {
public:
    LayerHold();
    ~LayerHold();
    LayerHold(const LayerHold&) = delete;
    LayerHold& operator=(const LayerHold&) = delete;
};

int GhostedBrickCount();
int SilhouetteBrickCount();
/// How many transparent bricks of each design are shown.
const std::unordered_map<std::string, int>& TransparentBrickRefCount();

inline bool HasGhostedBricks() { return GhostedBrickCount() > 0; }
inline bool HasSilhouetteBricks() { return SilhouetteBrickCount() > 0; }
/// Stays true after the last one has gone, until the transparent results are cleared.
bool HasTransparentBricks();
bool NeedsTransparentClear();
void MarkAsCleared();
/// Forgets all counts, and asks for a clear.
void Clear();

void SetBagVisible(bool isVisible);
bool IsBagVisible();

} // namespace VisibilityManager
} // namespace QudaPlatform
