#pragma once

#include "engine/graphics/GraphicsAsset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

#include <array>
#include <vector>

namespace Engine {

enum class MeshTopology { Triangles, Lines };

/// A run of a mesh's indices that is drawn with one material.
struct SubMesh {
    int IndexStart = 0;
    int IndexCount = 0;
    MeshTopology Topology = MeshTopology::Triangles;
};

/// The bones that move a vertex, with weights that sum to 1.
struct BoneWeight {
    std::array<int, 4> Bones{};
    std::array<float, 4> Weights{};
};

/// The content of a mesh. A vertex list is either empty or as long as `Vertices`; front faces run clockwise.
struct MeshData {
    static constexpr int UV_SETS = 4;

    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Vector4> Tangents;
    /// sRGB.
    std::vector<Color32> Colors;
    std::array<std::vector<Vector4>, UV_SETS> Uvs;
    std::vector<uint32_t> Indices;
    /// Without any, all indices are one list of triangles.
    std::vector<SubMesh> SubMeshes;
    std::vector<BoneWeight> BoneWeights;
    /// For each bone, from the mesh's space to the bone's.
    std::vector<Matrix4x4> BindPoses;

    /// Empties every list, keeping its memory.
    void Clear();
    void SetUvs(int set, std::span<const Vector2> uvs);
    /// Adds the two triangles of four vertices that run clockwise, starting at `first`.
    void AddQuad(uint32_t first);
};

class Mesh;

/// One source of `Mesh::Combine`.
struct CombineInstance {
    const Mesh* Source = nullptr;
    Matrix4x4 Transform;
    /// -1 for all of them.
    int SubMeshIndex = -1;
};

/// Geometry that stays readable, can change every frame, and goes to GL only when it is drawn.
class Mesh : public GraphicsAsset {
public:
    explicit Mesh(MeshData data = {}) : _data(std::move(data)) {}

    const MeshData& Data() const { return _data; }
    /// For changing the mesh. Call it again for each change: the bounds and the GL copy are renewed when next needed.
    MeshData& Edit();

    const std::vector<Vector3>& Vertices() const { return _data.Vertices; }
    int VertexCount() const { return static_cast<int>(_data.Vertices.size()); }
    /// Of all sub-meshes; a third of it counts the triangles of a triangle mesh.
    int IndexCount() const { return static_cast<int>(_data.Indices.size()); }
    int SubMeshCount() const { return std::max(static_cast<int>(_data.SubMeshes.size()), 1); }
    SubMesh GetSubMesh(int index) const;
    std::span<const uint32_t> GetIndices(int subMesh) const;
    /// The box around the vertices, unless one was set since the last edit.
    const Bounds& LocalBounds() const;
    void SetLocalBounds(const Bounds& bounds);
    /// Differs after every change, and between any two meshes.
    uint64_t Version() const { return _version; }
    size_t MemorySize() const;

    /// Averages the normals of the triangles that share each vertex, weighted by area.
    void RecalculateNormals();
    /// From the normals and the first UV set.
    void RecalculateTangents();
    /// Replaces the content by the transformed sources, as one sub-mesh or as one for each source.
    void Combine(std::span<const CombineInstance> sources, bool mergeSubMeshes = true);

    /// For the engine: binds the vertex array, brought up to date. Throws when the data or the range is unsound.
    void Bind(const SubMesh& range);

protected:
    void OnDestroy() override;

private:
    static uint64_t NextVersion();
    void RequireRange(const SubMesh& range) const;
    void Validate() const;
    void Upload();

    MeshData _data;
    mutable std::optional<Bounds> _bounds;
    uint64_t _version = NextVersion();
    bool _isUploaded = false;
    GpuResource _vertexArray{GpuResource::Kind::VertexArray};
    GpuResource _vertexBuffer{GpuResource::Kind::Buffer};
    GpuResource _indexBuffer{GpuResource::Kind::Buffer};
};

} // namespace Engine
