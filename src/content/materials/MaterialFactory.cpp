/*
 * Builds the materials for bricks and their prints, and swaps in special ones where the material
 * library asks for them. The plastic, paint and decoration builders go through Share, which caches
 * under a name made from their inputs and counts one reference per call. ChangeMaterials works on
 * a finished part: it derives PartId from the part's name and reads BrickId, PartRevision and
 * SkuId, which must be set by then, to find a replacement for each renderer. The selection,
 * emissive and grayscale builders return a new copy on every call and leave cache and reference
 * counter alone.
 */
#include "content/materials/MaterialFactory.h"

#include <algorithm>

#include "content/assets/AssetCache.h"
#include "content/assets/AssetSizeMonitor.h"
#include "content/configuration/Constants.h"
#include "content/materials/DecorationExtrusionUtils.h"
#include "content/materials/MaterialExtensions.h"
#include "engine/core/Log.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Strings.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

using namespace Constants;

namespace {

// Alpha from here upwards counts as opaque: 253/255 is about 0.992 and stays opaque, 252/255 is
// about 0.988 and gets blended.
constexpr float OPAQUE_FROM_ALPHA = 0.99f;
// Render state as the shaders' properties spell it.
constexpr int SOURCE_ALPHA = 5;
constexpr int ONE_MINUS_SOURCE_ALPHA = 10;
// Writes the three colour channels and leaves the target's alpha as it is.
constexpr int RED_GREEN_BLUE = 14;
constexpr int STENCIL_KEEP = 0;
constexpr int STENCIL_REPLACE = 2;
constexpr int CULL_OFF = 0;

// Null until Instance() is first called, and again after the shared factory has been disposed.
Ref<MaterialFactory> instance;

/// Where a pipeline keeps a base material, given the stem of its name; empty when it has none of its own.
std::string PipelinePath(const std::string& stem, const std::string& builtInPath) {
    switch (MaterialFactory::Pipeline) {
    case TargetPipeline::BuiltIn: return builtInPath;
    case TargetPipeline::URPSimple: return "URPSimpleLit/URP_" + stem + "_SimpleLit";
    case TargetPipeline::URP: return "URPLit/URP_" + stem + "_Lit";
    case TargetPipeline::TRP: return "TRPLit/TRP_" + stem + "_Lit";
    default: return {};
    }
}

// The pipeline's own material goes first, then the common one. An empty pipeline path skips
// straight to the fallback; the result is null when neither exists.
Material* LoadBase(const std::string& folder, const std::string& pipelinePath, const std::string& fallbackPath) {
    Material* base = pipelinePath.empty() ? nullptr : AssetCache::GetAddResource<Material>(folder + pipelinePath);
    return base ? base : AssetCache::GetAddResource<Material>(folder + fallbackPath);
}

// For Glitter on TRP this tries "TRPLit/TRP_Glitter_Lit" and then "Glitter" in the folder of
// physical materials. If both are missing it warns and makes a shiny plastic, so callers never get
// null. A found base is cloned, because callers go on to recolour the result.
Ref<Material> CopyPlasticBase(SurfaceShader shaderMode) {
    const std::string mode = EnumName(shaderMode);
    if (const Material* base =
            LoadBase(MaterialFactory::PHYS_MATS, PipelinePath(mode, "Standard/" + mode + "Std"), mode))
        return base->Clone();
    TavoLogger::LogWarning(DivavEVELogCategories::Providers, "Can't find physical material '{0}'", mode);
    return Make<Material>("TRP/Brick/ShinyPlastic");
}

/// The material cached under the key, which `make` supplies the first time, with one more reference.
template <class MakeMaterial>
Ref<Material> Share(const std::string& key, MakeMaterial make) {
    Ref<Material> material = AssetCache::GetResource<Material>(key);
    if (!material) {
        material = make();
        // Replaces whatever name the clone brought along. References are counted by name, so cache
        // key and name have to be the same here.
        material->Name = key;
        AssetCache::AddResource<Material>(material, key);
        AssetSizeMonitor::RegisterMaterial(material);
    }
    // Outside the branch, so that the first caller is counted like the later ones.
    MaterialReferenceCounter::Increment(material->Name);
    return material;
}

// Sets up the texture itself rather than a copy. Clamping keeps the print from repeating, and from
// bleeding in at the opposite edge.
Texture* AsPrint(Texture* texture) {
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Filter = FilterMode::Bilinear;
    return texture;
}

Ref<Material> CopyAs(const Material& original, const std::string& name) {
    const Ref<Material> copy = original.Clone();
    copy->Name = name;
    return copy;
}

// Registered with the size monitor but not cached, so two calls with the same name give two
// materials.
Ref<Material> CopyWithKeyword(const Material& original, const std::string& name, PropertyId keyword) {
    const Ref<Material> copy = CopyAs(original, name);
    copy->EnableKeyword(keyword);
    AssetSizeMonitor::RegisterMaterial(copy);
    return copy;
}

// Without the separator, find gives npos and the whole text comes back.
std::string Before(const std::string& text, char separator) { return text.substr(0, text.find(separator)); }

// Joins the names from just below the part down to the surface: a Face in Shell in Body gives
// "Body/Shell/Face", without the part's own name. For the part itself it is that name alone. The
// surface must lie within the part, or the walk would run past the root.
std::string PathBelow(const Transform& part, const Transform& surface) {
    std::string path = surface.ObjectName();
    for (const Transform* node = &surface; node != &part && node->Parent() != &part; node = node->Parent())
        path = fmt::format("{}/{}", node->Parent()->ObjectName(), path);
    return path;
}

/// Gives a special material the colour, print and relief of the one that it replaces.
void InheritLook(Material& replacement, const Material& old) {
    const Color color = GetMainColor(old);
    SetMainColor(replacement, color);
    if (replacement.HasProperty(SHADER_PAINT_MAP)) {
        // The old material may be a painted plastic, with its print in the paint map, or a
        // decoration, with its print in the main texture.
        const PropertyId print = old.HasProperty(SHADER_PAINT_MAP) ? SHADER_PAINT_MAP : MainTextureProperty();
        replacement.SetTexture(SHADER_PAINT_MAP, old.GetTexture(print));
    }
    // Relief is inherited only where the special material has none of its own.
    if (replacement.HasProperty(SHADER_BUMP_MAP) && !replacement.GetTexture(SHADER_BUMP_MAP))
        replacement.SetTexture(SHADER_BUMP_MAP, old.GetTexture(SHADER_BUMP_MAP));
    MaterialFactory::SetupOpacityParameters(color, replacement);
    // Applies only when a decoration is replaced by a textile; the shader names are compared
    // without regard to case.
    if (Strings::ContainsIgnoreCase(old.GetShader()->Name(), "deco") &&
        Strings::ContainsIgnoreCase(replacement.GetShader()->Name(), "textile"))
        replacement.EnableKeyword(KW_USE_PAINT_CUTOUT);
}

// Looks for the current pipeline's entry and then for the BuiltIn one, with a warning. Null means
// either that neither entry exists or that the chosen entry has no material; both are logged as
// errors, and the caller leaves the surface as it was.
const Material* TemplateOf(const SpecialMaterial& special, const std::string& key) {
    const auto entryFor = [&](TargetPipeline pipeline) {
        return std::ranges::find(special.Materials, pipeline, &SpecialMaterialPipelineEntry::TargetPipeline);
    };
    auto entry = entryFor(MaterialFactory::Pipeline);
    if (entry == special.Materials.end()) {
        entry = entryFor(TargetPipeline::BuiltIn);
        if (entry == special.Materials.end()) {
            Log::Error(Format("No material set for {0} for pipeline {1} and no fallback found", key,
                              MaterialFactory::Pipeline));
            return nullptr;
        }
        Log::Warning("No material set for " + key + ", using Built-In fallback");
    }
    if (!entry->Material)
        Log::Error(Format("Missing material reference for {0} for pipeline {1}", key, MaterialFactory::Pipeline));
    return entry->Material;
}

} // namespace

