/*
 * Decides whether an object may be interacted with or hit, by going through the enabled groups on
 * and above it until one refuses.
 */
#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool CanvasGroup::AllowsInteraction(const SceneNode& node) { return AllAllow(node, &Settings::Interactable); }

bool CanvasGroup::AllowsRaycasts(const SceneNode& node) { return AllAllow(node, &Settings::BlocksRaycasts); }

bool CanvasGroup::AllAllow(const SceneNode& node, bool Settings::* permission) {
    for (const CanvasGroup* group : node.GetComponentsInParent<CanvasGroup>(true)) {
        if (!group->Enabled()) continue;
        if (!(group->_settings.*permission)) return false;
        // Checked after the group's own permission, so a group that ignores its parents can still
        // refuse.
        if (group->IgnoreParentGroups()) break;
    }
    return true;
}

void CanvasGroup::CopyFrom(const Component& original, const CopyMap&) {
    _settings = static_cast<const CanvasGroup&>(original)._settings;
}

} // namespace Engine
