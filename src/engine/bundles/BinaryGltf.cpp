/*
 * Converts a tree of `BundleNode`s to and from the bytes of a .glb file, with tinygltf for the
 * container and the JSON. `Decode` checks the container, parses it, lets `TreeReader` number the
 * nodes and copy out their meshes, and mirrors the result in X; `Encode` mirrors first, then has
 * `TreeWriter` lay out nodes and number data for tinygltf to write. In memory a bone is a node's
 * position in pre-order, which is why the reader numbers the tree before it reads a skin. A failed
 * check ends in a `BundleException`.
 */
#include "engine/bundles/BinaryGltf.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Engine::BinaryGltf {
namespace {

// Limits both the brackets of the JSON and the nodes of the tree, since each is walked by
// recursion.
constexpr int MAXIMUM_DEPTH = 128;
/// Nodes may share a mesh, so a small file could otherwise unfold without bound.
constexpr std::size_t MAXIMUM_DECODED_SIZE = std::size_t{256} << 20;

/// How the items of an accessor are stored.
struct Layout {
    int Type;
    int Component;
};

constexpr Layout FLOAT2{TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT};
constexpr Layout FLOAT3{TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT};
constexpr Layout FLOAT4{TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT};
constexpr Layout MATRIX{TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT};
constexpr Layout SHORT4{TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};
constexpr Layout INDEX16{TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};
constexpr Layout INDEX32{TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT};

using BoneIndices = std::array<std::uint16_t, 4>;

void Expect(bool condition, std::string_view problem) {
    if (!condition) throw BundleException(fmt::format("A model in the bundle is damaged: {}.", problem));
}

// An index of -1, with which tinygltf marks an absent reference, fails here like one past the end.
template <class T>
const T& ItemOf(const std::vector<T>& items, int index) {
    Expect(index >= 0 && std::size_t(index) < items.size(), "it refers to something that it does not hold");
    return items[index];
}

/// glTF has the origin of a texture at the top.
std::vector<Vector2> FlippedInV(std::vector<Vector2> uvs) {
    // Its own inverse, so reading and writing share it: 0.25 becomes 0.75, and 0.75 becomes 0.25.
    for (Vector2& uv : uvs) uv.y = 1 - uv.y;
    return uvs;
}

/// The JSON parser recurses, and the loader trusts the lengths of the chunks.
void CheckContainer(ByteView file) {
    const auto wordAt = [file](std::size_t offset) {
        Expect(offset + 4 <= file.size(), "it is cut short");
        std::uint32_t word = 0;
        std::memcpy(&word, &file[offset], sizeof word);
        return std::size_t{word};
    };
    // A .glb begins with a header of 12 bytes, whose last word is the length of the file, followed
    // by the JSON chunk's length and type of 4 bytes each.
    constexpr std::size_t JSON_START = 20;
    const std::size_t jsonEnd = JSON_START + wordAt(12);
    Expect(wordAt(8) == file.size() && jsonEnd <= file.size(), "it is cut short");
    // The file ends with the JSON or with exactly one more chunk: JSON of 100 bytes ends at 120,
    // and a data chunk of 40 bytes then needs a file of 120 + 8 + 40 = 168.
    Expect(jsonEnd == file.size() || jsonEnd + 8 + wordAt(jsonEnd) == file.size(), "its data is cut short");

    int depth = 0;
    bool isInString = false;
    for (std::size_t i = JSON_START; i < jsonEnd; ++i) {
        const char character = char(file[i]);
        // Brackets in strings do not nest, so they are skipped; a backslash takes the next
        // character with it, so that an escaped quote does not end the string.
        if (character == '"') isInString = !isInString;
        if (isInString && character == '\\') ++i;
        if (isInString) continue;
        depth += (character == '[' || character == '{') - (character == ']' || character == '}');
        Expect(depth <= MAXIMUM_DEPTH, "it nests too deeply");
    }
}

tinygltf::Model Parse(ByteView file) {
    CheckContainer(file);
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({});
    loader.SetImageLoader(nullptr, nullptr);
    tinygltf::Model model;
    std::string error;
    std::string warning;
    try {
        if (loader.LoadBinaryFromMemory(&model, &error, &warning, file.data(), unsigned(file.size()))) return model;
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    throw BundleException("A model in the bundle cannot be read: " + error);
}

/// Takes a tree out of a parsed file, trusting nothing in it.
class TreeReader {
public:
    explicit TreeReader(const tinygltf::Model& model) : _model(model), _preOrder(model.nodes.size(), -1) {}

    BundleNode Read() {
        // Only the first root of the first scene is read. The numbering has to be complete before
        // the reading, as a skin may name joints that come later in the tree.
        const int root = ItemOf(ItemOf(_model.scenes, 0).nodes, 0);
        Number(root, 0);
        return ReadNode(root);
    }

private:
    void Number(int index, int depth) {
        // A second visit means a node with two parents or a cycle; refusing it also ends the
        // recursion.
        Expect(ItemOf(_preOrder, index) < 0, "its nodes are not a tree");
        Expect(depth <= MAXIMUM_DEPTH, "it nests too deeply");
        // Root 2 with the children 0 and 1 gives `_preOrder` the values 1, 2, 0.
        _preOrder[index] = _nodeCount++;
        for (const int child : _model.nodes[index].children) Number(child, depth + 1);
    }

    BundleNode ReadNode(int index) {
        // Not checked again, because `Number` has already validated every index that is reached
        // from the root.
        const tinygltf::Node& source = _model.nodes[index];
        const auto finite = [](double value) {
            // The comparison is false for NaN, so this refuses it along with values too large for
            // a float.
            Expect(std::abs(value) <= Math::MAX_FLOAT, "a pose is out of range");
            return float(value);
        };
        BundleNode node{.Name = source.name};
        // tinygltf leaves an absent vector empty, and the node then keeps its default. A scale or
        // a matrix is not read.
        if (const auto& t = source.translation; t.size() == 3)
            node.Position = {finite(t[0]), finite(t[1]), finite(t[2])};
        if (const auto& r = source.rotation; r.size() == 4) {
            node.Rotation = {finite(r[0]), finite(r[1]), finite(r[2]), finite(r[3])};
        }
        if (source.mesh >= 0) {
            const tinygltf::Primitive& primitive = ItemOf(ItemOf(_model.meshes, source.mesh).primitives, 0);
            node.Mesh = ReadMesh(primitive);
            if (source.skin >= 0) ReadSkin(primitive, ItemOf(_model.skins, source.skin), *node.Mesh);
        }
        for (const int child : source.children) node.Children.push_back(ReadNode(child));
        return node;
    }

    BundleMesh ReadMesh(const tinygltf::Primitive& primitive) {
        Expect(primitive.mode == TINYGLTF_MODE_TRIANGLES, "a mesh is not made of triangles");
        BundleMesh mesh;
        mesh.Vertices = ReadAttribute<Vector3>(primitive, "POSITION", FLOAT3);
        mesh.Normals = ReadAttribute<Vector3>(primitive, "NORMAL", FLOAT3);
        mesh.Uvs = FlippedInV(ReadAttribute<Vector2>(primitive, "TEXCOORD_0", FLOAT2));
        // Indices of 16 bits are widened; any type other than these and unsigned 32 bits is
        // refused by `ReadAccessor`.
        if (ItemOf(_model.accessors, primitive.indices).componentType == INDEX16.Component) {
            const auto narrow = ReadAccessor<std::uint16_t>(primitive.indices, INDEX16);
            mesh.Indices.assign(narrow.begin(), narrow.end());
        } else {
            mesh.Indices = ReadAccessor<std::uint32_t>(primitive.indices, INDEX32);
        }

        const std::size_t count = mesh.Vertices.size();
        Expect(std::ranges::all_of(mesh.Vertices, &Vector3::IsFinite), "a vertex is not a number");
        Expect(mesh.Normals.empty() || mesh.Normals.size() == count, "normals are missing");
        Expect(mesh.Uvs.empty() || mesh.Uvs.size() == count, "texture coordinates are missing");
        // Has to precede the next check, as the maximum of an empty list is undefined.
        Expect(!mesh.Indices.empty() && mesh.Indices.size() % 3 == 0, "a triangle is incomplete");
        // Also catches a mesh without positions: its count is 0, and no index is below that.
        Expect(std::ranges::max(mesh.Indices) < count, "a triangle lacks a vertex");
        return mesh;
    }

    void ReadSkin(const tinygltf::Primitive& primitive, const tinygltf::Skin& skin, BundleMesh& mesh) {
        for (const int joint : skin.joints) {
            // Goes from the file's numbering to pre-order; -1 marks a node that exists but does
            // not hang under the root.
            mesh.Bones.push_back(ItemOf(_preOrder, joint));
            Expect(mesh.Bones.back() >= 0, "a bone is outside the tree");
        }
        mesh.BindPoses = ReadAccessor<Matrix4x4>(skin.inverseBindMatrices, MATRIX);
        Expect(mesh.BindPoses.size() == mesh.Bones.size(), "bind poses are missing");

        const auto bones = ReadAttribute<BoneIndices>(primitive, "JOINTS_0", SHORT4);
        const auto weights = ReadAttribute<Vector4>(primitive, "WEIGHTS_0", FLOAT4);
        Expect(bones.size() == mesh.Vertices.size() && weights.size() == bones.size(), "skin weights are missing");
        for (std::size_t i = 0; i < bones.size(); ++i) {
            Expect(std::ranges::max(bones[i]) < mesh.Bones.size(), "a vertex lacks a bone");
            mesh.SkinWeights.push_back({bones[i], weights[i]});
        }
    }

    template <class T>
    std::vector<T> ReadAttribute(const tinygltf::Primitive& primitive, const std::string& name, Layout layout) {
        // The empty list lets the caller decide whether the attribute may be missing: normals may,
        // skin weights may not.
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? std::vector<T>() : ReadAccessor<T>(found->second, layout);
    }

    template <class T>
    std::vector<T> ReadAccessor(int index, Layout layout) {
        const tinygltf::Accessor& accessor = ItemOf(_model.accessors, index);
        const tinygltf::BufferView& view = ItemOf(_model.bufferViews, accessor.bufferView);
        const Bytes& buffer = ItemOf(_model.buffers, view.buffer).data;
        const bool isPacked = view.byteStride == 0 || view.byteStride == sizeof(T);
        Expect(accessor.type == layout.Type && accessor.componentType == layout.Component && isPacked,
               "it stores numbers in an unsupported way");
        // The offsets and lengths come from the file, so they are compared by subtraction, which
        // the check before it keeps from wrapping; a sum could overflow. A view of 60 bytes read
        // from offset 12 has room for (60 - 12) / 12 = 4 items of 12 bytes.
        Expect(view.byteOffset <= buffer.size() && view.byteLength <= buffer.size() - view.byteOffset &&
                   accessor.byteOffset <= view.byteLength && accessor.count > 0 &&
                   accessor.count <= (view.byteLength - accessor.byteOffset) / sizeof(T),
               "a range lies outside its data");

        const std::size_t size = accessor.count * sizeof(T);
        _decodedSize += size;
        Expect(_decodedSize <= MAXIMUM_DECODED_SIZE, "it is too large");
        std::vector<T> items(accessor.count);
        std::memcpy(items.data(), buffer.data() + view.byteOffset + accessor.byteOffset, size);
        return items;
    }

    const tinygltf::Model& _model;
    /// By node of the file; -1 until it is reached.
    std::vector<int> _preOrder;
    int _nodeCount = 0;
    std::size_t _decodedSize = 0;
};

/// Lays a tree out as a glTF model, its nodes in pre-order.
class TreeWriter {
public:
    tinygltf::Model Write(const BundleNode& tree) {
        _model.asset.version = "2.0";
        _model.defaultScene = 0;
        _model.scenes.emplace_back().nodes = {0};
        WriteNode(tree);
        if (!_data.empty()) _model.buffers.emplace_back().data = std::move(_data);
        return std::move(_model);
    }

private:
    int WriteNode(const BundleNode& source) {
        // The slot is taken before the children take theirs, which makes the index the pre-order
        // number and the root node 0.
        const int index = int(_model.nodes.size());
        _model.nodes.emplace_back();
        // Filled apart from the list, which grows during the recursion and would invalidate a
        // reference into it.
        tinygltf::Node node;
        node.name = source.Name;
        node.translation = {source.Position.x, source.Position.y, source.Position.z};
        if (const Quaternion& r = source.Rotation; !r.Equals(Quaternion::Identity))
            node.rotation = {r.x, r.y, r.z, r.w};
        if (source.Mesh) WriteMesh(*source.Mesh, node);
        for (const BundleNode& child : source.Children) node.children.push_back(WriteNode(child));
        _model.nodes[index] = std::move(node);
        return index;
    }

    void WriteMesh(const BundleMesh& mesh, tinygltf::Node& node) {
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] = WritePositions(mesh.Vertices);
        if (!mesh.Normals.empty()) primitive.attributes["NORMAL"] = WriteAccessor(mesh.Normals, FLOAT3);
        if (!mesh.Uvs.empty()) primitive.attributes["TEXCOORD_0"] = WriteAccessor(FlippedInV(mesh.Uvs), FLOAT2);
        primitive.indices = WriteAccessor(mesh.Indices, INDEX32);
        // Comes before the primitive is moved into the model, because `WriteSkin` adds attributes
        // to it.
        if (!mesh.Bones.empty()) node.skin = WriteSkin(mesh, primitive);
        node.mesh = int(_model.meshes.size());
        _model.meshes.emplace_back().primitives = {std::move(primitive)};
    }

    int WriteSkin(const BundleMesh& mesh, tinygltf::Primitive& primitive) {
        std::vector<BoneIndices> bones;
        std::vector<Vector4> weights;
        for (const BundleSkinWeight& weight : mesh.SkinWeights) {
            bones.push_back(weight.Bones);
            weights.push_back(weight.Weights);
        }
        primitive.attributes["JOINTS_0"] = WriteAccessor(bones, SHORT4);
        primitive.attributes["WEIGHTS_0"] = WriteAccessor(weights, FLOAT4);
        tinygltf::Skin& skin = _model.skins.emplace_back();
        // Needs no translation: `WriteNode` numbers the nodes in the same pre-order.
        skin.joints = mesh.Bones;
        skin.inverseBindMatrices = WriteAccessor(mesh.BindPoses, MATRIX);
        return int(_model.skins.size()) - 1;
    }

    int WritePositions(const std::vector<Vector3>& positions) {
        // glTF requires bounds for positions. The points (0, 2, 0) and (1, -1, 3) give the low (0,
        // -1, 0) and the high (1, 2, 3).
        Vector3 low = Vector3::PositiveInfinity;
        Vector3 high = Vector3::NegativeInfinity;
        for (const Vector3& position : positions) {
            low = Vector3::Min(low, position);
            high = Vector3::Max(high, position);
        }
        const int index = WriteAccessor(positions, FLOAT3);
        _model.accessors.back().minValues = {low.x, low.y, low.z};
        _model.accessors.back().maxValues = {high.x, high.y, high.z};
        return index;
    }

    template <class T>
    int WriteAccessor(const std::vector<T>& items, Layout layout) {
        tinygltf::BufferView& view = _model.bufferViews.emplace_back();
        view.buffer = 0;
        // Each list gets a view of its own, appended to one shared buffer. The items written here
        // are multiples of 4 bytes long, so the next view starts aligned without padding.
        view.byteOffset = _data.size();
        view.byteLength = items.size() * sizeof(T);
        const auto* first = reinterpret_cast<const std::uint8_t*>(items.data());
        _data.insert(_data.end(), first, first + view.byteLength);

        tinygltf::Accessor& accessor = _model.accessors.emplace_back();
        accessor.bufferView = int(_model.bufferViews.size()) - 1;
        accessor.type = layout.Type;
        accessor.componentType = layout.Component;
        accessor.count = items.size();
        return int(_model.accessors.size()) - 1;
    }

    tinygltf::Model _model;
    Bytes _data;
};

} // namespace

BundleNode Decode(ByteView file) {
    const tinygltf::Model model = Parse(file);
    BundleNode tree = TreeReader(model).Read();
    MirrorInX(tree);
    return tree;
}

Bytes Encode(BundleNode tree) {
    // The tree is taken by value so that the mirroring does not reach the caller's copy.
    MirrorInX(tree);
    tinygltf::Model model = TreeWriter().Write(tree);
    std::ostringstream stream;
    if (!tinygltf::TinyGLTF().WriteGltfSceneToStream(&model, stream, false, true)) {
        throw BundleException(fmt::format("Cannot write the model '{}'.", tree.Name));
    }
    return ToBytes(stream.view());
}

} // namespace Engine::BinaryGltf