// The first call also pushes the extrusion settings to the shaders, so they are in place before
// this factory hands out a decoration.
MaterialFactory& MaterialFactory::Instance() {
    if (!instance) {
        instance = Make<MaterialFactory>();
        DecorationExtrusionUtils::SetupExtrusion();
    }
    return *instance;
}

// Creates nothing itself: it drops the present factory, and the next Instance() call makes a new
// one.
void MaterialFactory::Initialize() {
    if (instance) instance->Dispose();
}

void MaterialFactory::Dispose() {
    // Emptied before the meshes are destroyed, so a repeated Dispose doesn't destroy them twice.
    // Entries may be null.
    for (const auto& [partId, mesh] : std::exchange(CommonCombinedMeshes, {}))
        if (mesh) mesh->Destroy();
    // Kept last, as it may release the final reference to this very object. A factory that isn't
    // the shared one leaves the shared one in place.
    if (instance == this) instance = nullptr;
}

Ref<Material> MaterialFactory::ConstructPlasticMaterial(const std::string& materialId, SurfaceShader shader,
                                                        const std::string& tag, Texture* normalMap) {
    // Id "21" with ShinyPlastic gives the key "21_ShinyPlastic"; a normal map adds "_" and the
    // tag, so the same colour with different relief gets separate materials.
    return Share(materialId + "_" + EnumName(shader) + (normalMap ? "_" + tag : ""), [&] {
        const int colorId = Numbers::Parse<int>(materialId);
        const Color color = GetMaterialColor(colorId);
        // The base follows the shader mode that the library holds for the colour.
        const Ref<Material> material = CopyPlasticBase(MaterialLibrary().GetShaderMode(colorId));
        SetupOpacityParameters(color, *material);
        SetMainColor(*material, color);
        if (normalMap) {
            material->EnableKeyword(KW_NORMALMAP);
            // Relief is tiled over the surface, unlike prints, which are clamped.
            normalMap->SetWrapMode(TextureWrapMode::Repeat);
            material->SetTexture(SHADER_BUMP_MAP, normalMap);
        }
        return material;
    });
}

