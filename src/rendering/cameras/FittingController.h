#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Material;
}

namespace QudaPlatform {

using namespace Engine;

struct Fitting;

/// Draws one framing box as a wire frame, for debugging.
class FittingController final : public Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Fitting";

    /// One edge, and the axes of the box's size that stretch and place it.
    struct EdgeData {
        Handle<Transform> t;
        Vector3 scaleMode;
        Vector3 offsetMode;
    };

    Ref<Material> baseMaterial;
    Ref<Material> actualMaterial;
    Handle<Transform> minPoint;
    Handle<Transform> maxPoint;
    std::vector<EdgeData> edges;
    Handle<Transform> center;
    float edgeThickness = 0.1f;

    void SetFitting(const Fitting& fitting, Color color);

private:
    void OnEnable() override { EnsureMaterial(); }
    void EnsureMaterial();
    void ShowCenter();

    Handle<Transform> _centerVisual;
};

} // namespace QudaPlatform
