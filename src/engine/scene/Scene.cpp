/*
 * Keeps the loaded scenes, the active one and the lasting one in a single shared list, and moves
 * root objects between scenes. Load makes the new scene active while its objects are made, and
 * announces it last. Unloading destroys the roots first, then takes the scene off the list and
 * announces that.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

struct SceneList {
    std::vector<Ref<Scene>> Loaded;
    Handle<Scene> Active;
    // Kept outside Loaded, so that All, Find and a Single load pass it by.
    Ref<Scene> Lasting = Make<Scene>("Lasting");
    Event<Scene*> OnLoaded;
    Event<Scene*> OnUnloaded;
};

SceneList& Scenes() {
    // Never deleted, so that objects destroyed at program exit can still reach it.
    static auto& scenes = *new SceneList;
    return scenes;
}

// The first scene is there from the start, so that it never shows as growth in the count of live objects.
[[maybe_unused]] const Scene* const FIRST_SCENE = Scene::Active();

} // namespace

Scene* Scene::Create(std::string name) { return Scenes().Loaded.emplace_back(Make<Scene>(std::move(name))); }

Scene* Scene::Load(std::string name, SceneLoadMode mode, const Action<>& fill) {
    // Taken before Create, so that a Single load does not unload the new scene too.
    const std::vector<Scene*> others = All();
    const Handle<Scene> wasActive = Scenes().Active;
    Scene* scene = Create(std::move(name));
    // Roots made by fill, or by callbacks during the unloading, go to the new scene.
    scene->MakeActive();
    if (mode == SceneLoadMode::Single)
        for (Scene* other : others) other->Unload();
    fill();
    // After an additive load the earlier scene is active again. After a Single one it is gone, and
    // the new scene stays active.
    if (wasActive) wasActive->MakeActive();
    Loaded()(scene);
    return scene;
}

Scene* Scene::Active() {
    SceneList& scenes = Scenes();
    // The replacement is chosen on demand: the oldest loaded scene, or a new one when none is
    // left.
    if (!scenes.Active) scenes.Active = scenes.Loaded.empty() ? Create("Start") : scenes.Loaded.front().Get();
    return scenes.Active;
}

Scene* Scene::Find(std::string_view name) {
    for (Scene* scene : Scenes().Loaded)
        if (scene->_name == name) return scene;
    return nullptr;
}

std::vector<Scene*> Scene::All() { return {Scenes().Loaded.begin(), Scenes().Loaded.end()}; }

Scene* Scene::Lasting() { return Scenes().Lasting; }

void Scene::KeepAcrossLoads(SceneObject* object) { Lasting()->Adopt(object); }

std::vector<SceneObject*> Scene::AllRoots() {
    std::vector<Scene*> scenes = All();
    scenes.push_back(Lasting());
    std::vector<SceneObject*> roots;
    for (const Scene* scene : scenes)
        for (const Transform* root : scene->_roots) roots.push_back(root->GetSceneObject());
    return roots;
}

Event<Scene*>& Scene::Loaded() { return Scenes().OnLoaded; }

Event<Scene*>& Scene::Unloaded() { return Scenes().OnUnloaded; }

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    roots.reserve(_roots.size());
    for (const Transform* root : _roots) roots.push_back(root->GetSceneObject());
    return roots;
}

void Scene::MakeActive() { Scenes().Active = this; }

void Scene::Adopt(SceneObject* object) {
    if (IsDestroyed()) throw InvalidOperationException("The scene '" + _name + "' is not loaded.");
    Transform* transform = Require(object).GetTransform();
    transform->SetParent(nullptr);
    if (object->_ending) return;
    transform->Unlink();
    object->_scene = this;
    // A prototype has given this hold away, so it is set anew.
    object->_ownedByScene = object;
    transform->Link(nullptr);
}

void Scene::OnDestroy() {
    // Callbacks may add roots while others are destroyed, hence the repetition.
    while (!_roots.empty()) {
        for (SceneObject* root : Roots()) {
            // An earlier root's callbacks may have moved this one to another scene.
            if (root->_scene != this) continue;
            root->DestroyImmediate();
            // It is still linked when its own destruction is what unloads the scene.
            if (root->_scene == this) root->_transform->Unlink();
        }
    }
    // Done before the event, so that its handlers no longer find this scene in All.
    std::erase_if(Scenes().Loaded, [this](const Ref<Scene>& scene) { return scene.Get() == this; });
    if (Scenes().Active == this) Scenes().Active = nullptr;
    Unloaded()(this);
}

} // namespace Engine
