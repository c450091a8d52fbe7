#pragma once

#include "engine/graphics/Graphics.h"
#include "engine/graphics/pipeline/RenderGraph.h"

namespace QudaPlatform {

using namespace Engine;

// A texture for random writes holds half floats, because a compute shader cannot write sRGB.

/// Textures for one frame of the graph. They are never cleared: `clearBuffer` only logs a warning that says so.
/// The shared kinds give back an existing handle that is valid.
namespace GraphRTUtils {

TextureHandle CreateColorBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                bool clearBuffer = false, bool enableRandomWrite = false);
TextureHandle CreateFloatBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                bool clearBuffer = false);
TextureHandle CreateDepthBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                bool clearBuffer = false);
TextureHandle CreateSharedColorBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                      TextureHandle existingHandle, bool clearBuffer = false);
TextureHandle CreateSharedDepthBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                      TextureHandle existingHandle, bool clearBuffer = false);
TextureHandle CreateSharedShadowBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                       TextureHandle existingHandle, bool clearBuffer = false);

} // namespace GraphRTUtils

/// Targets that the caller owns, with the same warning. The shared kinds keep an existing target of the right size, and
/// destroy one of another.
namespace UnsafeRTUtils {

Ref<RenderTexture> CreateColorBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer = false,
                                     bool enableRandomWrite = false);
Ref<RenderTexture> CreateFloatBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer = false);
Ref<RenderTexture> CreateDepthBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer = false);
Ref<RenderTexture> CreateSharedColorBuffer(const std::string& name, Vector2Int resolution, RenderTexture* existing,
                                           bool clearBuffer = false, bool enableRandomWrite = false);
Ref<RenderTexture> CreateSharedDepthBuffer(const std::string& name, Vector2Int resolution, RenderTexture* existing,
                                           bool clearBuffer = false);
Ref<RenderTexture> CreateSharedShadowBuffer(const std::string& name, Vector2Int resolution, RenderTexture* existing,
                                            bool clearBuffer = false);

} // namespace UnsafeRTUtils

/// Graph textures that are named after their camera, and that a pass of their own clears when asked.
class RTUtils {
public:
    RTUtils(RenderGraph& graph, const Camera& camera) : _graph(graph), _camera(camera) {}

    TextureHandle CreateColorBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer,
                                    bool enableRandomWrite = false, std::optional<TextureFormat> customFormat = {},
                                    bool generateMips = false) const;
    TextureHandle CreateFloatBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer) const;
    TextureHandle CreateFloat2Buffer(const std::string& name, Vector2Int resolution, bool clearBuffer) const;
    TextureHandle CreateDepthBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer) const;
    TextureHandle CreateShadowBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer) const;
    /// These resize and give back an existing handle that is valid.
    TextureHandle CreateSharedColorBuffer(const std::string& name, Vector2Int resolution, TextureHandle existingHandle,
                                          bool clearBuffer, bool enableRandomWrite = false) const;
    TextureHandle CreateSharedDepthBuffer(const std::string& name, Vector2Int resolution, TextureHandle existingHandle,
                                          bool clearBuffer) const;
    TextureHandle CreateSharedShadowBuffer(const std::string& name, Vector2Int resolution, TextureHandle existingHandle,
                                           bool clearBuffer) const;
    static void CleanupRenderTexture(const TextureHandle& textureHandle);

private:
    TextureHandle Create(const std::string& name, const RenderTextureDescription& description, bool clearBuffer,
                         const TextureHandle& existing = {}) const;

    RenderGraph& _graph;
    const Camera& _camera;
};

namespace UnsafeBlitExtensions {

/// What a blit may be given besides its textures and material.
struct BlitOptions {
    /// The whole destination unless given.
    std::optional<RectInt> Viewport;
    const MaterialPropertyBlock* Properties = nullptr;
    int Pass = 0;
};

/// Makes `destination` the target and covers it through the material, or with a copy. `source` is its "_MainTex".
void Blit(Texture* source, RenderTexture* destination, const Material* material = nullptr,
          const BlitOptions& options = {});

} // namespace UnsafeBlitExtensions
} // namespace QudaPlatform
