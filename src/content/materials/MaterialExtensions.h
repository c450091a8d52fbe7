#pragma once

#include <string>

#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"

namespace QudaPlatform {

using namespace Engine;

/// The main colour and texture follow the convention of the factory's target pipeline.
inline namespace MaterialExtensions {

PropertyId MainTextureProperty();
Color GetMainColor(const Material& material);
void SetMainColor(Material& material, Color color);
Texture* GetMainTexture(const Material& material);
void SetMainTexture(Material& material, Texture* texture);

/// The name without any " (Instance)".
std::string CleanName(const Material& material);
void CopyKeyword(Material& destination, const Material& source, PropertyId keyword);
void CopyKeywords(Material& destination, const Material& source);
/// Also gives the texture that wrap mode; nothing happens when the source has none.
void CopyTextureProperty(Material& destination, const Material& source, PropertyId textureId, TextureWrapMode wrapMode);
/// Turns a print into foil: like the reference when there is one, else with the shader.
void ApplyFoilBrickFix(Material& material, const Material* reference, const Shader* shader);

} // namespace MaterialExtensions

} // namespace QudaPlatform