void MaterialFactory::SetupOpacityParameters(Color originalColor, Material& newMaterial) {
    // Opaque colours leave the material as its base defined it, so this can be called for any
    // colour.
    if (originalColor.a >= OPAQUE_FROM_ALPHA) return;
    newMaterial.SetInt(SHADER_MODE, static_cast<int>(BlendMode::Fade));
    // Ordinary alpha blending: with alpha 0.25 the pixel shows a quarter of this colour and three
    // quarters of what lies behind it.
    newMaterial.SetInt(SHADER_SRC_BLEND, SOURCE_ALPHA);
    newMaterial.SetInt(SHADER_DST_BLEND, ONE_MINUS_SOURCE_ALPHA);
    newMaterial.SetInt(SHADER_COLOR_MASK, RED_GREEN_BLUE);
    newMaterial.SetInt(SHADER_STENCIL_OP, STENCIL_KEEP);
    // A transparent surface must not hide what is drawn after it behind it, so it leaves the depth
    // buffer alone.
    newMaterial.SetInt(SHADER_Z_WRITE, false);
    newMaterial.SetInt(SHADER_CULL_MODE, CULL_OFF);
    newMaterial.DisableKeyword(KW_ALPHATEST_ON);
    newMaterial.EnableKeyword(KW_ALPHABLEND_ON);
    newMaterial.EnableKeyword(KW_NORMALMAP);
    newMaterial.DisableKeyword(KW_ALPHAPREMULTIPLY_ON);
    // Drawn after the opaque queue, because blending needs the background to be there already.
    newMaterial.SetRenderQueue(RenderQueues::Transparent);
}

