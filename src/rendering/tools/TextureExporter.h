#pragma once

#include <filesystem>

#include "engine/async/Routine.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/SceneObject.h"

/// A developer's tool that writes the textures of a model to PNG files.
namespace QudaPlatform::TextureExporter {

using namespace Engine;

inline constexpr const char* FolderName = "ExportedTextures";

/// A readable copy.
Ref<Texture2D> CopyTexture(Texture& source);
/// Destroys the texture.
void SaveTexture(Texture2D& texture, const std::filesystem::path& filePath);
/// One renderer a frame, and each material once; knobs, tubes and pins are left out.
Routine ExportTextures(Handle<SceneObject> gameObj, std::filesystem::path exportPath);

} // namespace QudaPlatform::TextureExporter
