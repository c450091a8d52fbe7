#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"

#include <span>

namespace Engine {

class Camera;

/// What is drawn into. Without `Depth`, the colour texture's own depth buffer is used if it has one.
struct RenderTarget {
    RenderTexture* Color = nullptr;
    RenderTexture* Depth = nullptr;
    /// Receives the output at location 1 of the shaders that have one.
    RenderTexture* SecondColor = nullptr;
};

/// Drawing that happens at once, on the main thread. The first call creates the GL context.
namespace Graphics {

/// Also sets the viewport to the whole target, and turns the scissor off.
void SetRenderTarget(const RenderTarget& target);
RenderTarget ActiveTarget();
void SetViewport(RectInt area);
/// Limits draws and clears to an area of the target.
void SetScissor(std::optional<RectInt> area);
/// Both clear within the viewport: every bound colour target, or the depth to the farthest and the stencil to 0.
void ClearColor(Color color);
void ClearDepth();
inline void Clear(Color color) {
    ClearColor(color);
    ClearDepth();
}

void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection);
/// Publishes the camera's matrices, position, size and clip planes to the shaders.
void SetupCamera(const Camera& camera);
void SetDepthBias(float constant, float slope);

/// Draws some of a mesh's indices with one pass of a material. Values in the block win over the material's.
void DrawMeshRange(Mesh& mesh, const SubMesh& range, const Matrix4x4& objectToWorld, const Material& material,
                   int pass = 0, const MaterialPropertyBlock* block = nullptr);
inline void DrawMesh(Mesh& mesh, int subMesh, const Matrix4x4& objectToWorld, const Material& material, int pass = 0,
                     const MaterialPropertyBlock* block = nullptr) {
    DrawMeshRange(mesh, mesh.GetSubMesh(subMesh), objectToWorld, material, pass, block);
}

/// The instances of one draw: their poses, column-major 4 x 4 matrices in a GL buffer, and there too the values that
/// each carries of its own where their materials differ in them.
struct Instances {
    unsigned Buffer = 0;
    int First = 0;
    int Count = 0;
    /// Whether all of them turn the mesh inside out.
    bool AreMirrored = false;
    /// Where the first instance's values start in the buffer, in bytes: one vector for each of the shader's instanced
    /// properties (`Material::InstanceValues`). Without them, every instance draws with the material's own values.
    std::optional<size_t> Values;
};

/// Draws a range of a mesh once for each instance, with one pass of a material and in the order of the instances.
void DrawMeshInstances(Mesh& mesh, const SubMesh& range, const Instances& instances, const Material& material,
                       int pass = 0);
/// Writes instances that no batch keeps (neighbours in an order from the back) into a buffer of the device's: the
/// poses, then the values, if any, as `Instances::Values` takes them. They are good until the next call, which gives
/// the buffer new storage rather than wait for draws that read the old one.
Instances StreamInstances(std::span<const Matrix4x4> poses, std::span<const Vector4> values = {});
/// Whether drawing the same triangles once more with this pass of the material leaves every target as the first draw
/// left it: the pass blends nothing, and a stencil, if it has one, writes a fixed value. Values of a property block
/// are not looked at.
bool RedrawsAlike(const Material& material, int pass);
/// Whether a pose turns a mesh inside out, so that its front faces run the other way.
bool IsMirroring(const Matrix4x4& objectToWorld);

/// Covers the viewport with a quad, under identity view and projection matrices. `source`, if any, is its "_MainTex";
/// without a material it is copied.
void DrawFullScreen(Texture* source, const Material* material = nullptr, int pass = 0,
                    const MaterialPropertyBlock* block = nullptr);
/// The same over the whole of `destination`; the active target stays what it was.
void Blit(Texture* source, RenderTexture& destination, const Material* material = nullptr, int pass = 0);

/// Runs a kernel of a compute shader. Its images must be linear or float render textures.
void Dispatch(const Shader& shader, int kernel, const MaterialPropertyBlock& values, Vector2Int groups);

/// How many draws were issued so far.
int64_t DrawCount();
/// How many meshes those draws drew: one for a draw of its own, and one for each instance of a draw of instances.
int64_t DrawnMeshCount();
/// The most triangles that the draws had handed the driver and that it was not known to have drawn, since this was
/// last asked.
int64_t TakeMostTrianglesInFlight();

/// Puts the target, viewport, scissor and camera values back when it ends.
class StateScope {
public:
    StateScope();
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;
    ~StateScope();
};

} // namespace Graphics
} // namespace Engine
