#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

/// Pixels in memory, row by row from the bottom.
struct Bitmap {
    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;

    Color32 At(int x, int y) const { return Pixels.at(static_cast<size_t>(y) * Width + x); }
    bool operator==(const Bitmap&) const = default;
};

/// Image files. These functions may be called on any thread.
namespace ImageCodec {

/// Reads a PNG or a JPEG; nothing when the bytes are neither, are broken, or describe an absurdly large picture.
std::optional<Bitmap> Decode(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodePng(const Bitmap& bitmap);
/// Drops the alpha channel.
std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality = 85);

} // namespace ImageCodec
} // namespace Engine
