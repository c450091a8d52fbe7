#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "tools/finder/PathSelector.h"

namespace Engine {
class Camera;
}

namespace QudaPlatform {

/// Looks up scene objects by a small path language: "//TogglePanelButton" finds that name at any depth,
/// "//*[@Component=PlatformMainCamera]" every object with such a component, "/Menu/Panel[2]" the third child of the
/// root Menu's Panel. It keeps nothing: every call reads its path afresh and walks the live scene.
class ObjectFinder {
public:
    enum class By { Tag, Layer, Name, Component, Path, Text };

    /// The first object found; `enabled` leaves out what is inactive in the hierarchy.
    static Engine::SceneObject* FindObject(By by, std::string_view value, bool enabled = true);
    /// Everything found, in search order; an object reached along two routes comes twice.
    static std::vector<Engine::SceneObject*> FindObjects(By by, std::string_view value, bool enabled = true);

    /// The component of the first object found, inactive ones included; null when that object has none.
    template <class T>
    static T* FindObject(By by, std::string_view value) {
        const auto found = FindObjects(by, value, false);
        return found.empty() ? nullptr : found.front()->GetComponent<T>();
    }
    /// For each object found, inactive ones included, its component or null.
    template <class T>
    static std::vector<T*> FindObjects(By by, std::string_view value) {
        std::vector<T*> components;
        for (Engine::SceneObject* object : FindObjects(by, value, false))
            components.push_back(object->GetComponent<T>());
        return components;
    }
};

DESCRIBE_ENUM(ObjectFinder::By, Tag, Layer, Name, Component, Path, Text)

/// The steps of a search, for callers that hold a parsed path.
class ObjectFinderUtils {
public:
    using By = ObjectFinder::By;

    /// The path of a simple search by a kind and a value.
    static std::string SetPath(By by, std::string_view value);
    /// The same, matching what contains the value.
    static std::string SetPathContains(By by, std::string_view value);

    /// Depth first from `object`, or from every scene's roots when it is null.
    static std::vector<Engine::SceneObject*> FindObjects(Engine::SceneObject* object, const BoundCondition* bound,
                                                         bool singleObject, bool enabled);
    /// Scene by scene, in the order of loading, the lasting scene last.
    static std::vector<Engine::SceneObject*> GetAllRootObjects();
    static std::vector<Engine::SceneObject*> GetAllChildren(const Engine::SceneObject& object);
    static bool CheckValidVisibility(const Engine::SceneObject& objectToCheck, bool enabled);
    /// What the step's conditions select for the candidate: the child that an index picked, else the candidate.
    static Engine::SceneObject* ObjectMatchesConditions(Engine::SceneObject& objectToCheck, const BoundCondition& bound,
                                                        bool enabled);
    /// An enabled camera: by the name of its object (after the last "/"), or by a path over active objects.
    static Engine::Camera* GetCamera(By cameraBy, std::string_view cameraValue);
};

} // namespace QudaPlatform
