#pragma once

#include "engine/core/Exception.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/math/Matrix4x4.h"
#include "engine/text/Bytes.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// The bytes are not a bundle, or something inside it is damaged.
struct BundleException : FormatException {
    using FormatException::FormatException;
};

/// How strongly up to four bones of a mesh pull one vertex.
struct BundleSkinWeight {
    std::array<std::uint16_t, 4> Bones{};
    Vector4 Weights;
};

/// Triangles whose front is where (b - a) x (c - a) points. Every other list is empty or has one entry a vertex.
struct BundleMesh {
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Vector2> Uvs;
    std::vector<BundleSkinWeight> SkinWeights;
    std::vector<std::uint32_t> Indices;
    /// For a skinned mesh: the position of each bone in the pre-order of the whole object, its root being 0.
    std::vector<int> Bones;
    /// One a bone, from the space of the mesh to that of the bone.
    std::vector<Matrix4x4> BindPoses;
};

/// One object of a tree, in the scene's frame of reference.
struct BundleNode {
    std::string Name;
    Vector3 Position;
    Quaternion Rotation;
    std::optional<BundleMesh> Mesh;
    std::vector<BundleNode> Children;
};

struct BundleTexture {
    std::string Name;
    Bitmap Picture;
    /// The pixels are directions and not sRGB colours.
    bool IsNormalMap = false;
};

struct BundleText {
    std::string Name;
    std::string Text;
};

/// What a bundle holds, as plain data that any thread may read or write. Things of different kinds may share a name.
///
/// The file is a zip archive of `objects/NAME.glb`, `textures/NAME.png`, `normal-maps/NAME.png` and `texts/NAME`.
struct BundleContents {
    std::vector<BundleNode> Objects;
    std::vector<BundleTexture> Textures;
    std::vector<BundleText> Texts;

    /// Throws `BundleException` for anything that is not a whole and sound bundle.
    static BundleContents Decode(ByteView file);
    /// The same contents always give the same bytes.
    Bytes Encode() const;
};

/// Turns a tree from a right-handed frame into the scene's, or back.
void MirrorInX(BundleNode& tree);

} // namespace Engine
