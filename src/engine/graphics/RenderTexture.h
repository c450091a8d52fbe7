#pragma once

#include "engine/graphics/Texture.h"

namespace Engine {

/// The shape of a render texture.
struct RenderTextureDescription {
    Vector2Int Size;
    TextureFormat Format = TextureFormat::RGBA32;
    /// A depth and stencil buffer beside the colour, which cannot be sampled.
    bool HasDepthBuffer = false;
    bool IsLinear = false;
    bool HasMipmaps = false;
    FilterMode Filter = FilterMode::Bilinear;

    bool operator==(const RenderTextureDescription&) const = default;
};

/// A texture that is drawn into. It is clamped, and starts transparent black with the farthest depth.
class RenderTexture : public Texture {
public:
    explicit RenderTexture(const RenderTextureDescription& description);
    RenderTexture(int width, int height, int depthBits = 24, TextureFormat format = TextureFormat::RGBA32,
                  bool isLinear = false);

    /// A pooled texture with leftover content. Those that stay unused for a few frames are freed.
    static Ref<RenderTexture> GetTemporary(const RenderTextureDescription& description);
    static void ReleaseTemporary(Ref<RenderTexture> texture);
    static void TrimTemporaries();
    /// Frees every pooled texture that is not in use.
    static void ClearTemporaries();
    /// How many times GL storage was allocated for a render texture so far.
    static int AllocationCount();

    RenderTextureDescription Description() const;
    bool HasDepthBuffer() const { return _hasDepthBuffer; }
    /// Allocates now what would otherwise be allocated on first use.
    void Create() { Upload(); }
    bool IsCreated() const { return _gpu.Exists(); }
    /// Frees the GL memory and so loses the content; the texture can be used again.
    void Release();
    /// Loses the content, unless the size stays.
    void Resize(Vector2Int size);
    void GenerateMipmaps();

    /// The stored values of an area, row by row from the bottom: sRGB for a colour target, raw for a float one.
    std::vector<Color> ReadColors(RectInt area);
    Bitmap ReadBitmap();

    unsigned Upload() override;
    /// For the engine: the GL name of the depth and stencil buffer, or 0.
    unsigned DepthBuffer() { return _hasDepthBuffer ? _depthBuffer.Acquire() : 0; }

protected:
    void OnDestroy() override;

private:
    void Read(RectInt area, unsigned type, void* pixels);

    bool _hasDepthBuffer;
    GpuResource _depthBuffer{GpuResource::Kind::Renderbuffer};
};

} // namespace Engine
