/*
 * Keeps a mesh's lists in memory and sends them to GL when the mesh is bound after a change.
 * Changes to the data go through Edit, which drops the cached bounds, takes a new version and
 * marks the buffers as stale. Streams describes the vertex lists once for validation, memory size
 * and upload, so the three agree on order and layout. Normals, tangents and combined meshes are
 * computed on the data in memory and reach GL with the next Bind.
 */
#include "engine/graphics/Mesh.h"

#include "engine/core/Collections.h"

#include <epoxy/gl.h>

namespace Engine {
namespace {

/// One vertex list as GL takes it.
struct Stream {
    // A view into the mesh's own list, good only until that list changes.
    std::span<const std::byte> Bytes;
    size_t Count;
    int Components;
    GLenum Type;
};

template <class T>
Stream StreamOf(const std::vector<T>& values, int components, GLenum type = GL_FLOAT) {
    return {std::as_bytes(std::span(values)), values.size(), components, type};
}

/// In the order of the shaders' attribute locations.
std::array<Stream, 8> Streams(const MeshData& data) {
    return {StreamOf(data.Vertices, 3), StreamOf(data.Normals, 3),
            StreamOf(data.Tangents, 4), StreamOf(data.Colors, 4, GL_UNSIGNED_BYTE),
            StreamOf(data.Uvs[0], 4),   StreamOf(data.Uvs[1], 4),
            StreamOf(data.Uvs[2], 4),   StreamOf(data.Uvs[3], 4)};
}

void ForEachTriangle(const Mesh& mesh, auto visit) {
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        if (mesh.GetSubMesh(subMesh).Topology != MeshTopology::Triangles) continue;
        const auto indices = mesh.GetIndices(subMesh);
        // Leftover indices at the end are ignored: seven make two triangles.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) visit(indices[i], indices[i + 1], indices[i + 2]);
    }
}

/// Appends a source's list, padding on either side where only some sources have one.
template <class T>
void AppendStream(std::vector<T>& combined, const std::vector<T>& source, size_t start, size_t count, T padding,
                  auto convert) {
    // Suppose four vertices without normals are followed by three with them. The first call
    // returns here; the second pads the list to four and then appends three. A later source
    // without normals is padded by the last resize.
    if (source.empty() && combined.empty()) return;
    combined.resize(start, padding);
    for (const T& value : source) combined.push_back(convert(value));
    combined.resize(start + count, padding);
}

void AppendVertices(MeshData& combined, const MeshData& source, const Matrix4x4& matrix) {
    // Taken before the vertices are appended, since the other lists are padded up to this point.
    const size_t start = combined.Vertices.size();
    const size_t count = source.Vertices.size();
    // The inverse transpose keeps normals perpendicular to a surface that is scaled unevenly.
    // Doubling x turns the direction (1, 1, 0) into (0.5, 1, 0) before normalising.
    const Matrix4x4 normalMatrix = matrix.Inverse().Transposed();
    // A mirroring matrix has a negative determinant and flips the side on which the bitangent
    // lies, so the tangent's w changes sign with it.
    const float handedness = Math::Sign(matrix.Determinant());
    for (const Vector3 vertex : source.Vertices) combined.Vertices.push_back(matrix.MultiplyPoint3x4(vertex));
    AppendStream(combined.Normals, source.Normals, start, count, {},
                 [&](Vector3 normal) { return normalMatrix.MultiplyVector(normal).Normalized(); });
    AppendStream(combined.Tangents, source.Tangents, start, count, {}, [&](Vector4 tangent) {
        return Vector4(matrix.MultiplyVector(tangent.XYZ()).Normalized(), tangent.w * handedness);
    });
    // Vertices without colours become white, which leaves a tint unchanged when multiplied.
    AppendStream(combined.Colors, source.Colors, start, count, {255, 255, 255}, std::identity());
    for (int set = 0; set < MeshData::UV_SETS; ++set)
        AppendStream(combined.Uvs[set], source.Uvs[set], start, count, {}, std::identity());
}

} // namespace

void MeshData::Clear() {
    // Clearing a vector keeps its memory, so a mesh rebuilt often need not allocate again.
    Vertices.clear();
    Normals.clear();
    Tangents.clear();
    Colors.clear();
    for (auto& set : Uvs) set.clear();
    Indices.clear();
    SubMeshes.clear();
    BoneWeights.clear();
    BindPoses.clear();
}

void MeshData::SetUvs(int set, std::span<const Vector2> uvs) {
    // A set outside the array throws. The two components that are not given become zero.
    Uvs.at(set) = Map(uvs, [](Vector2 uv) { return Vector4(uv.x, uv.y, 0, 0); });
}

