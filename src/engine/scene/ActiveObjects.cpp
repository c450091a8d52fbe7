/*
 * Walks the scheduler's list of living components and picks out each object by its transform, so
 * an object with several components is visited once.
 */
#include "engine/scene/ActiveObjects.h"

#include "engine/scene/ComponentScheduler.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void ForEachActiveObject(const std::function<void(SceneObject&)>& visit) {
    for (Component* component : ComponentScheduler::Instance().Living()) {
        if (!component) continue;
        SceneObject* object = component->GetSceneObject();
        if (component == object->GetTransform() && object->ActiveInHierarchy()) visit(*object);
    }
}

} // namespace Engine
