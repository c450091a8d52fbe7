#pragma once

#include <string>
#include <vector>

#include "content/materials/MaterialLibraryAsset.h"
#include "engine/core/Collections.h"

namespace Engine {
class Mesh;
class SceneObject;
class Texture;
} // namespace Engine

namespace QudaPlatform {

/// Makes every material that a brick wears. Plastic, paint and decorations are shared by key and counted by name.
class MaterialFactory final : public Object, public virtual IDisposable {
public:
    using TargetPipeline = QudaPlatform::TargetPipeline;
    enum class BlendMode { Opaque, Cutout, Fade, Transparent };

    static constexpr const char* TAVO_MATS = "TavoMaterials/";
    static constexpr const char* PHYS_MATS = "PhysicalMaterials/";
    static constexpr const char* SPEC_MATS = "SpecialMaterials/";

    static inline TargetPipeline Pipeline = TargetPipeline::TRP;
    /// What is being built; special materials are chosen by these.
    static inline int SkuId = -1;
    static inline std::int64_t BrickId = -1;
    static inline int PartId = -1;
    static inline std::string PartRevision;

    /// The knobs, tubes and pins of each part id as one mesh.
    OrderedMap<std::string, Ref<Mesh>> CommonCombinedMeshes;

    static MaterialFactory& Instance();
    /// Disposes the factory if there is one.
    static void Initialize();
    void Dispose() override;

    static bool IsURP() { return Pipeline == TargetPipeline::URPSimple || Pipeline == TargetPipeline::URP; }
    static bool IsTRP() { return Pipeline == TargetPipeline::TRP; }
    static bool UseRPConvention() { return IsURP() || IsTRP(); }

    MaterialLibraryAsset& MaterialLibrary() const { return MaterialLibraryAsset::Current(); }
    Color GetMaterialColor(int id) const { return MaterialLibrary().GetColor(id); }

    /// The tag tells materials with different normal maps apart.
    Ref<Material> ConstructPlasticMaterial(const std::string& materialId, SurfaceShader shader,
                                           const std::string& tag = {}, Texture* normalMap = nullptr);
    /// `materialId` is the name of the plastic that is painted on.
    Ref<Material> ConstructPaintMaterial(const std::string& materialId, const std::string& decorationRevision,
                                         Texture* texture);
    Ref<Material> ConstructDecorationMaterial(Texture* texture, const std::string& revision, bool isSticker,
                                              bool isOnTransparent);

    /// Swaps the materials of a part for those that the library lists for it.
    static void ChangeMaterials(SceneObject& newPart);
    /// These three give null where the surface keeps its material.
    Ref<Material> GetSpecialMaterial(Material* oldMaterial, const std::string& path);
    Ref<Material> GetSpecialMaterial(Material* oldMaterial, const SurfaceData& surface);
    static Ref<Material> GetUVOverrideMaterial(Material* oldMaterial, const SurfaceData& surface,
                                               const std::string& identifier, bool isBatching);
    static bool IsRevisionValid(const std::string& revisionInData, const std::string& revisionOfPart);

    /// Makes the material blend when the colour is translucent.
    static void SetupOpacityParameters(Color originalColor, Material& newMaterial);

    /// Each gives a new, uncounted copy named `identifier`.
    Ref<Material> ConstructSelectionStencilMaterial(const Material& original, const std::string& identifier);
    Ref<Material> ConstructSelectionMarkMaterial(const Material& original, const std::string& identifier, float mark);
    Ref<Material> ConstructEmissiveMaterial(const Material& original, const std::string& identifier);
    Ref<Material> ConstructGrayscaleMaterial(const Material& original, const std::string& identifier);
};

struct MaterialInfo {
    std::string Id;
    std::string Opacity;
    std::string BumpMap;
    std::string PaintMap;
    std::string MainTexture;
    bool Transparent = false;

    DESCRIBE(MaterialInfo, (Id, Key("id")), (Opacity, Key("opacity")), (BumpMap, Key("bumpMap")),
             (PaintMap, Key("paintMap")), (MainTexture, Key("mainTexture")), (Transparent, Key("transparent")))
};

/// The materials of an exported model.
struct MaterialsMapping {
    std::vector<MaterialInfo> Materials;

    void Add(MaterialInfo info) { Materials.push_back(std::move(info)); }

    DESCRIBE(MaterialsMapping, (Materials, Key("materials")))
};

} // namespace QudaPlatform
