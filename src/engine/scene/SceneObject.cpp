/*
 * Creates, finds, clones and destroys scene objects, and keeps their activity in step with the
 * tree above them. Building and cloning share one pattern: the root is created held, which keeps
 * the tree inactive, then it is filled, and Release wakes everything together. Destruction sets
 * the same flag again, sends its notices through the tree, and only then takes it apart from the
 * children up. An object owns itself through _ownedByScene until Teardown clears that or
 * CreatePrototype hands it to the caller.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentScheduler.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

/// The active objects of all scenes that pass the test, depth first.
template <class Test>
std::vector<SceneObject*> FindActive(Test test) {
    std::vector<SceneObject*> found;
    for (SceneObject* root : Scene::AllRoots()) {
        // Below an inactive root nothing is active.
        if (!root->ActiveInHierarchy()) continue;
        // Each object has one transform, so this gives each active object once.
        for (Transform* transform : root->GetComponentsInChildren<Transform>())
            if (test(*transform->GetSceneObject())) found.push_back(transform->GetSceneObject());
    }
    return found;
}

} // namespace

SceneObject* SceneObject::Create(std::string name, Transform* parent, Component::Traits traits, bool held) {
    if (parent) parent->GetSceneObject()->RequireIntact();
    const Ref<SceneObject> object = Make<SceneObject>();
    object->Name = std::move(name);
    // Lets the searches inherited from SceneNode start from the object itself.
    object->_sceneObject = object;
    // A deliberate cycle: the object stays alive without any outside Ref until this one is cleared
    // or moved out.
    object->_ownedByScene = object;
    object->_held = held;

    auto* transform = static_cast<Transform*>(traits.MakeBlank());
    // Attach reports a change to the transform, so the pointer has to be there first.
    object->_transform = transform;
    object->Attach(*transform, traits);
    // Linked before Construct, so that the transform already has its place in the tree by then.
    transform->Link(parent);
    Detail::Construct(*transform);
    transform->OnReparented(false);
    // Activity comes after construction, so no component wakes half set up. A held object stays
    // inactive here.
    object->RefreshActivity();
    if (parent) parent->NotifyChildrenChanged();
    return object;
}

SceneObject* SceneObject::Build(std::string name, Transform* parent, const Action<SceneObject&>& build) {
    SceneObject* root = Create(std::move(name), parent, Component::TraitsOf<Transform>(), true);
    try {
        build(*root);
    } catch (...) {
        // The root is still held, so the unfinished tree goes away without having been active.
        root->DestroyImmediate();
        throw;
    }
    root->Release();
    return root;
}

Ref<SceneObject> SceneObject::CreatePrototype(std::string name) {
    SceneObject* root = Create(std::move(name), nullptr, Component::TraitsOf<Transform>(), true);
    // Create has made it a root of the active scene, which it must leave to belong to no scene.
    root->_transform->Unlink();
    // The caller receives the object's hold on itself, and the held flag stays set, so the tree
    // remains inactive.
    return std::move(root->_ownedByScene);
}

SceneObject* SceneObject::Find(std::string_view path) {
    // One leading slash ties the first name to a root; two, as in "//Panel", leave it free like none.
    const bool fromRoot = path.starts_with('/') && !path.starts_with("//");
    // For an empty path or one of slashes alone, the search gives npos, which min cuts to the
    // size, leaving an empty path.
    path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
    if (path.empty()) return nullptr;
    const std::size_t slash = path.find('/');
    // For "/Panel/Title" the path is now "Panel/Title" and slash is 5, so the candidates are
    // active roots named "Panel", and "Title" is looked up below each.
    for (SceneObject* first : FindActive([&](const SceneObject& object) {
             return object.Name == path.substr(0, slash) && (!fromRoot || !object._transform->Parent());
         })) {
        if (slash == std::string_view::npos) return first;
        const Transform* last = first->_transform->Find(path.substr(slash + 1));
        // When the rest of the path is missing or inactive here, the next object with the first
        // name gets its turn.
        if (last && last->GetSceneObject()->_activeInHierarchy) return last->GetSceneObject();
    }
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    return FindActive([tag](const SceneObject& object) { return object.Tag == tag; });
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    const std::vector<SceneObject*> found = FindAllWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

// Only roots store a scene, so the answer comes from the top of the tree.
Scene* SceneObject::GetScene() const { return GetTransform()->Root()->GetSceneObject()->_scene; }

void SceneObject::SetActive(bool active) {
    // exchange gives the former value, so setting the same value again does nothing.
    if (std::exchange(_activeSelf, active) != active) RefreshActivity();
}

void SceneObject::SetLayer(int layer) {
    if (std::exchange(_layer, layer) == layer) return;
    // Goes by index and reads the size anew each time, because a callback may add components and
    // so move the vector's storage.
    for (std::size_t index = 0; index < _components.size(); ++index)
        Guarded([&] { _components[index]->OnLayerChanged(); });
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : GetTransform()->_children) child->GetSceneObject()->SetLayerRecursively(layer);
}

void SceneObject::Release() {
    _held = false;
    RefreshActivity();
}

void SceneObject::RefreshActivity() {
    // All flags are right before any callback runs.
    std::vector<Component*> affected;
    if (_transform) SpreadActivity(affected);
    for (Component* component : affected) component->SyncState();
}

void SceneObject::SpreadActivity(std::vector<Component*>& affected) {
    const Transform* parent = _transform->_parent;
    // An object with _activeSelf set is still inactive when it is held or when its parent is
    // inactive in the hierarchy.
    const bool active = _activeSelf && !_held && (!parent || parent->GetSceneObject()->_activeInHierarchy);
    // The flags below depend on this one and their own settings, so when it stays the same the
    // whole subtree is right already.
    if (std::exchange(_activeInHierarchy, active) == active) return;
    // Parents enter the list before their children, and that is the order in which the components
    // are synced.
    for (const Ref<Component>& component : _components) affected.push_back(component.Get());
    for (Transform* child : _transform->_children) child->_sceneObject->SpreadActivity(affected);
}

void SceneObject::RequireIntact() const {
    // Teardown clears the transform, so a null one marks a destroyed object.
    if (!_transform) ThrowNullReference();
}

void SceneObject::Attach(Component& component, Component::Traits traits) {
    Detail::Adopt(component);
    _components.emplace_back(&component);
    // Set before Construct runs, so that the component can reach its object and siblings there.
    component._sceneObject = this;
    component._traits = traits;
    if (_transform) _transform->NoteChange();
    ComponentScheduler::Instance().Register(component);
}

void SceneObject::Add(Component& component, Component::Traits traits) {
    Attach(component, traits);
    auto* transform = dynamic_cast<Transform*>(&component);
    // The replacement takes over pose, parent and children before its Construct runs.
    if (transform) ReplaceTransform(*transform);
    Detail::Construct(component);
    if (transform) {
        transform->OnReparented(false);
        for (Transform* child : transform->Children()) child->OnReparented(false);
        transform->NotifyParentChanged();
    }
    // Last, because on an active object this is where the component's first callbacks run.
    component.SyncState();
}

void SceneObject::ReplaceTransform(Transform& replacement) {
    Transform& old = *_transform;
    // The qualified call runs the base class's copy even when the replacement's class overrides
    // it, since only the common state is wanted.
    replacement.Transform::CopyFrom(old, {});
    // Replacing the pointer in place keeps the position among the siblings.
    if (std::vector<Transform*>* siblings = old.Siblings()) *std::ranges::find(*siblings, &old) = &replacement;
    // The old transform is left with neither parent nor children, so its destruction does not
    // reach them.
    replacement._parent = std::exchange(old._parent, nullptr);
    replacement._children = std::exchange(old._children, {});
    for (Transform* child : replacement._children) {
        child->_parent = &replacement;
        child->OutdateWorld();
    }
    _transform = &replacement;
    replacement.NoteChange();
    // Attach put the replacement at the back. With components old, A, new the swap gives new, A,
    // old, so the transform comes first again.
    std::swap(_components.front(), _components.back());
    old.DestroyImmediate();
}

Component* SceneObject::AddCopyOf(const Component& original) {
    RequireIntact();
    if (!original._traits.MakeBlank) throw NotSupportedException(original.GetType().Name() + " cannot be copied.");
    if (dynamic_cast<const Transform*>(&original)) throw ArgumentException("An object has only one transform.");
    Component* copy = original._traits.MakeBlank();
    Attach(*copy, original._traits);
    Detail::Construct(*copy);
    // Set directly, so that nothing reacts before the state has been copied; SyncState then acts
    // on both.
    copy->_enabled = original._enabled;
    copy->CopyFrom(original, {});
    copy->SyncState();
    return copy;
}

Component* SceneObject::TakeStateOf(const Component& original) {
    // Compares the exact class, so a component of a derived class does not count as present.
    const auto present = std::ranges::find(_components, original.GetType(), &Object::GetType);
    if (present == _components.end()) return AddCopyOf(original);
    Component* component = *present;
    component->CopyFrom(original, {});
    component->SetEnabled(original._enabled);
    return component;
}

SceneObject* SceneObject::Clone(Transform* parent, bool keepWorldPose) const {
    SceneObject* copy = CloneHeld(parent);
    // The pose is stored while the copy is held, so its components wake in the right place.
    if (keepWorldPose) {
        const Vector3 scale = _transform->LossyScale();
        copy->_transform->StoreWorldPose(_transform->Position(), _transform->Rotation(), &scale);
        copy->_transform->OnReparented(true);
    }
    copy->Release();
    return copy;
}

SceneObject* SceneObject::Clone(Vector3 position, Quaternion rotation, Transform* parent) const {
    SceneObject* copy = CloneHeld(parent);
    copy->_transform->SetPositionAndRotation(position, rotation);
    copy->Release();
    return copy;
}

SceneObject* SceneObject::CloneHeld(Transform* parent) const {
    SceneObject* copy = Create(Name + "(Clone)", parent, GetTransform()->_traits, true);
    CopyMap map;
    CopiedComponents copied;
    // Two passes: all objects and components are made first, and their state is copied after that.
    // A component may refer to any other in the tree, so the map has to be complete before the
    // first CopyFrom.
    CopyTreeInto(*copy, map, copied);
    for (const auto& pair : copied) {
        const Component* original = pair.first;
        Component* duplicate = pair.second;
        duplicate->_enabled = original->_enabled;
        Guarded([&map, original, duplicate] { duplicate->CopyFrom(*original, map); });
    }
    return copy;
}

/// What a component's `Construct` has already added to the copy is paired up, not made a second time.
void SceneObject::CopyTreeInto(SceneObject& copy, CopyMap& map, CopiedComponents& copied) const {
    copy.Tag = Tag;
    copy.SetLayer(_layer);
    // Set without a refresh, since the held root keeps the whole copy inactive until Release.
    copy._activeSelf = _activeSelf;
    map._copies[this] = &copy;

    std::size_t slot = 0;
    for (const Ref<Component>& original : _components) {
        // Suppose the original has a transform, A and B, and A's Construct adds B. Slot 1 is past
        // the end of the copy, so A is added and brings B along. Slot 2 then holds a B, which is
        // paired with the original's.
        if (slot >= copy._components.size() || copy._components[slot]->GetType() != original->GetType()) {
            // A class without a blank maker is left out, and the slot stays for the next
            // component.
            if (!original->_traits.MakeBlank) continue;
            // Fixed before Add, because Construct may append further components behind the new
            // one.
            slot = copy._components.size();
            copy.Add(*original->_traits.MakeBlank(), original->_traits);
        }
        Component* duplicate = copy._components[slot++];
        map._copies[original.Get()] = duplicate;
        copied.emplace_back(original.Get(), duplicate);
    }

    std::vector<Transform*> constructed = copy._transform->Children();
    for (const Transform* child : _transform->Children()) {
        const SceneObject& original = *child->_sceneObject;
        // The copy itself, when it is made under its own original.
        if (original._held) continue;
        // A child that Construct has made is matched by name and moved to the end, so the matched
        // and new children follow the original's order.
        const auto twin = std::ranges::find(constructed, original.Name, &Transform::ObjectName);
        if (twin == constructed.end()) {
            original.CopyTreeInto(*Create(original.Name, copy._transform, child->_traits, false), map, copied);
        } else {
            (*twin)->SetAsLastSibling();
            original.CopyTreeInto(*(*twin)->_sceneObject, map, copied);
            // Each twin is used once, so a second child of the same name is paired with the next
            // one or created.
            constructed.erase(twin);
        }
    }
}

void SceneObject::NotifyDestroy() {
    // Callbacks may lead back here, so the flag lets the notice go out only once.
    if (std::exchange(_ending, true)) return;
    // The copied list stays valid when a callback changes the components, and its Refs keep them
    // alive meanwhile.
    for (const Ref<Component>& component : std::vector(_components)) component->NotifyDestroy();
    if (!_transform) return;
    // A callback may save a child by moving it elsewhere.
    for (Transform* child : _transform->Children())
        if (child->_parent && child->_parent == _transform) child->_sceneObject->NotifyDestroy();
}

void SceneObject::Teardown() {
    // Holding the object turns the whole tree inactive before any destruction notice is sent.
    _held = true;
    RefreshActivity();
    NotifyDestroy();

    std::vector<Transform*> children = _transform->Children();
    // Children go in reverse order, the last one first.
    std::ranges::reverse(children);
    for (Transform* child : children) {
        // A callback has moved this child elsewhere, so it survives.
        if (child->_parent != _transform) continue;
        child->_sceneObject->DestroyImmediate();
        // It is still linked when its own destruction is what started this one.
        if (child->_parent) child->Unlink();
    }
    // The transform is left for last, so the other components can still reach it while they are
    // destroyed.
    for (const Ref<Component>& component : std::vector(_components))
        if (component.Get() != _transform) component->DestroyImmediate();

    // Remembered now, because Unlink detaches the object from its parent.
    Transform* parent = _transform->_parent;
    _transform->Unlink();
    _transform->DestroyImmediate();
    _transform = nullptr;
    _sceneObject = nullptr;
    // Ends the object's hold on itself; from here on only outside Refs keep it.
    _ownedByScene = nullptr;
    if (parent) parent->NotifyChildrenChanged();
}

} // namespace Engine
