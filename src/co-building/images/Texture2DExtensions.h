#pragma once

#include <filesystem>

#include "engine/graphics/Texture.h"

namespace QudaPlatform::CoBuilding::Texture2DExtensions {

using namespace Engine;

/// The picture in a file of the data folder. Sides that are multiples of 4, neither ten times the other, are
/// compressed; `tryCompress` does not change that. A missing file throws the file system's error.
Ref<Texture2D> LoadFromPath(const std::filesystem::path& persistentPath, bool tryCompress);

} // namespace QudaPlatform::CoBuilding::Texture2DExtensions
