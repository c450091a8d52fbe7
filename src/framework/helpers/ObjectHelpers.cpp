/*
 * Finds, strips and adjusts scene objects together with everything below them. The functions fetch
 * components from a starting object and act on each match, so the lookup decides what is reached:
 * where `true` is passed, inactive objects are included. Changes are made directly on the objects
 * found, except that `ClearNonEssentialComponents` can work on a copy.
 */
#include "framework/helpers/ObjectHelpers.h"

#include "engine/graphics/renderers/Renderer.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

void MatchObjectsMaterials(const SceneObject* left, const SceneObject* right) {
    const auto sources = Require(left).GetComponentsInChildren<MeshRenderer>();
    const auto targets = Require(right).GetComponentsInChildren<MeshRenderer>();
    // Renderers are paired by position, so with different counts nothing is changed and only a
    // warning is written.
    if (sources.size() != targets.size())
        return TavoLogger::LogWarning(DivavEVELogCategories::Entities,
                                      "Objects have different structure of MeshRenderers");
    for (std::size_t index = 0; index < sources.size(); ++index) {
        const MeshRenderer& source = *sources[index];
        MeshRenderer& target = *targets[index];
        // Equal counts do not prove equal structure, so a pair whose names differ is passed over
        // without a message. A material that already matches is not set again.
        if (source.ObjectName() == target.ObjectName() && source.SharedMaterial() != target.SharedMaterial())
            target.SetSharedMaterial(source.SharedMaterial());
    }
}

namespace Utils {

SceneObject* GetChildGameObject(const SceneObject* root, std::string_view name) {
    for (const Transform* transform : Require(root).GetComponentsInChildren<Transform>())
        if (transform->ObjectName() == name) return transform->GetSceneObject();
    return nullptr;
}

std::vector<SceneObject*>& GetAllChildren(const SceneObject* root, std::string_view name,
                                          std::vector<SceneObject*>& list) {
    // Matches go behind whatever the caller's list already holds, and the same list is returned.
    for (const Transform* transform : Require(root).GetComponentsInChildren<Transform>(true))
        if (transform->ObjectName() == name) list.push_back(transform->GetSceneObject());
    return list;
}

SceneObject* ClearNonEssentialComponents(SceneObject* object, bool clone) {
    // With `clone` the original keeps its components and the caller gets the copy; otherwise the
    // object itself is stripped and returned.
    SceneObject* cleared = clone ? Require(object).Clone() : object;
    for (Component* component : Require(cleared).GetComponentsInChildren<Component>(true)) {
        // The casts also accept derived classes, so a component that extends one of these three
        // stays.
        const bool isEssential = dynamic_cast<Transform*>(component) || dynamic_cast<MeshFilter*>(component) ||
                                 dynamic_cast<MeshRenderer*>(component);
        if (!isEssential) Require(component).Destroy();
    }
    return cleared;
}

void RendererState(const SceneObject* object, bool state) {
    // The prefix is compared with its case, and the name is that of the renderer's own object, not
    // of a parent.
    for (MeshRenderer* renderer : Require(object).GetComponentsInChildren<MeshRenderer>())
        if (!renderer->ObjectName().starts_with("Decoration")) renderer->SetEnabled(state);
}

void DeleteMaterialReferences(const SceneObject* object) {
    for (Renderer* renderer : Require(object).GetComponentsInChildren<Renderer>()) renderer->SetSharedMaterials({});
}

// "Brick(Clone)" loses its last 7 characters and becomes "Brick", while "Brick 3" is left alone.
// Null is ignored. The text cut off is not compared, so call this only on names that carry the
// suffix or end in a digit.
void SanitizeName(SceneObject* object) {
    constexpr std::size_t SUFFIX_LENGTH = std::string_view("(Clone)").size();
    if (!object) return;
    std::string& name = object->Name;
    if (!name.empty() && name.back() >= '0' && name.back() <= '9') return;
    // Without this check the unsigned subtraction below would wrap round to a huge size. An empty
    // name ends up here too.
    if (name.size() < SUFFIX_LENGTH)
        throw ArgumentOutOfRangeException("The name '" + name + "' is too short to have a suffix.");
    name.resize(name.size() - SUFFIX_LENGTH);
}

void SetLayer(SceneObject* object, int layer) { Require(object).SetLayerRecursively(layer); }

} // namespace Utils
} // namespace QudaPlatform
