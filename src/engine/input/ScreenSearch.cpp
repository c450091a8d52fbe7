#include "engine/input/ScreenSearch.h"

#include "engine/core/Collections.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/ActiveObjects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine::ScreenSearch {
namespace {

/// A control, or anything else that acts on a tap, as the design system's buttons do.
bool IsButton(const Component& component) {
    return dynamic_cast<const Selectable*>(&component) || dynamic_cast<const IPointerClickHandler*>(&component);
}

} // namespace

std::vector<SceneObject*> FindActive(std::string_view path) {
    const std::string ending = "/" + std::string(path);
    std::vector<SceneObject*> found;
    // A script asks every frame while it waits, in a scene of thousands of objects: the name rules out nearly all.
    ForEachActiveObject([&](SceneObject& object) {
        if (ending.ends_with(object.Name) && ("/" + object.GetTransform()->Path()).ends_with(ending))
            found.push_back(&object);
    });
    return found;
}

Vector2 CenterOf(const SceneNode* node) {
    Canvas::ForceUpdateCanvases();
    const RectTransform* rect = RectOf(&Require(node));
    const Canvas* canvas = node->GetComponentInParent<Canvas>(true);
    return RectTransform::WorldToScreenPoint(rect->TransformPoint(Vector3(rect->GetRect().Center())),
                                             canvas ? canvas->EventCamera() : nullptr);
}

bool IsTappable(const SceneNode* node) {
    if (!node || !node->GetComponent<RectTransform>()) return false;
    const auto hits = EventSystem::RaycastAll(CenterOf(node));
    return !hits.empty() && hits.front().Target->GetTransform()->IsChildOf(node->GetTransform());
}

SceneObject* FindTappable(std::string_view path) {
    for (SceneObject* object : FindActive(path))
        if (IsTappable(object)) return object;
    return nullptr;
}

std::vector<SceneObject*> TappableButtons() {
    std::vector<SceneObject*> buttons;
    for (const Component* component : FindComponents<Component>()) {
        SceneObject* object = component->GetSceneObject();
        if (IsButton(*component) && object->ActiveInHierarchy() && !Contains(buttons, object) && IsTappable(object))
            buttons.push_back(object);
    }
    return buttons;
}

std::vector<std::string> TappableButtonNames() {
    std::vector<std::string> names;
    for (const SceneObject* button : TappableButtons())
        if (!Contains(names, button->Name)) names.push_back(button->Name);
    return names;
}

} // namespace Engine::ScreenSearch