Ref<Material> MaterialFactory::ConstructPaintMaterial(const std::string& materialId,
                                                      const std::string& decorationRevision, Texture* texture) {
    return Share(materialId + MP_PAINT + decorationRevision + "_" + Require(texture).Name, [&] {
        // Looks up the plastic by the given id, which therefore has to be a full cache key to
        // match one that Share stored. On a miss, the print goes on a plain shiny plastic instead.
        const Material* plastic = AssetCache::GetResource<Material>(materialId);
        const Ref<Material> material = plastic ? plastic->Clone() : CopyPlasticBase(SurfaceShader::ShinyPlastic);
        material->SetTexture(SHADER_PAINT_MAP, AsPrint(texture));
        return material;
    });
}

Ref<Material> MaterialFactory::ConstructDecorationMaterial(Texture* texture, const std::string& revision,
                                                           bool /*isSticker*/, bool isOnTransparent) {
    // Without a texture, the name MP_SHARED takes its place, so untextured decorations of one
    // revision share a single material.
    return Share(MP_DECORATION + (texture ? texture->Name : MP_SHARED) + "_" + revision, [&] {
        const Material* base = LoadBase(SPEC_MATS, PipelinePath("DecorationStd", "DecorationStd"), "Decoration");
        const Ref<Material> material = Require(base).Clone();
        if (texture) {
            SetMainTexture(*material, AsPrint(texture));
            // The highlights are switched off through both the keyword and its float property, so
            // that the two stay in step.
            material->EnableKeyword(KW_SPECULARHIGHLIGHTS_OFF);
            material->SetFloat(SHADER_SPECULAR_HIGHLIGHTS, 0);
        }
        material->SetFloat(SHADER_COLOR_ON_BOTH_SIDES_FACTOR, isOnTransparent ? 1 : 0);
        material->DisableKeyword(KW_FOIL_EFFECT);
        return material;
    });
}

void MaterialFactory::ChangeMaterials(SceneObject& newPart) {
    // "3001-2" gives 3001, and a name that doesn't start with a number before the dash gives -1.
    // It is set before the early return, so it follows the latest part even for ordinary bricks.
    PartId = Numbers::TryParse<int>(Before(newPart.Name, '-')).value_or(-1);
    // Few bricks are special, and this runs for every part.
    if (!Instance().MaterialLibrary().GetBrickData(BrickId)) return;

    for (Renderer* renderer : newPart.GetComponentsInChildren<Renderer>(true)) {
        const Ref<Material> old = renderer->SharedMaterial();
        const std::string path = PathBelow(*newPart.GetTransform(), *renderer->GetTransform());
        const Ref<Material> replacement = old ? Instance().GetSpecialMaterial(old, path) : nullptr;
        // Renderers without a material, and surfaces without a matching entry, keep what they
        // have.
        if (!replacement) continue;

        InheritLook(*replacement, *old);
        // Keeps the colour id in front: old "21_ShinyPlastic" gives "21_Replacement_...". The new
        // name has to be in place before the reference is counted under it below.
        replacement->Name = Before(old->Name, '_') + "_" + replacement->Name;
        renderer->SetSharedMaterial(replacement);
        MaterialReferenceCounter::Increment(replacement->Name);
        MaterialReferenceCounter::Decrement(old->Name);
    }
}

// Empty and "*" match every revision; otherwise the two must be equal, so "A" doesn't match "B".
bool MaterialFactory::IsRevisionValid(const std::string& revisionInData, const std::string& revisionOfPart) {
    return revisionInData.empty() || revisionInData == "*" || revisionInData == revisionOfPart;
}

Ref<Material> MaterialFactory::GetSpecialMaterial(Material* oldMaterial, const std::string& path) {
    const BrickData* brick = MaterialLibrary().GetBrickData(BrickId);
    if (!brick) return nullptr;
    // The first part entry that yields a material wins. An entry for another revision, or one
    // without this surface, doesn't end the search.
    for (const PartData& part : brick->Parts) {
        if (part.PartId != PartId || !IsRevisionValid(part.Revision, PartRevision)) continue;
        const SurfaceData* surface = part.GetSurfaceData(path);
        if (Ref<Material> material = surface ? GetSpecialMaterial(oldMaterial, *surface) : nullptr) return material;
    }
    return nullptr;
}

