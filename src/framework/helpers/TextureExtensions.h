#pragma once

#include <filesystem>
#include <optional>

#include "engine/graphics/RenderTexture.h"
#include "engine/text/Bytes.h"

namespace QudaPlatform {

using namespace Engine;

/// The smallest area that holds every pixel with any alpha, grown by `padding` within the picture; nothing for none.
std::optional<RectInt> FindOpaqueBox(const Bitmap& bitmap, int padding = 0);
Bitmap CutOut(const Bitmap& bitmap, RectInt area);

/// The trimming functions give the input itself when there is nothing to cut, and otherwise destroy it. Null gives
/// null. A picture without anything visible becomes one transparent pixel.
Ref<Texture2D> TrimTransparent(Texture2D* texture, int padding = 0);
Ref<RenderTexture> TrimTransparent(RenderTexture* renderTexture, int padding = 0);
/// Centres what is visible in sides that block compression can take.
Ref<Texture2D> TrimTransparentToMultipleOf4(Texture2D* texture, int padding = 0);

Ref<Texture2D> RecreateWithoutMipmaps(const Texture2D* texture);
/// A readable copy, made by drawing the texture.
Ref<Texture2D> CropTexture(Texture* texture);
Ref<Texture2D> ToTexture2D(RenderTexture* renderTexture);

/// The writers create missing folders and replace what is there.
void SaveAsPNG(const Texture2D* texture2D, const std::filesystem::path& filePath);
void SaveAsPNG(RenderTexture* renderTexture, const std::filesystem::path& filePath);
/// Saves the whole picture when nothing in it is visible.
void SaveAsPNGTrimmed(RenderTexture* renderTexture, const std::filesystem::path& filePath, int padding = 0);
/// Uncompressed, 24 bits a pixel, bottom row first.
Bytes GetTGABytes(const Texture2D* texture);
void SaveAsTGA(const Texture2D* texture, const std::filesystem::path& filePath);

} // namespace QudaPlatform
