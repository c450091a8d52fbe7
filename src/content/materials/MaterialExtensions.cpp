/*
 * Helpers that hide where a material keeps its main colour and texture, and that copy keywords and
 * textures between materials. MaterialFactory::UseRPConvention() picks the property on every call,
 * so a getter and its setter agree only while the pipeline stays the same.
 */
#include "content/materials/MaterialExtensions.h"

#include "content/configuration/Constants.h"
#include "content/materials/MaterialFactory.h"
#include "engine/text/Strings.h"

namespace QudaPlatform::inline MaterialExtensions {

using namespace Constants;

PropertyId MainTextureProperty() { return MaterialFactory::UseRPConvention() ? SHADER_BASE_MAP : SHADER_MAIN_TEX; }

Color GetMainColor(const Material& material) {
    return MaterialFactory::UseRPConvention() ? material.GetColor(SHADER_URP_COLOR) : material.MainColor();
}

void SetMainColor(Material& material, Color color) {
    if (MaterialFactory::UseRPConvention())
        material.SetColor(SHADER_URP_COLOR, color);
    else
        material.SetMainColor(color);
}

Texture* GetMainTexture(const Material& material) {
    Texture* baseMap = MaterialFactory::UseRPConvention() ? material.GetTexture(SHADER_BASE_MAP).Get() : nullptr;
    // Falls back to the plain main texture when the base map is empty, so a print stored the other
    // way is still found.
    return baseMap ? baseMap : material.MainTexture().Get();
}

void SetMainTexture(Material& material, Texture* texture) {
    if (MaterialFactory::UseRPConvention())
        material.SetTexture(SHADER_BASE_MAP, texture);
    else
        material.SetMainTexture(texture);
}

std::string CleanName(const Material& material) { return Strings::Replace(material.Name, " (Instance)", ""); }

void CopyKeyword(Material& destination, const Material& source, PropertyId keyword) {
    destination.SetKeyword(keyword, source.IsKeywordEnabled(keyword));
}

void CopyKeywords(Material& destination, const Material& source) {
    // Taken before the destination is emptied, so that copying a material onto itself keeps its
    // keywords.
    const std::vector<PropertyId> wanted = source.EnabledKeywords();
    while (!destination.EnabledKeywords().empty()) destination.DisableKeyword(destination.EnabledKeywords().back());
    for (const PropertyId keyword : wanted) destination.EnableKeyword(keyword);
}

void CopyTextureProperty(Material& destination, const Material& source, PropertyId textureId,
                         TextureWrapMode wrapMode) {
    const Ref<Texture> texture = source.GetTexture(textureId);
    if (!texture) return;
    // Changes the texture object that both materials now share, so the source is drawn with the
    // new wrap mode as well.
    texture->SetWrapMode(wrapMode);
    destination.SetTexture(textureId, texture);
}

void ApplyFoilBrickFix(Material& material, const Material* reference, const Shader* shader) {
    if (reference) {
        // Fetched first, because the reference's properties are about to overwrite the material's
        // own. The print then returns as the paint map, where the reference's shader takes it
        // from.
        const Ref<Texture> print = GetMainTexture(material);
        material.SetShader(reference->GetShader());
        material.CopyPropertiesFrom(*reference);
        material.SetTexture(SHADER_PAINT_MAP, print);
        material.EnableKeyword(KW_USE_DECO_OFFSET);
    } else {
        // Only shader and queue change here; the print stays in the property that it already
        // occupies.
        material.SetShader(shader);
        material.SetRenderQueue(RenderQueues::Transparent);
    }

    // The values below apply to both branches, but on TRP alone.
    if (!MaterialFactory::IsTRP()) return;
    material.SetFloat("_Metallic", 0.7f);
    material.SetFloat("_Smoothness", 0.9f);
    material.SetFloat("_SpecularStrength", 3.5f);
    material.SetFloat("_FresnelStrength", 1);
}

} // namespace QudaPlatform::inline MaterialExtensions