Ref<Material> MaterialFactory::GetSpecialMaterial(Material* oldMaterial, const SurfaceData& surface) {
    // A surface can be limited to certain SKUs or marked to be skipped; both leave the old
    // material in place.
    if (!surface.UseOnSku(SkuId) || surface.Skip()) return nullptr;

    const std::string key =
        Format("Replacement_{0}_{1}_{2}_{3}", surface.MaterialType, BrickId, PartId, surface.SurfacePath);
    // Batching surfaces are stored but never looked up, so that each renderer has a copy of its own to recolour.
    if (Material* cached = surface.IsBatching() ? nullptr : AssetCache::GetResource<Material>(key)) return cached;
    // Tried before the templates, since an override keeps the old material and changes only how
    // its paint is mapped.
    if (Ref<Material> material = GetUVOverrideMaterial(oldMaterial, surface, key, surface.IsBatching()))
        return material;

    const std::vector<SpecialMaterial>& specials = MaterialLibrary().SpecialMaterials;
    const auto special = std::ranges::find(specials, surface.MaterialType, &SpecialMaterial::MaterialId);
    const Material* original = special == specials.end() ? nullptr : TemplateOf(*special, key);
    if (!original) return nullptr;

    // Copied because ChangeMaterials recolours and renames the result, which would otherwise alter
    // the library's template for later parts.
    const Ref<Material> material = CopyAs(*original, key);
    if (surface.IsBatching()) AssetCache::AddResource<Material>(material, key);
    return material;
}

// Null means that no override applies, and the caller goes on to the templates.
Ref<Material> MaterialFactory::GetUVOverrideMaterial(Material* oldMaterial, const SurfaceData& surface,
                                                     const std::string& identifier, bool isBatching) {
    if (surface.MaterialType != "uv_override") return nullptr;
    const auto wanted = std::ranges::find(surface.MaterialParameters, "paint_texture", &MaterialParameters::Name);
    if (wanted == surface.MaterialParameters.end() || Strings::IsBlank(wanted->Value)) return nullptr;
    const Ref<Texture> paint = Require(oldMaterial).GetTexture(SHADER_PAINT_MAP);
    // The parameter is matched as part of the paint's name: "face" fits a paint called
    // "12_face_A". A material without any paint map passes as well.
    if (paint && !Strings::Contains(paint->Name, wanted->Value)) return nullptr;

    const Ref<Material> material = CopyAs(*oldMaterial, identifier);
    material->EnableKeyword("_USE_NEW_PAINT_UV");
    if (isBatching) AssetCache::AddResource<Material>(material, identifier);
    return material;
}

Ref<Material> MaterialFactory::ConstructSelectionStencilMaterial(const Material& original,
                                                                 const std::string& identifier) {
    const Ref<Material> copy = CopyAs(original, identifier);
    // With the replace operation set below, the copy writes the selection id into the stencil
    // buffer wherever it is drawn. This also overrides the keep operation that transparent
    // plastics carry.
    copy->SetFloat(SHADER_STENCIL_MASK, SELECTION_STENCIL_ID);
    copy->SetInt(SHADER_STENCIL_OP, STENCIL_REPLACE);
    return copy;
}

Ref<Material> MaterialFactory::ConstructSelectionMarkMaterial(const Material& original, const std::string& identifier,
                                                              float mark) {
    // Builds on the stencil copy, so a marked material takes part in the selection stencil as
    // well.
    const Ref<Material> copy = ConstructSelectionStencilMaterial(original, identifier);
    copy->SetFloat(SHADER_MARK_X, mark);
    copy->SetFloat(SHADER_MARK, mark);
    return copy;
}

Ref<Material> MaterialFactory::ConstructEmissiveMaterial(const Material& original, const std::string& identifier) {
    // The copy differs from the original only in its name and this keyword; the original goes on
    // being drawn as before.
    return CopyWithKeyword(original, identifier, "_APPLY_EMISSIVE");
}

Ref<Material> MaterialFactory::ConstructGrayscaleMaterial(const Material& original, const std::string& identifier) {
    return CopyWithKeyword(original, identifier, "_APPLY_GRAYSCALE");
}

} // namespace QudaPlatform
