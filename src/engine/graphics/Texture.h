#pragma once

#include "engine/graphics/GraphicsAsset.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/math/Rect.h"

namespace Engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

enum class TextureFormat {
    RGBA32,
    /// Stored like RGBA32.
    RGB24,
    /// One byte a pixel, sampled as white with that alpha.
    Alpha8,
    /// What `Compress` gives. Only a tag: the pixels stay as they were.
    Compressed,
    RFloat,
    RGHalf,
    RGBAHalf,
    RGBAFloat,
    /// A render texture of 32-bit depths without colour.
    Depth,
};

/// An image that shaders sample. Row 0 is at the bottom. Nothing touches GL until the texture is drawn with.
class Texture : public GraphicsAsset {
public:
    TextureWrapMode WrapU = TextureWrapMode::Repeat;
    TextureWrapMode WrapV = TextureWrapMode::Repeat;
    FilterMode Filter = FilterMode::Bilinear;

    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    Vector2Int Size() const { return _size; }
    TextureFormat Format() const { return _format; }
    /// Whether 8-bit pixels are data and not sRGB colours.
    bool IsLinear() const { return _isLinear; }
    int MipmapCount() const;
    void SetWrapMode(TextureWrapMode mode) { WrapU = WrapV = mode; }
    /// Roughly the bytes that it takes on a device, mipmaps and compression considered.
    size_t MemorySize() const;

    /// For the engine: brings the GL texture up to date and gives its name.
    virtual unsigned Upload() = 0;
    virtual bool IsCubemap() const { return false; }

protected:
    Texture(Vector2Int size, TextureFormat format, bool hasMipmaps, bool isLinear);
    static Vector2Int ValidSize(Vector2Int size);
    void OnDestroy() override;
    /// Binds the GL texture, and first gives it storage if it has none.
    unsigned BindStorage();

    Vector2Int _size;
    TextureFormat _format;
    bool _hasMipmaps;
    bool _isLinear;
    GpuResource _gpu{GpuResource::Kind::Texture};
};

class RenderTexture;

/// A texture whose pixels are also kept in memory, where they can be read and changed. It starts transparent black.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool hasMipmaps = false,
              bool isLinear = false);
    explicit Texture2D(const Bitmap& bitmap, bool hasMipmaps = false, bool isLinear = false);

    /// Shared textures of one pixel; the black one is transparent.
    static const Ref<Texture2D>& White();
    static const Ref<Texture2D>& Black();

    /// Coordinates outside follow the wrap mode.
    Color GetPixel(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const { return GetPixels({0, 0, Width(), Height()}); }
    std::vector<Color> GetPixels(RectInt area) const;
    std::vector<Color32> GetPixels32() const;
    Bitmap ToBitmap() const { return {Width(), Height(), GetPixels32()}; }

    /// Changes are sure to be drawn only after `Apply`.
    void SetPixel(int x, int y, Color color);
    void SetPixels(std::span<const Color> pixels) { SetPixels({0, 0, Width(), Height()}, pixels); }
    void SetPixels(RectInt area, std::span<const Color> pixels);
    void SetPixels32(std::span<const Color32> pixels);
    /// One byte a pixel for Alpha8, four floats for the float formats, otherwise four bytes.
    std::span<uint8_t> RawData() { return _data; }
    void Apply();

    /// Changes the size; the pixels become transparent black.
    void Reinitialize(int width, int height);
    /// Takes the size and pixels of a PNG or JPEG. False, and unchanged, when the bytes are no such picture.
    bool LoadImage(std::span<const uint8_t> bytes);
    std::vector<uint8_t> EncodeToPng() const { return ImageCodec::EncodePng(ToBitmap()); }
    /// Copies an area of a render texture to a place in this one, and applies it.
    void ReadPixels(RenderTexture& source, RectInt area, Vector2Int destination = {});
    void Compress();

    unsigned Upload() override;

private:
    bool HoldsFloats() const;
    size_t BytesPerPixel() const;
    size_t Offset(int x, int y) const;
    void RequireArea(RectInt area, size_t pixelCount) const;

    std::vector<uint8_t> _data;
    bool _isDirty = true;
};

enum class CubemapFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

/// Six square sRGB faces that are sampled by direction.
class Cubemap : public Texture {
public:
    explicit Cubemap(int size, bool hasMipmaps = false);

    /// The direction through a point of a face, for coordinates from 0 to 1 along its columns and rows.
    static Vector3 Direction(CubemapFace face, float u, float v);
    const std::vector<Color32>& GetPixels(CubemapFace face) const { return _faces[static_cast<int>(face)]; }
    void SetPixels(CubemapFace face, std::vector<Color32> pixels);

    unsigned Upload() override;
    bool IsCubemap() const override { return true; }

private:
    std::array<std::vector<Color32>, 6> _faces;
    bool _isDirty = true;
};

} // namespace Engine