void MeshData::AddQuad(uint32_t first) {
    // The corners must follow one another around the quad. With first = 4 the triangles are 4, 5,
    // 6 and 4, 6, 7, sharing the diagonal from 4 to 6.
    Indices.insert(Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

uint64_t Mesh::NextVersion() {
    // One counter serves all meshes, so no two of them share a version.
    static std::atomic<uint64_t> last = 0;
    return ++last;
}

// Call this for each round of changes. Writing through a reference kept from before a Bind or
// LocalBounds would leave the old buffers or bounds in use.
MeshData& Mesh::Edit() {
    _bounds.reset();
    _version = NextVersion();
    _isUploaded = false;
    return _data;
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (index < 0 || index >= SubMeshCount())
        throw ArgumentOutOfRangeException(fmt::format("Mesh {} has no sub-mesh {}", Name, index));
    // Without a list of sub-meshes, the whole index list counts as one.
    return _data.SubMeshes.empty() ? SubMesh{0, Count(_data.Indices)} : _data.SubMeshes[index];
}

std::span<const uint32_t> Mesh::GetIndices(int subMesh) const {
    const SubMesh range = GetSubMesh(subMesh);
    RequireRange(range);
    return std::span(_data.Indices).subspan(range.IndexStart, range.IndexCount);
}

void Mesh::RequireRange(const SubMesh& range) const {
    // Subtracting avoids the overflow that adding start and count could cause. With 12 indices, a
    // range from 9 may hold 3; a start beyond the end makes the difference negative, which also
    // throws.
    if (range.IndexStart < 0 || range.IndexCount < 0 || range.IndexCount > Count(_data.Indices) - range.IndexStart)
        throw ArgumentOutOfRangeException(fmt::format("A range lies outside the indices of mesh {}", Name));
}

const Bounds& Mesh::LocalBounds() const {
    // Worked out on first request and kept until Edit drops it.
    if (!_bounds) _bounds = Bounds::FromPoints(_data.Vertices);
    return *_bounds;
}

void Mesh::SetLocalBounds(const Bounds& bounds) {
    // Lasts until the next Edit, after which the bounds come from the vertices again. The buffers
    // hold no bounds, so nothing is uploaded anew.
    _bounds = bounds;
    _version = NextVersion();
}

size_t Mesh::MemorySize() const {
    size_t bytes = _data.Indices.size() * sizeof(uint32_t);
    for (const Stream& stream : Streams(_data)) bytes += stream.Bytes.size();
    return bytes;
}

void Mesh::RecalculateNormals() {
    // Resizing the normals before Validate keeps an old list of the wrong length from failing it.
    // Validate must in turn precede the loop, which uses the indices unchecked.
    Edit().Normals.assign(_data.Vertices.size(), {});
    Validate();
    const auto& points = _data.Vertices;
    ForEachTriangle(*this, [&](uint32_t a, uint32_t b, uint32_t c) {
        // The cross product is as long as twice the triangle's area, so larger triangles weigh
        // more in the sum at a shared vertex.
        const Vector3 normal = Vector3::Cross(points[b] - points[a], points[c] - points[a]);
        for (const uint32_t vertex : {a, b, c}) _data.Normals[vertex] += normal;
    });
    // Normalized() would take the sum over tiny triangles for zero.
    for (Vector3& normal : _data.Normals)
        if (const float length = normal.Magnitude(); length > 0) normal /= length;
}

void Mesh::RecalculateTangents() {
    // Tangents need both lists; without them the mesh stays untouched, version included.
    if (_data.Normals.empty() || _data.Uvs[0].empty()) return;
    // Emptied first so that stale tangents cannot fail Validate; the last loop adds one for each
    // vertex.
    Edit().Tangents.clear();
    Validate();
    const auto& points = _data.Vertices;
    const auto& uvs = _data.Uvs[0];
    std::vector<Vector3> alongU(points.size());
    std::vector<Vector3> alongV(points.size());
    ForEachTriangle(*this, [&](uint32_t a, uint32_t b, uint32_t c) {
        const Vector2 uvB = (uvs[b] - uvs[a]).XY();
        const Vector2 uvC = (uvs[c] - uvs[a]).XY();
        // Twice the triangle's signed area in texture space. At zero the texture has no direction
        // across the triangle, and the divisions below would fail.
        const float area = uvB.x * uvC.y - uvC.x * uvB.y;
        if (area == 0) return;
        for (const uint32_t vertex : {a, b, c}) {
            // Solves the two edges for the directions in which u and v grow. With uvB = (1, 0) and
            // uvC = (0, 1) the area is 1, alongU gains the edge from a to b, and alongV the edge
            // from a to c.
            alongU[vertex] += ((points[b] - points[a]) * uvC.y - (points[c] - points[a]) * uvB.y) / area;
            alongV[vertex] += ((points[c] - points[a]) * uvB.x - (points[b] - points[a]) * uvC.x) / area;
        }
    });
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3 normal = _data.Normals[i];
        // Removes the part along the normal, so that the tangent lies in the surface.
        const Vector3 tangent = (alongU[i] - normal * Vector3::Dot(normal, alongU[i])).Normalized();
        // The w tells whether the cross product of normal and tangent points the way v grows; it
        // is negative where the texture is mirrored.
        _data.Tangents.emplace_back(tangent, Math::Sign(Vector3::Dot(Vector3::Cross(normal, tangent), alongV[i])));
    }
}

void Mesh::Combine(std::span<const CombineInstance> sources, bool mergeSubMeshes) {
    // Built apart from this mesh, so that the mesh may be one of its own sources and stays
    // unchanged if a source throws.
    MeshData combined;
    for (const CombineInstance& instance : sources) {
        const Mesh& source = Require(instance.Source);
        const auto firstVertex = static_cast<uint32_t>(combined.Vertices.size());
        // Marks where this source's indices begin, for the sub-mesh and for the reversal below.
        // Reversing 0, 1, 2, 3, 4, 5 gives 5, 4, 3, 2, 1, 0: the triangles stay grouped, but each
        // winds the other way.
        const int firstIndex = Count(combined.Indices);
        AppendVertices(combined, source._data, instance.Transform);
        for (int subMesh = 0; subMesh < source.SubMeshCount(); ++subMesh) {
            // A negative index takes every sub-mesh. The source's vertices are all copied in
            // either case.
            if (instance.SubMeshIndex >= 0 && subMesh != instance.SubMeshIndex) continue;
            // After 24 earlier vertices, a source's index 5 becomes 29.
            for (const uint32_t index : source.GetIndices(subMesh)) combined.Indices.push_back(firstVertex + index);
        }
        // Mirroring turns triangles inside out.
        if (instance.Transform.Determinant() < 0)
            std::reverse(combined.Indices.begin() + firstIndex, combined.Indices.end());
        // Each source makes one sub-mesh, however many it had. When merging, the list stays empty,
        // which means a single one over everything.
        if (!mergeSubMeshes) combined.SubMeshes.push_back({firstIndex, Count(combined.Indices) - firstIndex});
    }
    // Replaces all the data; bone weights and bind poses are not carried over from the sources.
    Edit() = std::move(combined);
}

void Mesh::Validate() const {
    // An empty list means that the attribute is absent; any other needs one entry for each vertex.
    for (const Stream& stream : Streams(_data))
        if (stream.Count != 0 && stream.Count != _data.Vertices.size())
            throw InvalidOperationException(fmt::format("The vertex lists of mesh {} differ in length", Name));
    // The check for emptiness comes first because an empty list has no maximum.
    if (!_data.Indices.empty() && std::ranges::max(_data.Indices) >= _data.Vertices.size())
        throw InvalidOperationException(fmt::format("Mesh {} has an index without a vertex", Name));
}

void Mesh::Bind(const SubMesh& range) {
    RequireRange(range);
    const GLuint vertexArray = _vertexArray.Acquire();
    // Must be bound before Upload, as the vertex array records the index buffer and the attribute
    // layout set there.
    glBindVertexArray(vertexArray);
    if (!_isUploaded) Upload();
}

void Mesh::Upload() {
    Validate();
    const size_t indexBytes = _data.Indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer.Acquire());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), _data.Indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.Acquire());
    // Reserves room for all the vertex lists, which the loop then fills one after another. With
    // four vertices, the positions take bytes 0 to 47 and the normals start at 48.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(MemorySize() - indexBytes), nullptr, GL_STATIC_DRAW);

    GLintptr offset = 0;
    const auto streams = Streams(_data);
    for (GLuint location = 0; location < streams.size(); ++location) {
        const Stream& stream = streams[location];
        if (stream.Count == 0) {
            // The vertex array remembers attributes from an earlier upload, so one whose list is
            // now empty has to be turned off.
            glDisableVertexAttribArray(location);
            continue;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, std::ssize(stream.Bytes), stream.Bytes.data());
        // Colour bytes are normalised, so that 255 reaches the shader as 1; floats pass unchanged.
        // A stride of 0 means tightly packed.
        glVertexAttribPointer(location, stream.Components, stream.Type, stream.Type != GL_FLOAT, 0,
                              reinterpret_cast<void*>(offset));
        glEnableVertexAttribArray(location);
        offset += std::ssize(stream.Bytes);
    }
    // Set last, so that a mesh that fails validation is tried again at the next Bind.
    _isUploaded = true;
}

void Mesh::OnDestroy() {
    _vertexArray.Release();
    _vertexBuffer.Release();
    _indexBuffer.Release();
    // Lets go of the lists and also marks the released buffers as not uploaded.
    Edit() = {};
}

} // namespace Engine
