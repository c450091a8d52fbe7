#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Component;
class SceneObject;
class Transform;

namespace Detail {

/// Gives the component as the wanted class or interface, or null.
using ComponentCast = void* (*)(Component*);

template <class T>
void* CastComponent(Component* component) {
    return dynamic_cast<T*>(component);
}

enum class SearchScope { Self, Children, Parents, Everywhere };

struct ComponentSearch {
    ComponentCast Cast;
    SearchScope Scope;
    bool IncludeInactive;

    void* First(const SceneObject* start) const;
    std::vector<void*> All(const SceneObject* start) const;

    template <class T>
    std::vector<T*> AllAs(const SceneObject* start) const {
        std::vector<T*> found;
        for (void* component : All(start)) found.push_back(static_cast<T*>(component));
        return found;
    }
};

} // namespace Detail

/// What a scene object and each of its components both offer: the way to the others.
/// A search gives null, or an empty list, when it finds nothing. `T` may be an interface.
class SceneNode : public Object {
public:
    /// These two throw once the node is destroyed.
    SceneObject* GetSceneObject() const {
        if (!_sceneObject) ThrowNullReference();
        return _sceneObject;
    }
    Transform* GetTransform() const;

    template <class T>
    T* GetComponent() const {
        return First<T>(Detail::SearchScope::Self, true);
    }
    /// Throws instead of giving null.
    template <class T>
    T* RequireComponent() const {
        return &Require(GetComponent<T>());
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        return All<T>(Detail::SearchScope::Self, true);
    }

    /// Depth first from this object, which is searched even when it is inactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(Detail::SearchScope::Children, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return All<T>(Detail::SearchScope::Children, includeInactive);
    }

    /// Upwards from this object, which is searched even when it is inactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return First<T>(Detail::SearchScope::Parents, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        return All<T>(Detail::SearchScope::Parents, includeInactive);
    }

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    template <class T>
    T* First(Detail::SearchScope scope, bool includeInactive) const {
        const Detail::ComponentSearch search{&Detail::CastComponent<T>, scope, includeInactive};
        return static_cast<T*>(search.First(GetSceneObject()));
    }
    template <class T>
    std::vector<T*> All(Detail::SearchScope scope, bool includeInactive) const {
        const Detail::ComponentSearch search{&Detail::CastComponent<T>, scope, includeInactive};
        return search.AllAs<T>(GetSceneObject());
    }

    SceneObject* _sceneObject = nullptr;
};

/// Every component of a kind in all scenes, in the order of creation.
template <class T>
std::vector<T*> FindComponents(bool includeInactive = false) {
    const Detail::ComponentSearch search{&Detail::CastComponent<T>, Detail::SearchScope::Everywhere, includeInactive};
    return search.AllAs<T>(nullptr);
}

template <class T>
T* FindComponent(bool includeInactive = false) {
    const Detail::ComponentSearch search{&Detail::CastComponent<T>, Detail::SearchScope::Everywhere, includeInactive};
    return static_cast<T*>(search.First(nullptr));
}

} // namespace Engine
