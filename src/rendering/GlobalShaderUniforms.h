#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace QudaPlatform {

using namespace Engine;

/// The tuning of the brick shading. Each value is published under its name with an underscore in front.
struct BrickShadingValues {
    float GLinearSpace = 1;
    float PRoughness = 0.008f;
    float PMetallic = 0;
    float PLambertPower = 1.5f;
    float PLVPower = 5;
    float PFresnelPower = 5;
    float PReflectionSaturation = 1;
    float PReflectionIntesity = 0.5f;
    float PColorOffset = 0;
    float PColorScale = 1.1f;
    float PColorScaleBlack = 1.87f;
    float PColorScalePower = 5;
    float PLambertOffset = 0.2f;
    float PLVOffset = 0;
    float PF0 = 0.1f;
    float PF90 = 0.5f;
    /// The two tints of opalescent plastic, and the ranges of viewing angle in which they show.
    Color OpaColorN{0.2196078f, 0.8509804f, 0.8157628f, 0.2f};
    Color OpaColorT{0.534321f, 0.03900001f, 0.78f, 0.3f};
    Vector4 OMarkersN{0.85f, 0.97f, 1, 1.1f};
    Vector4 OMarkersT{0.3f, 0.45f, 0.5f, 0.6f};

    void Publish() const;
};

/// Publishes its tuning in every frame. Without one, the defaults that the pipeline starts with stay in force.
class GlobalShaderUniforms final : public Component, public BrickShadingValues {
private:
    void OnFirstFrame() override { Publish(); }
    void OnUpdate() override { Publish(); }
};

} // namespace QudaPlatform
