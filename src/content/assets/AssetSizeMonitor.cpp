/*
 * Keeps one running tally of loaded meshes, vertices, materials, textures and their memory, shared
 * by the whole program. The register calls add to it as content arrives, and two sets remember
 * which meshes and materials were counted so that repeats do not raise those totals. The calculate
 * functions only measure what they are given and leave the tally alone. `Reset` starts a new
 * tally, and `GetMemoryReport` turns the current one into text.
 */
#include "content/assets/AssetSizeMonitor.h"

#include <algorithm>
#include <unordered_set>

#include "content/assets/DecorationAsset.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"

namespace QudaPlatform {

namespace {

AssetSizes sizes;
std::unordered_set<std::uint32_t> registeredMeshes;
std::unordered_set<std::string> registeredMaterials;

// Compressed textures do not get here, because `CalculateTextureSize` counts those by block.
std::uint64_t BytesPerPixel(TextureFormat format) {
    switch (format) {
    case TextureFormat::Alpha8: return 1;
    case TextureFormat::RGB24: return 3;
    case TextureFormat::RGBAFloat: return 16;
    default: return 4;
    }
}

// A skinned renderer holds its mesh itself, while the others get theirs from a `MeshFilter`. Null
// when there is neither a filter nor a mesh in it.
const Mesh* SharedMeshOf(const Renderer& renderer) {
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) return skinned->SharedMesh;
    const auto* filter = renderer.GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh.Get() : nullptr;
}

float Megabytes(std::uint64_t bytes) { return static_cast<float>(bytes) / (1 << 20); }

} // namespace

const AssetSizes& AssetSizeMonitor::Sizes() { return sizes; }

// The sets must go together with the totals, or a mesh counted before the reset would be missing
// from the new count.
void AssetSizeMonitor::Reset() {
    sizes = {};
    registeredMeshes.clear();
    registeredMaterials.clear();
}

void AssetSizeMonitor::RegisterSkuParams(int brickCount, int stepCount) {
    sizes.BrickCount = brickCount;
    sizes.StepCount = stepCount;
}

// Materials are told apart by name, so two objects with the same name count once.
void AssetSizeMonitor::RegisterMaterial(const Material* material) {
    if (material && registeredMaterials.insert(material->Name).second) ++sizes.TotalMaterialCount;
}

// Unlike meshes, textures are not checked for repeats: registering one twice adds its bytes twice.
// Its bytes go into one of two separate totals, which is why the report can add them up.
void AssetSizeMonitor::RegisterTexture(const Texture* texture, const Asset& bundleAsset) {
    if (!texture) return;
    ++sizes.TotalTextureCount;
    sizes.RegisteredTextureInfos.push_back({texture->Size(), texture->Format(), bundleAsset.GetType()});
    const bool isCompound = bundleAsset.GetType() == TypeOf<CompoundDecorationAsset>();
    auto& total = isCompound ? sizes.TotalTextureMemoryFromCompoundDecorationInBytes : sizes.TotalTextureMemoryBytes;
    total += CalculateTextureSize(texture);
}

void AssetSizeMonitor::RegisterGeometry(const SceneObject& fbxObject) {
    for (const Renderer* renderer : fbxObject.GetComponentsInChildren<Renderer>()) {
        const Mesh* mesh = SharedMeshOf(*renderer);
        if (!mesh) continue;
        // Only the mesh count leaves out repeats. Two renderers sharing a mesh of 500 vertices add
        // 1 mesh but 1000 vertices.
        if (registeredMeshes.insert(mesh->InstanceId()).second) ++sizes.TotalMeshCount;
        sizes.TotalVertexCount += mesh->VertexCount();
        sizes.TotalVertexMemoryBytes += CalculateMeshMemory(*mesh).TotalBytes;
    }
}

std::uint64_t AssetSizeMonitor::CalculateTextureSize(const Texture* texture) {
    // The cast also fails for null, so null and other kinds of texture both give 0 before anything
    // is read from them.
    if (!dynamic_cast<const Texture2D*>(texture)) return 0;
    const std::uint64_t width = texture->Width();
    const std::uint64_t height = texture->Height();
    if (texture->Format() != TextureFormat::Compressed) return BytesPerPixel(texture->Format()) * width * height;
    constexpr std::uint64_t BYTES_PER_BLOCK = 16;
    // Each side is rounded up to whole blocks of 4 pixels: 10 x 6 gives 3 * 2 blocks, or 96 bytes.
    return (width + 3) / 4 * ((height + 3) / 4) * BYTES_PER_BLOCK;
}

MeshMemoryInfo AssetSizeMonitor::CalculateMeshMemory(const Mesh& mesh) {
    const MeshData& data = mesh.Data();
    // Only UV sets with content count as channels.
    const auto uvSets = std::ranges::count_if(data.Uvs, [](const auto& set) { return !set.empty(); });
    return {.VertexCount = data.Vertices.size(),
            .Attributes = {!data.Normals.empty(), !data.Tangents.empty(), !data.Colors.empty(),
                           !data.BoneWeights.empty(), static_cast<int>(uvSets)}};
}

std::string AssetSizeMonitor::GetMemoryReport() {
    const float plain = Megabytes(sizes.TotalTextureMemoryBytes);
    const float compound = Megabytes(sizes.TotalTextureMemoryFromCompoundDecorationInBytes);
    return Format("\n=== ASSET MEMORY REPORT ===\n"
                  "Total Vertices: {0:N0}\n"
                  "Total Vertex Memory: {1:F2} MB\n"
                  "Total Meshes: {2}\n"
                  "Total Materials: {3}\n"
                  "Total Textures: {4}\n"
                  "Total Texture Memory (excluding CompoundDecoration): {5:F2} MB\n"
                  "Total Texture Memory (from CompoundDecoration): {6:F2} MB\n"
                  "Total Texture Memory: {7:F2} MB)\n",
                  sizes.TotalVertexCount, Megabytes(sizes.TotalVertexMemoryBytes), sizes.TotalMeshCount,
                  sizes.TotalMaterialCount, sizes.TotalTextureCount, plain, compound, plain + compound);
}

} // namespace QudaPlatform
