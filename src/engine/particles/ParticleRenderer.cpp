/*
 * Gathers all particles of a system into one mesh, so that they are drawn together. `CurrentMesh`
 * updates only the bounds of that mesh, while `MeshFor` fills in its geometry for one camera. Both
 * work on the shared `_batch` and return null when there is no system or no particle. Positions
 * are brought into world space here, either from the object's space or unchanged if the system
 * already simulates in the world.
 */
#include "engine/particles/ParticleRenderer.h"

#include "engine/core/Collections.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Primitives.h"
#include "engine/particles/ParticleSystem.h"

namespace Engine {
namespace {

void AddShape(MeshData& batch, const MeshData& shape, Vector3 position, Quaternion rotation, float size,
              Color32 color) {
    const auto first = static_cast<uint32_t>(batch.Vertices.size());
    const Matrix4x4 turn = Matrix4x4::Rotate(rotation);
    for (std::size_t index = 0; index < shape.Vertices.size(); ++index) {
        batch.Vertices.push_back(position + turn.MultiplyVector(shape.Vertices[index]) * size);
        batch.Normals.push_back(
            turn.MultiplyVector(index < shape.Normals.size() ? shape.Normals[index] : Vector3::Back));
        batch.Uvs[0].push_back(index < shape.Uvs[0].size() ? shape.Uvs[0][index] : Vector4::Zero);
        batch.Colors.push_back(color);
    }
    // The shape counts its vertices from 0: with 4 already in the batch, its index 2 becomes 6.
    for (const uint32_t index : shape.Indices) batch.Indices.push_back(first + index);
}

} // namespace

void ParticleRenderer::Construct() {
    Renderer::Construct();
    CastShadows = false;
    SetSharedMaterial(Make<Material>("Particles/Unlit"));
    _batch = Make<Mesh>();
}

void ParticleRenderer::CopyFrom(const Component& original, const CopyMap& map) {
    Renderer::CopyFrom(original, map);
    Meshes = static_cast<const ParticleRenderer&>(original).Meshes;
}

const Matrix4x4& ParticleRenderer::SimulationToWorld(const ParticleSystem& system) const {
    return system.SimulateInWorld ? Matrix4x4::Identity : GetTransform()->LocalToWorldMatrix();
}

/// Uneven scales stretch the cloud, not the particles.
float ParticleRenderer::WorldScale() const { return Vector3::Abs(GetTransform()->LossyScale()).MaxComponent(); }

float ParticleRenderer::Reach() const {
    float reach = Meshes.empty() ? 1 : 0;
    // The distance to the centre of the bounds plus half their diagonal holds for every rotation
    // about the origin. A centre at (0, 1, 0) with extents of 0.5 each gives 1 + 0.87 = 1.87.
    for (const Ref<Mesh>& mesh : Meshes)
        reach = Math::Max(reach, mesh->LocalBounds().Center.Magnitude() + mesh->LocalBounds().Extents.Magnitude());
    return reach;
}

/// Only the bounds are brought up to date here: the geometry is not needed unless a camera sees them.
Mesh* ParticleRenderer::CurrentMesh() {
    const auto* system = GetComponent<ParticleSystem>();
    if (!system || system->Particles().empty()) return nullptr;

    const float reach = Reach();
    // Starts at a particle, since a box started at the origin would always include the origin.
    Bounds cloud(system->Particles().front().Position, Vector3::Zero);
    float largest = 0;
    for (const Particle& particle : system->Particles()) {
        cloud.Encapsulate(particle.Position);
        largest = Math::Max(largest, system->SizeOf(particle));
    }
    // Transformed before it is expanded, because the margin below already contains the world
    // scale.
    cloud = cloud.Transformed(SimulationToWorld(*system));
    cloud.Expand(2 * reach * largest * WorldScale());
    _batch->SetLocalBounds(cloud);
    return _batch;
}

std::vector<Bounds> ParticleRenderer::ParticleBounds() const {
    const auto* system = GetComponent<ParticleSystem>();
    if (!system) return {};
    const Matrix4x4& toWorld = SimulationToWorld(*system);
    // Doubled to reach out to both sides: a reach of 1, a scale of 2 and a size of 0.5 give a box
    // 2 wide.
    const float reach = 2 * Reach() * WorldScale();
    return Map(system->Particles(), [&](const Particle& particle) {
        return Bounds(toWorld.MultiplyPoint3x4(particle.Position), Vector3::One * (reach * system->SizeOf(particle)));
    });
}

Mesh* ParticleRenderer::MeshFor(const Camera& camera) {
    const auto* system = GetComponent<ParticleSystem>();
    if (!system || system->Particles().empty()) return nullptr;

    const bool facesCamera = Meshes.empty();
    // Squares take over the camera's rotation, which is why the batch is built anew for each
    // camera. Meshes turn with the space they are simulated in.
    const Quaternion frame = facesCamera ? camera.GetTransform()->Rotation() : SimulationToWorld(*system).Rotation();
    const Matrix4x4& toWorld = SimulationToWorld(*system);
    const float scale = WorldScale();
    MeshData& batch = _batch->Edit();
    batch.Clear();
    for (const Particle& particle : system->Particles()) {
        // The variant is drawn at birth, so a particle keeps its mesh while the list stays the
        // same: variant 7 of 3 meshes is always mesh 1.
        const Ref<Mesh>& shape =
            facesCamera ? Primitives::SharedMesh(PrimitiveType::Quad) : Meshes[particle.Variant % Meshes.size()];
        const Vector3 angles = facesCamera ? Vector3::Forward * particle.Rotation.z : particle.Rotation;
        AddShape(batch, shape->Data(), toWorld.MultiplyPoint3x4(particle.Position), frame * Quaternion::Euler(angles),
                 system->SizeOf(particle) * scale, Color32(system->ColorOf(particle)));
    }
    return _batch;
}

} // namespace Engine
