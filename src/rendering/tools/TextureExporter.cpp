/*
 * Walks the renderers of a model and writes the textures of their materials as PNG files, spread
 * over frames. Each texture is copied, encoded, destroyed and written in turn, so just one copy
 * exists at a time. A set of names, shared by the whole run, prevents a texture from being
 * exported twice.
 */
#include "rendering/tools/TextureExporter.h"

#include <set>

#include "content/assets/BrickGeometryAsset.h"
#include "content/configuration/Constants.h"
#include "content/materials/MaterialExtensions.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/storage/Files.h"
#include "framework/helpers/TextHelpers.h"
#include "framework/helpers/TextureExtensions.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::TextureExporter {
namespace {

void ExportMaterial(const Material& material, const std::filesystem::path& folder, std::set<std::string>& written) {
    const std::string name = ToMayaCompatibleName(CleanName(material));
    if (IsCommonPartName(name)) return;

    std::vector properties{MainTextureProperty(), Constants::SHADER_PAINT_MAP};
    if (!BrickGeometryAsset::IgnoreNormalMaps) properties.push_back(Constants::SHADER_BUMP_MAP);
    for (const PropertyId property : properties) {
        Texture2D* texture = material.GetTexture(property).As<Texture2D>();
        // Materials count as equal when their cleaned names match. The texture is tested first, so
        // a material without one does not claim the name, and a later namesake can still export
        // its own.
        if (!texture || !written.insert(name + property.Name()).second) continue;

        const double start = Time::Real();
        const std::filesystem::path file = folder / (ToValidFileName(name) + property.Name() + ".png");
        // SaveTexture destroys what it is given, so it must get a copy and never the model's own
        // texture.
        SaveTexture(*CopyTexture(*texture), file);
        TavoLogger::LogDebug(DivavEVELogCategories::Utils, "Exporting texture {0} ({1:0.00}s)", file.string(),
                             Time::Real() - start);
    }
}

} // namespace

Ref<Texture2D> CopyTexture(Texture& source) { return CropTexture(&source); }

void SaveTexture(Texture2D& texture, const std::filesystem::path& filePath) {
    const Bytes png = texture.EncodeToPng();
    texture.DestroyImmediate();
    Files::WriteBytes(filePath, png);
}

// The parameters are taken by value because the routine outlives the call; references could dangle
// after the first co_await.
Routine ExportTextures(Handle<SceneObject> gameObj, std::filesystem::path exportPath) {
    const std::vector<Renderer*> found = gameObj->GetComponentsInChildren<Renderer>(true);
    std::set<std::string> written;
    // Renderers may be destroyed while the routine waits for the next frame. Handles notice that,
    // where the raw pointers would dangle.
    for (const Handle<Renderer>& renderer : std::vector<Handle<Renderer>>(found.begin(), found.end())) {
        if (!renderer) continue;
        for (const Material* material : renderer->SharedMaterials())
            if (material) ExportMaterial(*material, exportPath, written);
        co_await NextFrame();
    }
}

} // namespace QudaPlatform::TextureExporter
