#pragma once

#include <vector>

#include "engine/graphics/renderers/Renderer.h"

namespace Engine {

class ParticleSystem;

/// Draws the particles of the system on its object, in one call. Its material starts as "Particles/Unlit";
/// "Particles/Solid" shades meshes from "_DarkColor" to "_LightColor" without needing a light.
class ParticleRenderer final : public Renderer {
public:
    /// Each particle takes one of these. Without any they are squares that face the camera.
    std::vector<Ref<Mesh>> Meshes;

    Mesh* CurrentMesh() override;
    Mesh* MeshFor(const Camera& camera) override;
    /// A box around each particle that its shape stays inside however it turns, in world space.
    std::vector<Bounds> ParticleBounds() const;

private:
    void Construct() override;
    bool IsInWorldSpace() const override { return true; }
    void CopyFrom(const Component& original, const CopyMap& map) override;

    const Matrix4x4& SimulationToWorld(const ParticleSystem& system) const;
    float WorldScale() const;
    /// How far a shape of size 1 reaches from its particle's centre.
    float Reach() const;

    Ref<Mesh> _batch;
};

} // namespace Engine
