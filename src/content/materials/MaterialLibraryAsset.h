#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "instructions/model/Brick.h"

namespace Engine {
class Material;
}

namespace QudaPlatform {

using namespace Engine;

using SurfaceShader = Tavo::MekLib::SurfaceDescription::Shader;

/// The render pipeline that materials are made for; `TRP` is the library's own.
enum class TargetPipeline { BuiltIn, Custom, URPSimple, URP, TRP };
DESCRIBE_ENUM(TargetPipeline, BuiltIn, Custom, URPSimple, URP, TRP)

/// One row of the colour table.
struct MaterialData {
    enum class HalvekSupportMode { no, yes, legacy };

    std::string Id;
    std::string TavoName;
    SurfaceShader ShaderMode = SurfaceShader::ShinyPlastic;
    Color CurrentColor{0, 0, 0, 0};
    /// Added by an import.
    bool Extended = false;
    HalvekSupportMode HalvekSupport = HalvekSupportMode::no;
    Vector4 SpecificData;

    DESCRIBE(MaterialData, Id, TavoName, ShaderMode, CurrentColor, Extended, HalvekSupport, SpecificData)
};

struct SpecialMaterialPipelineEntry {
    QudaPlatform::TargetPipeline TargetPipeline;
    Ref<Engine::Material> Material;
};

/// The templates of one special material.
struct SpecialMaterial {
    std::string MaterialId;
    std::vector<SpecialMaterialPipelineEntry> Materials;
};

struct MaterialParameters {
    std::string Name;
    std::string Value;

    DESCRIBE(MaterialParameters, (Name, Key("name")), (Value, Key("value")))
};

/// A surface that does not wear the plastic of its colour.
struct SurfaceData {
    /// "*" stands for every surface.
    std::string SurfacePath;
    std::string MaterialType;
    std::vector<QudaPlatform::MaterialParameters> MaterialParameters;
    std::vector<std::string> Flags;
    std::vector<int> Skus;

    bool HasFlag(std::string_view flag) const;
    bool Skip() const { return HasFlag("skip"); }
    bool IsBatching() const { return !HasFlag("no-batch"); }
    bool UseOnSku(int skuId) const;

    DESCRIBE(SurfaceData, (SurfacePath, Key("surfacePath")), (MaterialType, Key("materialType")),
             (MaterialParameters, Key("materialParameters")), (Flags, Key("flags")), (Skus, Key("skus")))
};

struct PartData {
    int PartId = 0;
    std::string Revision = "*";
    std::vector<SurfaceData> Surfaces;

    /// The first surface that matches, or null.
    const SurfaceData* GetSurfaceData(std::string_view path) const;

    DESCRIBE(PartData, (PartId, Key("partId")), (Revision, Key("revision")), (Surfaces, Key("surfaces")))
};

struct BrickData {
    std::int64_t BrickId = 0;
    std::vector<PartData> Parts;

    DESCRIBE(BrickData, (BrickId, Key("brickId")), (Parts, Key("parts")))
};

struct HalvekDataSet;

/// The colour table, and the parts that need a special material. The first one made becomes the current one.
class MaterialLibraryAsset final : public Object {
public:
    static constexpr const char* RESOURCE_PATH = "TavoMaterials/MaterialLibraryAsset";

    std::vector<MaterialData> Materials;
    std::vector<SpecialMaterial> SpecialMaterials;
    std::optional<std::string> SpecialBricksJson;

    MaterialLibraryAsset(std::vector<MaterialData> materials, std::vector<SpecialMaterial> specialMaterials,
                         std::optional<std::string> specialBricksJson);

    /// The current library, or null.
    static MaterialLibraryAsset* Instance();
    static void SetInstance(Ref<MaterialLibraryAsset> library);
    /// The current library; the built-in one is loaded when there is none.
    static MaterialLibraryAsset& Current();
    /// Unloads the current library. The next one starts with the last special bricks that were served.
    static void Dispose();

    /// Indexes `Materials` by colour id.
    void Load();
    void LoadBrickSet();
    /// The special bricks by id.
    using SpecialBricks = std::map<std::int64_t, BrickData>;
    /// Reads a special-brick document, on any thread, since a large one takes long. Throws for bad JSON and for a
    /// repeated id.
    static std::shared_ptr<const SpecialBricks> ReadSpecialBricks(std::string_view json);
    /// Replaces the special bricks by those that the service sent, which the libraries after it start with too.
    void ProcessLibrary(std::shared_ptr<const SpecialBricks> bricks);
    /// Reads the document here and replaces the special bricks by it. Throws as `ReadSpecialBricks` does, and then
    /// keeps the bricks that it had.
    void ProcessLibraryJson(const std::string& json);
    const BrickData* GetBrickData(std::int64_t brickId) const;

    /// An unknown colour is opaque white, shiny plastic.
    Color GetColor(int materialId);
    SurfaceShader GetShaderMode(int materialId);
    void ImportFromDataSet(const HalvekDataSet& dataSet);

private:
    void Construct() override;
    const MaterialData* FindMaterial(int materialId);

    std::optional<std::map<int, MaterialData>> _materialsById;
    std::shared_ptr<const SpecialBricks> _specialBricks;
};

} // namespace QudaPlatform
