// The material resources that ship with the library.

#include "content/materials/MaterialLibraryAsset.h"
#include "engine/graphics/Material.h"
#include "engine/json/MathJson.h"
#include "engine/storage/Resources.h"

namespace QudaPlatform {

namespace {

// The shape of the JSON text behind the library: one object whose Materials array holds the
// colours.
struct ColourTable {
    std::vector<MaterialData> Materials;

    DESCRIBE(ColourTable, Materials)
};

Ref<Material> MakePlastic(SurfaceShader mode) { return Make<Material>("TRP/Brick/" + EnumName(mode)); }

Ref<Material> MakeDecoration() { return Make<Material>("TRP/Decoration"); }

Ref<MaterialLibraryAsset> MakeLibrary() {
    const std::pair<const char*, SurfaceShader> specials[] = {
        {"glitter", SurfaceShader::Glitter},        {"opalescent", SurfaceShader::Opalescence},
        {"chrome", SurfaceShader::ShinySteel},      {"brushed_metal", SurfaceShader::BrushedSteel},
        {"printed_metal", SurfaceShader::InkMetal}, {"rubber", SurfaceShader::Rubber},
    };
    std::vector<SpecialMaterial> templates;
    // Both pipeline entries share one material. Since MaterialFactory falls back to the BuiltIn
    // entry, the other pipelines find a template too.
    for (const auto& [id, mode] : specials) {
        const Ref<Material> material = MakePlastic(mode);
        templates.push_back({id, {{TargetPipeline::TRP, material}, {TargetPipeline::BuiltIn, material}}});
    }
    // Read as text from the same path under which LIBRARY is registered below. The table is
    // required, whereas the special bricks text is passed on without that check.
    const auto table =
        Json::Deserialize<ColourTable>(Require(Resources::LoadText(MaterialLibraryAsset::RESOURCE_PATH)));
    return Make<MaterialLibraryAsset>(table.Materials, templates, Resources::LoadText("TavoMaterials/SpecialBricks"));
}

// Registers each mode twice: Glitter as "PhysicalMaterials/TRPLit/TRP_Glitter_Lit" and as
// "PhysicalMaterials/Glitter", matching the pipeline name and the fallback name that
// MaterialFactory composes.
std::vector<Resource<Material>> RegisterPlastics() {
    std::vector<Resource<Material>> resources;
    for (const SurfaceShader mode : EnumValues<SurfaceShader>()) {
        // The mode is captured by value, because the stored function outlives this turn of the
        // loop.
        const auto make = [mode] { return MakePlastic(mode); };
        resources.emplace_back("PhysicalMaterials/TRPLit/TRP_" + EnumName(mode) + "_Lit", make);
        resources.emplace_back("PhysicalMaterials/" + EnumName(mode), make);
    }
    return resources;
}

const std::vector<Resource<Material>> PLASTICS = RegisterPlastics();
const Resource<Material> DECORATION("SpecialMaterials/TRPLit/TRP_DecorationStd_Lit", MakeDecoration);
const Resource<Material> FALLBACK_DECORATION("SpecialMaterials/Decoration", MakeDecoration);
// Gets the function, not its result, so the library isn't built by this line's argument.
const Resource<MaterialLibraryAsset> LIBRARY(MaterialLibraryAsset::RESOURCE_PATH, MakeLibrary);

} // namespace

} // namespace QudaPlatform
