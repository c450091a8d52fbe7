/*
 * Finds components on an object, below it, above it or in all scenes. First and All share one walk
 * and differ in what their visitor answers: true ends the walk at a match, false carries it on.
 */
#include "engine/scene/SceneNode.h"

#include "engine/scene/ComponentScheduler.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

using Detail::SearchScope;

/// Offers components to `visit` until it answers true.
template <class Visit>
bool Walk(SearchScope scope, bool includeInactive, const SceneObject* object, Visit visit) {
    // The start object is not used here and may be null.
    if (scope == SearchScope::Everywhere) {
        for (Component* component : ComponentScheduler::Instance().Living()) {
            if (!component) continue;
            const SceneObject* owner = component->GetSceneObject();
            // Inactive objects count only when they are in a scene, which leaves out prototypes.
            if ((owner->ActiveInHierarchy() || (includeInactive && owner->GetScene())) && visit(component)) return true;
        }
        return false;
    }

    for (const Ref<Component>& component : object->Components())
        if (visit(component.Get())) return true;

    const Transform* transform = object->GetTransform();
    // Activity is judged step by step with ActiveSelf, so a search that starts inside an inactive
    // tree still finds things. Downwards, an inactive child hides its whole subtree.
    const auto counts = [&](const Transform* other) {
        return includeInactive || other->GetSceneObject()->ActiveSelf();
    };
    if (scope == SearchScope::Children) {
        for (int index = 0; index < transform->ChildCount(); ++index) {
            const Transform* child = transform->GetChild(index);
            if (counts(child) && Walk(scope, includeInactive, child->GetSceneObject(), visit)) return true;
        }
    } else if (scope == SearchScope::Parents) {
        // An inactive ancestor is passed over, but the way up goes on beyond it.
        for (const Transform* above = transform->Parent(); above; above = above->Parent())
            if (counts(above) && Walk(SearchScope::Self, true, above->GetSceneObject(), visit)) return true;
    }
    return false;
}

} // namespace

Transform* SceneNode::GetTransform() const { return GetSceneObject()->GetTransform(); }

void* Detail::ComponentSearch::First(const SceneObject* start) const {
    void* found = nullptr;
    Walk(Scope, IncludeInactive, start, [&](Component* component) {
        // Keeps the result of the cast, not the component's address, because an interface may lie
        // at another address within the same object.
        found = Cast(component);
        return found != nullptr;
    });
    return found;
}

std::vector<void*> Detail::ComponentSearch::All(const SceneObject* start) const {
    std::vector<void*> found;
    Walk(Scope, IncludeInactive, start, [&](Component* component) {
        if (void* match = Cast(component)) found.push_back(match);
        return false;
    });
    return found;
}

} // namespace Engine
