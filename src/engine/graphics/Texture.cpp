/*
 * Keeps the pixels of images in memory and copies them to GL only on demand. Pixel calls on a
 * Texture2D change its bytes alone; Apply and Reinitialize, or SetPixels on a Cubemap, mark the
 * texture as dirty, and the next Upload sends the pixels and clears the mark. GL storage is
 * allocated once per GL name and cannot be resized, so Reinitialize drops the name and BindStorage
 * later fills a new one. The pixel format decides both the layout in memory and the GL format, and
 * the two have to agree at upload.
 */
#include "engine/graphics/Texture.h"

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/gl/Bindings.h"
#include "engine/graphics/gl/Program.h"

namespace Engine {
namespace {

constexpr int MAX_SIDE = 16384;

// Brings a coordinate into 0 to length - 1. For a length of 4, Repeat takes -1 to 3 and 5 to 1.
// Mirror has a period of 8 whose second half runs backwards, so 5 becomes 8 - 1 - 5 = 2 and -1
// becomes 0.
int Wrap(int coordinate, int length, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return Math::Clamp(coordinate, 0, length - 1);
    const int period = mode == TextureWrapMode::Mirror ? 2 * length : length;
    // The remainder of a negative number is negative or zero in C++, hence the added period and
    // the second remainder.
    const int wrapped = (coordinate % period + period) % period;
    return wrapped < length ? wrapped : period - 1 - wrapped;
}

} // namespace

GLenum Gl::InternalFormat(const Texture& texture) {
    switch (texture.Format()) {
    case TextureFormat::Alpha8: return GL_R8;
    case TextureFormat::RFloat: return GL_R32F;
    case TextureFormat::RGHalf: return GL_RG16F;
    case TextureFormat::RGBAHalf: return GL_RGBA16F;
    case TextureFormat::RGBAFloat: return GL_RGBA32F;
    case TextureFormat::Depth: return GL_DEPTH_COMPONENT32F;
    // RGBA32, RGB24 and Compressed end here and share one GL format, so Compress can change the
    // tag while the storage stays valid.
    default: return texture.IsLinear() ? GL_RGBA8 : GL_SRGB8_ALPHA8;
    }
}

Texture::Texture(Vector2Int size, TextureFormat format, bool hasMipmaps, bool isLinear)
    : _size(ValidSize(size)), _format(format), _hasMipmaps(hasMipmaps), _isLinear(isLinear) {}

Vector2Int Texture::ValidSize(Vector2Int size) {
    if (size.x < 1 || size.y < 1 || size.x > MAX_SIDE || size.y > MAX_SIDE)
        throw ArgumentOutOfRangeException(fmt::format("A texture cannot be {} by {} pixels", size.x, size.y));
    return size;
}

int Texture::MipmapCount() const {
    // Counts the levels down to one pixel by the longer side: 256 by 64 gives 9, and so does 300
    // by 300.
    return _hasMipmaps ? std::bit_width(static_cast<unsigned>(std::max(_size.x, _size.y))) : 1;
}

size_t Texture::MemorySize() const {
    // Indexed by TextureFormat, so the order must follow the enum.
    static constexpr size_t BYTES_PER_PIXEL[] = {4, 3, 1, 1, 4, 4, 8, 16, 4};
    const size_t bytes = BYTES_PER_PIXEL[static_cast<int>(_format)] * _size.x * _size.y * (IsCubemap() ? 6 : 1);
    // Each level has a quarter of the pixels of the one before, which adds up to about a third
    // more: 256 by 256 in RGBA32 is 262144 bytes, or 349525 with mipmaps.
    return _hasMipmaps ? bytes * 4 / 3 : bytes;
}

void Texture::OnDestroy() { _gpu.Release(); }

unsigned Texture::BindStorage() {
    const GLenum target = IsCubemap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // Must be asked before Acquire, which creates the name and makes Exists true.
    const bool hadStorage = _gpu.Exists();
    const GLuint name = _gpu.Acquire();
    glActiveTexture(Gl::UPLOAD_UNIT);
    glBindTexture(target, name);
    if (hadStorage) return name;

    glTexStorage2D(target, MipmapCount(), Gl::InternalFormat(*this), _size.x, _size.y);
    // The single channel is stored as red. The swizzle belongs to the texture object, so setting
    // it once with the storage is enough.
    if (_format == TextureFormat::Alpha8) {
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
            glTexParameteri(target, channel, GL_ONE);
        glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    return name;
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool hasMipmaps, bool isLinear)
    : Texture({width, height}, format, hasMipmaps, isLinear) {
    if (format == TextureFormat::Depth) throw ArgumentException("Only a render texture can hold depths");
    // The pixels are kept as four floats whatever float format was asked for, and Upload sends
    // them as GL_RGBA, which GL ES does not accept for one or two channel storage.
    if (HoldsFloats()) _format = TextureFormat::RGBAFloat;
    Reinitialize(width, height);
}

Texture2D::Texture2D(const Bitmap& bitmap, bool hasMipmaps, bool isLinear)
    : Texture2D(bitmap.Width, bitmap.Height, TextureFormat::RGBA32, hasMipmaps, isLinear) {
    SetPixels32(bitmap.Pixels);
}

const Ref<Texture2D>& Texture2D::White() {
    static const auto& texture = MakePermanent<Texture2D>(Bitmap{1, 1, {Color32(255, 255, 255)}});
    return texture;
}

const Ref<Texture2D>& Texture2D::Black() {
    static const auto& texture = MakePermanent<Texture2D>(Bitmap{1, 1, {Color32()}});
    return texture;
}

// Relies on the float formats standing last in the enum; Depth stands there too, but the
// constructor refuses it.
bool Texture2D::HoldsFloats() const { return _format >= TextureFormat::RFloat; }

size_t Texture2D::BytesPerPixel() const {
    if (_format == TextureFormat::Alpha8) return 1;
    return HoldsFloats() ? sizeof(Color) : sizeof(Color32);
}

size_t Texture2D::Offset(int x, int y) const {
    // In a 4 pixel wide RGBA32 texture, (1, 2) lies at (2 * 4 + 1) * 4 = 36.
    return (static_cast<size_t>(Wrap(y, Height(), WrapV)) * Width() + Wrap(x, Width(), WrapU)) * BytesPerPixel();
}

void Texture2D::RequireArea(RectInt area, size_t pixelCount) const {
    // Subtracting from the size, after the checks for negative values, avoids the overflow that x
    // + width could have.
    const bool isInside = area.x >= 0 && area.y >= 0 && area.width >= 0 && area.height >= 0 &&
                          area.width <= Width() - area.x && area.height <= Height() - area.y;
    if (!isInside || pixelCount < static_cast<size_t>(area.width) * area.height)
        throw ArgumentOutOfRangeException("The area lies outside the texture, or there are too few pixels for it");
}

Color Texture2D::GetPixel(int x, int y) const {
    const uint8_t* pixel = &_data[Offset(x, y)];
    if (_format == TextureFormat::Alpha8) return Color32(255, 255, 255, *pixel);
    if (!HoldsFloats()) return Color32(pixel[0], pixel[1], pixel[2], pixel[3]);
    Color color;
    std::memcpy(static_cast<void*>(&color), pixel, sizeof color);
    return color;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at halves, so half a pixel is taken off: with a width of 4, u = 0.5 gives
    // 1.5, an even blend of columns 1 and 2.
    const Vector2 point = Vector2(u, v) * _size.ToVector2() - Vector2::Half;
    const int x = Math::FloorToInt(Math::Clamp(point.x, -1e9f, 1e9f));
    const int y = Math::FloorToInt(Math::Clamp(point.y, -1e9f, 1e9f));
    const Vector2 blend = point - Vector2Int{x, y}.ToVector2();
    return Color::Lerp(Color::Lerp(GetPixel(x, y), GetPixel(x + 1, y), blend.x),
                       Color::Lerp(GetPixel(x, y + 1), GetPixel(x + 1, y + 1), blend.x), blend.y);
}

std::vector<Color> Texture2D::GetPixels(RectInt area) const {
    // Reading brings no pixels along, so the largest count leaves only the bounds to be checked.
    RequireArea(area, SIZE_MAX);
    std::vector<Color> pixels;
    pixels.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = area.y; y < area.YMax(); ++y)
        for (int x = area.x; x < area.XMax(); ++x) pixels.push_back(GetPixel(x, y));
    return pixels;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> pixels(static_cast<size_t>(Width()) * Height());
    if (BytesPerPixel() == sizeof(Color32))
        std::memcpy(static_cast<void*>(pixels.data()), _data.data(), _data.size());
    else
        std::ranges::transform(GetPixels(), pixels.begin(), [](Color color) { return Color32(color); });
    return pixels;
}

void Texture2D::SetPixel(int x, int y, Color color) {
    uint8_t* pixel = &_data[Offset(x, y)];
    if (HoldsFloats()) {
        std::memcpy(pixel, &color, sizeof color);
        return;
    }
    // RGB24 has an alpha byte in memory as well, which is kept opaque here.
    const Color32 bytes(_format == TextureFormat::RGB24 ? color.WithAlpha(1) : color);
    if (_format == TextureFormat::Alpha8)
        *pixel = bytes.a;
    else
        std::memcpy(pixel, &bytes, sizeof bytes);
}

void Texture2D::SetPixels(RectInt area, std::span<const Color> pixels) {
    RequireArea(area, pixels.size());
    auto pixel = pixels.begin();
    for (int y = area.y; y < area.YMax(); ++y)
        for (int x = area.x; x < area.XMax(); ++x) SetPixel(x, y, *pixel++);
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    // Other formats need each pixel converted by SetPixel, even RGB24 with its equal size, whose
    // alpha must be forced to 1.
    if (_format != TextureFormat::RGBA32) return SetPixels(std::vector<Color>(pixels.begin(), pixels.end()));
    RequireArea({0, 0, Width(), Height()}, pixels.size());
    std::memcpy(_data.data(), pixels.data(), _data.size());
}

void Texture2D::Apply() {
    _isDirty = true;
    // Without a GL texture there is no binding that could be out of date.
    if (_gpu.Exists()) Gl::InvalidateBindings();
}

void Texture2D::Reinitialize(int width, int height) {
    // Throws before anything has changed when the size is out of range.
    _size = ValidSize({width, height});
    _data.assign(BytesPerPixel() * width * height, 0);
    _gpu.Release();
    _isDirty = true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    const auto bitmap = ImageCodec::Decode(bytes);
    // The sides are checked here so that Reinitialize cannot throw after the format has been
    // replaced.
    if (!bitmap || bitmap->Width > MAX_SIDE || bitmap->Height > MAX_SIDE) return false;
    // Has to precede Reinitialize, which sizes the memory by the format.
    _format = TextureFormat::RGBA32;
    Reinitialize(bitmap->Width, bitmap->Height);
    SetPixels32(bitmap->Pixels);
    return true;
}

void Texture2D::ReadPixels(RenderTexture& source, RectInt area, Vector2Int destination) {
    const bool isWholeCopy =
        source.Size() == _size && area == RectInt{0, 0, Width(), Height()} && destination == Vector2Int{};
    // Bytes can be taken over directly only for the whole picture; float textures go through
    // ReadColors to keep their precision.
    if (isWholeCopy && !HoldsFloats())
        SetPixels32(source.ReadBitmap().Pixels);
    else
        SetPixels({destination.x, destination.y, area.width, area.height}, source.ReadColors(area));
    Apply();
}

void Texture2D::Compress() {
    if (BytesPerPixel() == sizeof(Color32)) _format = TextureFormat::Compressed;
}

unsigned Texture2D::Upload() {
    // Exists is tested too, because a released GL texture has lost its pixels even if they did not
    // change since.
    if (!_isDirty && _gpu.Exists()) return _gpu.Acquire();
    const GLuint name = BindStorage();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width(), Height(), _format == TextureFormat::Alpha8 ? GL_RED : GL_RGBA,
                    HoldsFloats() ? GL_FLOAT : GL_UNSIGNED_BYTE, _data.data());
    if (_hasMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    _isDirty = false;
    return name;
}

Cubemap::Cubemap(int size, bool hasMipmaps) : Texture({size, size}, TextureFormat::RGBA32, hasMipmaps, false) {
    SetWrapMode(TextureWrapMode::Clamp);
    _faces.fill(std::vector<Color32>(static_cast<size_t>(size) * size));
}

Vector3 Cubemap::Direction(CubemapFace face, float u, float v) {
    const float s = 2 * u - 1;
    const float t = 2 * v - 1;
    // Follows the face layout of GL cube maps, in the order of CubemapFace. The middle of a face,
    // where s and t are 0, gives its axis.
    const Vector3 directions[] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
    return directions[static_cast<int>(face)].Normalized();
}

// Takes effect without an Apply, unlike the pixel calls of Texture2D.
void Cubemap::SetPixels(CubemapFace face, std::vector<Color32> pixels) {
    if (pixels.size() != _faces[0].size()) throw ArgumentException("The pixels do not match the size of the cube map");
    _faces[static_cast<int>(face)] = std::move(pixels);
    _isDirty = true;
    if (_gpu.Exists()) Gl::InvalidateBindings();
}

unsigned Cubemap::Upload() {
    if (!_isDirty && _gpu.Exists()) return _gpu.Acquire();
    const GLuint name = BindStorage();
    GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X;
    // GL numbers the six face targets consecutively in the order of CubemapFace, so counting up
    // matches each face with its target.
    for (const auto& face : _faces)
        glTexSubImage2D(target++, 0, 0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, face.data());
    if (_hasMipmaps) glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    _isDirty = false;
    return name;
}

} // namespace Engine
