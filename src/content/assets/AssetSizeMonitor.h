#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Type.h"
#include "engine/math/Vector.h"

namespace Engine {
class Material;
class Mesh;
class SceneObject;
class Texture;
enum class TextureFormat;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

class Asset;

struct TextureInfo {
    Vector2Int Size;
    TextureFormat Format;
    Type AssetType;
};

struct VertexAttributeInfo {
    bool HasNormals = false;
    bool HasTangents = false;
    bool HasColors = false;
    bool HasBoneWeights = false;
    int UvChannelCount = 0;
};

/// The two sizes stay 0: the memory predictor estimates meshes from their vertex count.
struct MeshMemoryInfo {
    std::uint64_t TotalBytes = 0;
    std::uint64_t VertexCount = 0;
    VertexAttributeInfo Attributes;
    int BytesPerVertex = 0;
};

/// What has been loaded since the last reset.
struct AssetSizes {
    int TotalMeshCount = 0;
    /// A mesh counts as often as it was registered.
    std::uint64_t TotalVertexCount = 0;
    std::uint64_t TotalVertexMemoryBytes = 0;
    std::uint64_t TotalMaterialCount = 0;
    std::uint64_t TotalTextureCount = 0;
    /// Without those of compound decorations.
    std::uint64_t TotalTextureMemoryBytes = 0;
    std::uint64_t TotalTextureMemoryFromCompoundDecorationInBytes = 0;
    std::vector<TextureInfo> RegisteredTextureInfos;
    int BrickCount = 0;
    int StepCount = 0;
};

/// Measures the loaded content for the memory predictor. It keeps nothing alive.
namespace AssetSizeMonitor {

const AssetSizes& Sizes();
void Reset();

void RegisterSkuParams(int brickCount, int stepCount);
void RegisterMaterial(const Material* material);
void RegisterTexture(const Texture* texture, const Asset& bundleAsset);
void RegisterGeometry(const SceneObject& fbxObject);

std::uint64_t CalculateTextureSize(const Texture* texture);
MeshMemoryInfo CalculateMeshMemory(const Mesh& mesh);
std::string GetMemoryReport();

} // namespace AssetSizeMonitor

} // namespace QudaPlatform
