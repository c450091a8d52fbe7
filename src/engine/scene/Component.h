#pragma once

#include <array>
#include <concepts>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/SceneNode.h"

namespace Engine {

class CancellationToken;
class CancellationTokenSource;
class Routine;
class RoutineSet;

/// Pairs the objects and components of a tree with those of its copy.
class CopyMap {
public:
    /// The copy of something in the tree. Anything else, and null, comes back as it is.
    template <class T>
    T* operator()(T* original) const {
        const auto found = _copies.find(Detail::ObjectBehind(original));
        return found == _copies.end() ? original : dynamic_cast<T*>(found->second);
    }
    template <class T, bool IsStrong>
    T* operator()(const Detail::Reference<T, IsStrong>& original) const {
        return (*this)(original.Get());
    }
    template <class Item>
    std::vector<Item> operator()(std::vector<Item> originals) const {
        for (Item& item : originals) item = (*this)(item);
        return originals;
    }

private:
    friend class SceneObject;
    std::unordered_map<const Object*, Object*> _copies;
};

/// A piece of behaviour or data on a scene object, which owns it. It is made by `SceneObject::AddComponent`, and
/// already has its object in `Construct`. `Destroy` removes only the component.
class Component : public SceneNode {
public:
    Component();
    ~Component() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// The name of its scene object.
    const std::string& ObjectName() const;
    std::string ToString() const override;

    /// Runs the routine up to its first wait. It stops when the object is deactivated or the component destroyed.
    /// On an inactive object it is not started, and an error is logged.
    Routine StartRoutine(Routine routine);
    void StopRoutine(const Routine& routine);
    void StopAllRoutines();

    /// Cancelled when the component is destroyed, before its `OnDestroy`; already cancelled once it is.
    CancellationToken DestroyCancellationToken();

protected:
    // In the order in which they come. What they throw is logged. Overrides may be private.

    /// Once, when the object is first active, even if the component is disabled. Parents come before children.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first of the per-frame callbacks. All from here to `OnFocus` need it active and enabled.
    virtual void OnFirstFrame() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnBeforeRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnDisable() {}
    /// Only after `OnCreate`. Everything that is destroyed along with the component is still there.
    void OnDestroy() override {}

    /// The object, or one above it, has a new parent. These two also reach inactive components.
    virtual void OnParentChanged() {}
    /// A direct child was added, removed or moved among its siblings.
    virtual void OnChildrenChanged() {}
    /// The object has moved to another layer. This one reaches inactive components too.
    virtual void OnLayerChanged() {}

    /// Takes over the state of a component of the same class during a deep copy, before `OnCreate`.
    virtual void CopyFrom(const Component& /*original*/, const CopyMap& /*map*/) {}

    void Teardown() override;
    /// Tells `Transform::HasChangedBelowSince` of a change of this component that may alter what is drawn.
    void NoteChange();

private:
    friend class SceneObject;
    friend class Transform;
    friend class ComponentScheduler;

    enum Hook { FirstFrame, FixedUpdate, Update, LateUpdate, BeforeRender, EndOfFrame, Pause, Focus, HOOK_COUNT };

    /// What is known of a class when it is added.
    struct Traits {
        /// One bit for each hook that the class overrides.
        unsigned Hooks = 0;
        Component* (*MakeBlank)() = nullptr;
    };

    /// An override changes the type of the member pointer, or makes it inaccessible from here.
    template <class T>
    static constexpr Traits TraitsOf() {
        using Plain = void (Component::*)();
        using Flagged = void (Component::*)(bool);
        // clang-format off
        const bool inherited[HOOK_COUNT] = {
            requires { { &T::OnFirstFrame } -> std::same_as<Plain>; },
            requires { { &T::OnFixedUpdate } -> std::same_as<Plain>; },
            requires { { &T::OnUpdate } -> std::same_as<Plain>; },
            requires { { &T::OnLateUpdate } -> std::same_as<Plain>; },
            requires { { &T::OnBeforeRender } -> std::same_as<Plain>; },
            requires { { &T::OnEndOfFrame } -> std::same_as<Plain>; },
            requires { { &T::OnPause } -> std::same_as<Flagged>; },
            requires { { &T::OnFocus } -> std::same_as<Flagged>; }};
// clang-format on
Traits traits;
for (int hook = 0; hook < HOOK_COUNT; ++hook) traits.Hooks |= inherited[hook] ? 0u : 1u << hook;
if constexpr (std::is_default_constructible_v<T>) traits.MakeBlank = []() -> Component* { return new T(); };
return traits;
} // namespace Engine

/// Runs whichever of `OnCreate`, `OnEnable` and `OnDisable` are due.
void SyncState();
void NotifyDestroy();

Traits _traits;
std::array<int, HOOK_COUNT> _hookSlots{};
std::unique_ptr<RoutineSet> _routines;
std::unique_ptr<CancellationTokenSource> _destroyCancellation;
int _creationSlot = -1;
bool _enabled = true;
bool _created = false;
bool _running = false;
bool _hadFirstFrame = false;
bool _ending = false;
bool _toldOfDestruction = false;
}
;

} // namespace Engine
