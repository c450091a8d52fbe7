/*
 * Puts scene changes back: one scope hangs nodes under their recorded parents, the other runs
 * stored undo actions.
 */
#include "scene/UndoScopes.h"

namespace QudaPlatform {

void TransformReparentScope::Add(Transform* node) {
    _reparentEntries.push_back(
        {node, node->Parent(), node->LocalPosition(), node->LocalRotation(), node->LocalScale()});
}

void TransformReparentScope::Dispose() {
    for (; !_reparentEntries.empty(); _reparentEntries.pop_back()) {
        const ReparentEntry& entry = _reparentEntries.back();
        if (!entry.Node) continue;
        entry.Node->SetParent(entry.Parent, true);
        // Local values count from the parent, so they follow SetParent.
        entry.Node->SetLocalPosition(entry.Position);
        entry.Node->SetLocalRotation(entry.Rotation);
        entry.Node->SetLocalScale(entry.Scale);
    }
}

void RestoreActionScope::Dispose() {
    // Emptied first, so an action added meanwhile waits for the next Dispose.
    for (const auto& action : std::exchange(_actions, {})) action();
}

} // namespace QudaPlatform
