#pragma once

#include "timeline/TimelineTypes.h"

#include <string>

namespace Engine {
class SceneObject;
class Transform;
} // namespace Engine

namespace QudaPlatform {

class BaseConfigureRenderer;
struct LineData;

/// Keeps groups of lines under one container object. A group is named by the address of what it belongs to.
class LineController {
public:
    using GroupId = const void*;

    virtual ~LineController() = default;

    /// The line starts hidden; without a parent it goes under the container.
    virtual SceneObject* AddLine(GroupId id, std::shared_ptr<LineData> lineData, Transform* parent = nullptr) = 0;
    /// Whether they are seen is the container's switch.
    void Show(GroupId lineToShow);
    void HideAll();
    /// Switches the container.
    void Toggle(bool on);
    /// Destroys the lines and the container.
    void Clear();
    std::vector<BaseConfigureRenderer*> GetLines(GroupId lineToShow) const;

protected:
    LineController(Transform* root, std::string name);

    Handle<SceneObject> _container;
    OrderedMap<GroupId, std::vector<Handle<BaseConfigureRenderer>>> _objects;
};

using ILineController = LineController;

/// Draws its lines as arrows.
class ArrowController final : public LineController {
public:
    explicit ArrowController(Transform* root) : LineController(root, "Arrows") {}

    SceneObject* AddLine(GroupId id, std::shared_ptr<LineData> lineData, Transform* parent = nullptr) override;
};

} // namespace QudaPlatform
