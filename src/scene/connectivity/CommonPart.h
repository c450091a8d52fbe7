#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

namespace QudaPlatform {

using namespace Engine;

class PlanarField;
class ScenePart;

/// A stud or tube mesh of a part, bound to the planar points that it stands for.
class CommonPart : public Component {
public:
    Handle<ScenePart> Part;
};

/// One stud.
class Knob final : public CommonPart {
public:
    /// The planar point of the stud; -1 until bound.
    int ConnectionIndex = -1;
    Handle<PlanarField> Field;
};

/// One tube, which can serve up to four planar points.
class Tube final : public CommonPart {
public:
    std::vector<int> Connections;
    Handle<PlanarField> Field;
    /// In the tube's own space.
    Engine::Bounds Bounds;
};

} // namespace QudaPlatform
