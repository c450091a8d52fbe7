/*
 * Finds scene objects and cameras by walking the scene tree along a selector path. A search by
 * tag, name or the like is first written as path text; PathSelector turns that into a chain of
 * bounds, and FindObjects uses up one bound for each matched level. An unsuccessful search gives
 * null or an empty list, but a path that climbs above the roots throws.
 */
#include "tools/finder/ObjectFinder.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/scene/Scene.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

std::vector<SceneObject*> Search(ObjectFinder::By by, std::string_view value, bool singleObject, bool enabled) {
    // Kept as a named local so that the selector lasts until the search through its bounds is
    // done.
    const PathSelector path(ObjectFinderUtils::SetPath(by, value));
    return ObjectFinderUtils::FindObjects(nullptr, path.FirstBound, singleObject, enabled);
}

} // namespace

SceneObject* ObjectFinder::FindObject(By by, std::string_view value, bool enabled) {
    const auto found = Search(by, value, true, enabled);
    return found.empty() ? nullptr : found.front();
}

std::vector<SceneObject*> ObjectFinder::FindObjects(By by, std::string_view value, bool enabled) {
    return Search(by, value, false, enabled);
}

std::string ObjectFinderUtils::SetPath(By by, std::string_view value) {
    std::string text(value);
    switch (by) {
    case By::Tag: return "//*[@Tag=" + text + "]";
    case By::Layer: return "//*[@Layer=" + text + "]";
    case By::Name: return "//" + text;
    case By::Component: return "//*[@Component=" + text + "]";
    case By::Path: return text;
    case By::Text: return "//*[@Text=" + text + "]";
    }
    return {};
}

std::string ObjectFinderUtils::SetPathContains(By by, std::string_view value) {
    std::string text(value);
    switch (by) {
    case By::Tag: return "//*[Contains(@Tag," + text + ")]";
    case By::Layer: return "//*[Contains(@Layer," + text + ")]";
    case By::Name: return "//*[Contains(@Name," + text + ")]";
    case By::Component: return "//*[Contains(@Component," + text + ")]";
    case By::Path: return text;
    case By::Text: return "//*[Contains(@Text," + text + ")]";
    }
    return {};
}

// Calls itself with the next bound below each match, and with the same bound to look deeper. A
// null object stands for the level above the roots.
std::vector<SceneObject*> ObjectFinderUtils::FindObjects(SceneObject* object, const BoundCondition* bound,
                                                         bool singleObject, bool enabled) {
    // Parent bounds only move the starting point. Going up from a root leaves object null: the
    // result is then empty if the path ends there, a child bound searches the roots, and another
    // parent bound throws.
    while (bound && bound->Type == BoundType::Parent) {
        if (!object) throw InvalidPathException("Cannot select a parent of root object");
        Transform* parent = object->GetTransform()->Parent();
        object = parent ? parent->GetSceneObject() : nullptr;
        bound = bound->NextBound;
    }
    // The path is used up, so the object reached is itself the match.
    if (!bound) return object ? std::vector{object} : std::vector<SceneObject*>{};

    std::vector<SceneObject*> found;
    const auto append = [&found](std::vector<SceneObject*> more) {
        found.insert(found.end(), more.begin(), more.end());
    };
    for (SceneObject* candidate : object ? GetAllChildren(*object) : GetAllRootObjects()) {
        // A candidate that fails this is skipped with everything below it.
        if (!CheckValidVisibility(*candidate, enabled)) continue;
        if (SceneObject* selected = ObjectMatchesConditions(*candidate, *bound, enabled))
            append(FindObjects(selected, bound->NextBound, singleObject, enabled));
        // Tested before the descent as well as after it, so that a single search does not walk a
        // subtree once it has its match.
        if (singleObject && !found.empty()) break;
        // The same bound is passed on, which is how "//" reaches every depth. Results are not made
        // unique: for "//A//B" in a tree A > A > B, both A objects lead to B, and it is listed
        // twice.
        if (bound->Type == BoundType::AnyChildren) append(FindObjects(candidate, bound, singleObject, enabled));
        if (singleObject && !found.empty()) break;
    }
    return found;
}

std::vector<SceneObject*> ObjectFinderUtils::GetAllRootObjects() { return Scene::AllRoots(); }

std::vector<SceneObject*> ObjectFinderUtils::GetAllChildren(const SceneObject& object) {
    std::vector<SceneObject*> children;
    for (Transform* child : object.GetTransform()->Children()) children.push_back(child->GetSceneObject());
    return children;
}

bool ObjectFinderUtils::CheckValidVisibility(const SceneObject& objectToCheck, bool enabled) {
    // With enabled false, inactive objects are accepted as well.
    return !enabled || objectToCheck.ActiveInHierarchy();
}

SceneObject* ObjectFinderUtils::ObjectMatchesConditions(SceneObject& objectToCheck, const BoundCondition& bound,
                                                        bool enabled) {
    // Every condition tests the candidate itself; an index moves the selection to one of its children.
    SceneObject* selected = &objectToCheck;
    // A bound without conditions accepts every candidate, as the loop does not run and the
    // candidate itself is returned.
    for (const SelectorCondition* condition = bound.FirstSelector; condition; condition = condition->NextSelector) {
        SceneObject* match = condition->MatchCondition(objectToCheck, enabled);
        if (!match) return nullptr;
        // If several conditions point to another object, the last one decides.
        if (match != &objectToCheck) selected = match;
    }
    return selected;
}

Camera* ObjectFinderUtils::GetCamera(By cameraBy, std::string_view cameraValue) {
    const std::vector<Camera*> cameras = Camera::AllEnabled();
    if (cameraBy == By::Name) {
        const auto slash = cameraValue.rfind('/');
        // Only the last piece of the name is compared: "Room/Main" looks for a camera on an object
        // called "Main", wherever it lies. The first enabled one wins.
        const std::string_view name = slash == std::string_view::npos ? cameraValue : cameraValue.substr(slash + 1);
        for (Camera* camera : cameras)
            if (camera->GetSceneObject()->Name == name) return camera;
        return nullptr;
    }
    // The value is read as a path as it stands, without SetPath, so it has to be in path form
    // already.
    const PathSelector path(cameraValue);
    // All matches are collected, since the first one may not carry an enabled camera. The order of
    // the cameras, not of the matches, then decides which is returned.
    const auto found = FindObjects(nullptr, path.FirstBound, false, true);
    for (Camera* camera : cameras)
        if (std::ranges::find(found, camera->GetSceneObject()) != found.end()) return camera;
    return nullptr;
}

} // namespace QudaPlatform
