/*
 * Files lines in groups by id, so that one group can be shown while the container switches those
 * beneath it. Lines are added hidden and shown later by id; clearing also destroys the container,
 * so it ends the controller's use.
 */
#include "timeline/arrows/LineController.h"

#include "engine/scene/ObjectTemplate.h"
#include "rendering/arrows/BaseConfigureRenderer.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {

LineController::LineController(Transform* root, std::string name) : _container(SceneObject::Create(std::move(name))) {
    _container->GetTransform()->SetParent(root);
}

void LineController::Show(GroupId lineToShow) {
    // Other groups stay as they are, so call HideAll first to see this one alone.
    for (BaseConfigureRenderer* line : GetLines(lineToShow)) line->Show();
}

void LineController::HideAll() {
    for (const auto& [id, lines] : _objects)
        for (const BaseConfigureRenderer* line : lines)
            if (line) line->GetSceneObject()->SetActive(false);
}

void LineController::Toggle(bool on) {
    if (_container) _container->SetActive(on);
}

void LineController::Clear() {
    // Lines may have been given a parent outside the container, so destroying the container alone
    // could leave them behind.
    for (const auto& [id, lines] : _objects)
        for (const BaseConfigureRenderer* line : lines)
            if (line) line->GetSceneObject()->DestroyImmediate();
    _objects.clear();
    if (_container) _container->DestroyImmediate();
}

std::vector<BaseConfigureRenderer*> LineController::GetLines(GroupId lineToShow) const {
    std::vector<BaseConfigureRenderer*> lines;
    if (const auto* group = Find(_objects, lineToShow)) Append(lines, *group);
    // Drops lines whose objects are gone, so callers need no null check.
    std::erase(lines, nullptr);
    return lines;
}

SceneObject* ArrowController::AddLine(GroupId id, std::shared_ptr<LineData> lineData, Transform* parent) {
    // Without a parent the container must still exist.
    SceneObject* arrow = ObjectTemplate::Get("Prefabs/Arrow").Instantiate(parent ? parent : _container->GetTransform());
    arrow->SetActive(false);
    arrow->SetLayerRecursively(RenderConstants::ARROW_LAYER);

    auto* line = arrow->RequireComponent<BaseConfigureRenderer>();
    line->Data = std::move(lineData);
    line->SetupTransforms();
    _objects[id].emplace_back(line);
    return arrow;
}

} // namespace QudaPlatform
