#pragma once

#include "engine/graphics/Material.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform {

using namespace Engine;

/// Rounds the corners of the graphic on its object.
class ImageWithRoundedCorners final : public UiComponent {
public:
    Ref<Engine::Material> Material;
    float Radius;

    explicit ImageWithRoundedCorners(float radius = 80) : Radius(radius) {}

    /// Gives the graphic a rounding material, unless it has one.
    void Setup();
    /// Call it after changing the radius.
    void Refresh();

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void OnRectChanged() override { Refresh(); }
    void OnDestroy() override;

    bool _destroyMaterial = false;
};

} // namespace QudaPlatform
