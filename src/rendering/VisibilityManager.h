#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Handle.h"

namespace QudaPlatform {

using namespace Engine;

class SceneBrick;
enum class SceneBrickVisibility;

/// Changes the visibility of bricks, and counts them so that the main camera knows cheaply which passes it needs.
/// The counts last as long as the process.
namespace VisibilityManager {

/// Tells brick handles apart by the brick they were made from, without reading their lifelines, so that two to
/// destroyed bricks still differ. For hashed sets of handles, whose hash is of the identity too.
struct SameBrick {
    bool operator()(const Handle<SceneBrick>& a, const Handle<SceneBrick>& b) const noexcept {
        return a.Identity() == b.Identity();
    }
};

void SetVisibility(SceneBrick* brick, SceneBrickVisibility visibility);
void SetVisibility(const std::ranges::range auto& bricks, SceneBrickVisibility visibility) {
    for (SceneBrick* brick : bricks) SetVisibility(brick, visibility);
}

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
