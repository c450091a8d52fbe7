/*
 * Creates render textures in three ways that share the same few descriptions of size, format and
 * filter. GraphRTUtils asks the graph for textures, UnsafeRTUtils allocates targets that outlive a
 * frame, and RTUtils sends each request through its private Create, which names, resizes and
 * clears. The shared variants differ in what they do with an existing texture: the graph functions
 * return it untouched, the unsafe ones replace it when the size differs, and RTUtils resizes it in
 * place. Blit at the end draws a full-screen pass into such a target.
 */
#include "rendering/pipeline/RTUtils.h"

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"

namespace QudaPlatform {
namespace {

// Without random writes the format is RGBA32, with them RGBAHalf; the filter stays at the
// description's default.
RenderTextureDescription ColorTarget(Vector2Int size, bool enableRandomWrite) {
    return {size, enableRandomWrite ? TextureFormat::RGBAHalf : TextureFormat::RGBA32};
}

// Point filtering makes a sample return one stored texel, so that neighbouring depths or values
// are not averaged into one that no surface has.
RenderTextureDescription PointTarget(Vector2Int size, TextureFormat format) {
    return {.Size = size, .Format = format, .Filter = FilterMode::Point};
}

// Differs from a depth PointTarget only in leaving the filter at the description's default.
RenderTextureDescription FilteredDepthTarget(Vector2Int size) { return {size, TextureFormat::Depth}; }

void WarnIf(bool clearBuffer, std::string_view buffer) {
    if (!clearBuffer) return;
    Log::Warning(fmt::format(
        "Clearing the {} using a render pass is currently disabled. Ensure that the buffer is cleared "
        "appropriately before use, as this may lead to unintended visual artifacts if not handled correctly.",
        buffer));
}

Ref<RenderTexture> Allocate(const std::string& name, const RenderTextureDescription& description,
                            RenderTexture* existing = nullptr) {
    // Only the size decides whether a target is kept. Its name and format are not compared, so a
    // caller that needs another format at the same size must not pass the old target.
    if (existing && existing->Size() == description.Size) return existing;
    // The old target is destroyed before the new one is made. Callers must store the returned
    // reference in place of the one they passed in, since that one now refers to a destroyed
    // texture.
    if (existing) existing->DestroyImmediate();
    auto target = Make<RenderTexture>(description);
    target->Name = name;
    return target;
}

} // namespace

namespace GraphRTUtils {

TextureHandle CreateColorBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution, bool clearBuffer,
                                bool enableRandomWrite) {
    WarnIf(clearBuffer, "color buffer");
    return graph.CreateTexture(name, ColorTarget(resolution, enableRandomWrite));
}

TextureHandle CreateFloatBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution, bool clearBuffer) {
    WarnIf(clearBuffer, "float buffer");
    return graph.CreateTexture(name, PointTarget(resolution, TextureFormat::RFloat));
}

TextureHandle CreateDepthBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution, bool clearBuffer) {
    WarnIf(clearBuffer, "depth buffer");
    return graph.CreateTexture(name, PointTarget(resolution, TextureFormat::Depth));
}

TextureHandle CreateSharedColorBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                      TextureHandle existingHandle, bool clearBuffer) {
    WarnIf(clearBuffer, "buffer");
    // A valid handle comes back as it is, without a look at its size or format; the resolution
    // matters only for a new texture. The warning above is logged in both cases.
    return existingHandle.IsValid() ? existingHandle : graph.CreateTexture(name, {resolution, TextureFormat::RGBAHalf});
}

TextureHandle CreateSharedDepthBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                      TextureHandle existingHandle, bool clearBuffer) {
    WarnIf(clearBuffer, "depth buffer");
    return existingHandle.IsValid() ? existingHandle : graph.CreateTexture(name, FilteredDepthTarget(resolution));
}

TextureHandle CreateSharedShadowBuffer(RenderGraph& graph, const std::string& name, Vector2Int resolution,
                                       TextureHandle existingHandle, bool clearBuffer) {
    // This test precedes the warning, so asking to clear a shadow map that already exists logs
    // nothing, unlike with the shared colour and depth buffers.
    if (existingHandle.IsValid()) return existingHandle;
    WarnIf(clearBuffer, "shadow buffer");
    return graph.CreateTexture(name, FilteredDepthTarget(resolution));
}

} // namespace GraphRTUtils

namespace UnsafeRTUtils {

Ref<RenderTexture> CreateColorBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer,
                                     bool enableRandomWrite) {
    WarnIf(clearBuffer, "color buffer");
    return Allocate(name, ColorTarget(resolution, enableRandomWrite));
}

Ref<RenderTexture> CreateFloatBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer) {
    WarnIf(clearBuffer, "float buffer");
    return Allocate(name, PointTarget(resolution, TextureFormat::RFloat));
}

Ref<RenderTexture> CreateDepthBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer) {
    WarnIf(clearBuffer, "depth buffer");
    return Allocate(name, PointTarget(resolution, TextureFormat::Depth));
}

Ref<RenderTexture> CreateSharedColorBuffer(const std::string& name, Vector2Int resolution, RenderTexture* existing,
                                           bool clearBuffer, bool enableRandomWrite) {
    WarnIf(clearBuffer, "buffer");
    return Allocate(name, ColorTarget(resolution, enableRandomWrite), existing);
}

Ref<RenderTexture> CreateSharedDepthBuffer(const std::string& name, Vector2Int resolution, RenderTexture* existing,
                                           bool clearBuffer) {
    WarnIf(clearBuffer, "depth buffer");
    return Allocate(name, FilteredDepthTarget(resolution), existing);
}

Ref<RenderTexture> CreateSharedShadowBuffer(const std::string& name, Vector2Int resolution, RenderTexture* existing,
                                            bool clearBuffer) {
    // Allocation has to come before the warning, which is meant for new targets only: a different
    // pointer shows that the existing one was not kept.
    auto target = Allocate(name, FilteredDepthTarget(resolution), existing);
    WarnIf(clearBuffer && target.Get() != existing, "shadow buffer");
    return target;
}

} // namespace UnsafeRTUtils

TextureHandle RTUtils::Create(const std::string& name, const RenderTextureDescription& description, bool clearBuffer,
                              const TextureHandle& existing) const {
    // For a camera object called "Main", the name "Depth" becomes "Main_Depth" and its clearing
    // pass "Clear Main_Depth". An existing texture keeps its own name, and the full name then
    // serves the pass alone.
    const std::string fullName = _camera.ObjectName() + "_" + name;
    const TextureHandle handle = existing.IsValid() ? existing : _graph.CreateTexture(fullName, description);
    // Only the size is taken from the description; an existing texture keeps its format, filter
    // and mipmap setting.
    if (existing.IsValid()) existing.Get()->Resize(description.Size);
    if (clearBuffer) {
        // The pass is added before the handle is returned, and so ahead of any pass that the
        // caller adds to use the texture. The handle is captured by value, so that the pass does
        // not depend on the locals of this call.
        _graph.AddPass("Clear " + fullName, [handle] {
            // The format is read from the texture and not from the description, because an
            // existing texture may have another one. It decides whether the texture is bound as
            // depth or as colour.
            const bool isDepth = handle.Get()->Format() == TextureFormat::Depth;
            Graphics::SetRenderTarget(isDepth ? RenderTarget{.Depth = handle} : RenderTarget{handle});
            Graphics::Clear(Color::Black);
        });
    }
    return handle;
}

TextureHandle RTUtils::CreateColorBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer,
                                         bool enableRandomWrite, std::optional<TextureFormat> customFormat,
                                         bool generateMips) const {
    RenderTextureDescription description = ColorTarget(resolution, enableRandomWrite);
    // A custom format wins over the one chosen for random writes: with random writes and RFloat
    // the result is RFloat. A caller that passes both must pick a format that can be written.
    description.Format = customFormat.value_or(description.Format);
    description.HasMipmaps = generateMips;
    return Create(name, description, clearBuffer);
}

TextureHandle RTUtils::CreateFloatBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer) const {
    return Create(name, PointTarget(resolution, TextureFormat::RFloat), clearBuffer);
}

TextureHandle RTUtils::CreateFloat2Buffer(const std::string& name, Vector2Int resolution, bool clearBuffer) const {
    return Create(name, {resolution, TextureFormat::RGHalf}, clearBuffer);
}

TextureHandle RTUtils::CreateDepthBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer) const {
    // The empty handle is not valid, so Create always makes a new texture here. CreateShadowBuffer
    // works in the same way.
    return CreateSharedDepthBuffer(name, resolution, {}, clearBuffer);
}

TextureHandle RTUtils::CreateShadowBuffer(const std::string& name, Vector2Int resolution, bool clearBuffer) const {
    return CreateSharedShadowBuffer(name, resolution, {}, clearBuffer);
}

TextureHandle RTUtils::CreateSharedColorBuffer(const std::string& name, Vector2Int resolution,
                                               TextureHandle existingHandle, bool clearBuffer,
                                               bool enableRandomWrite) const {
    // Whether random writes are enabled affects new textures only, since it does no more than
    // select the format.
    return Create(name, ColorTarget(resolution, enableRandomWrite), clearBuffer, existingHandle);
}

TextureHandle RTUtils::CreateSharedDepthBuffer(const std::string& name, Vector2Int resolution,
                                               TextureHandle existingHandle, bool clearBuffer) const {
    // Point filtered, whereas the functions of this name in the two namespaces above use the
    // default filter.
    return Create(name, PointTarget(resolution, TextureFormat::Depth), clearBuffer, existingHandle);
}

TextureHandle RTUtils::CreateSharedShadowBuffer(const std::string& name, Vector2Int resolution,
                                                TextureHandle existingHandle, bool clearBuffer) const {
    return Create(name, FilteredDepthTarget(resolution), clearBuffer, existingHandle);
}

void RTUtils::CleanupRenderTexture(const TextureHandle& textureHandle) {
    // An invalid handle is ignored, so this can be called for a texture that was never created.
    if (textureHandle.IsValid()) textureHandle.Get()->Release();
}

void UnsafeBlitExtensions::Blit(Texture* source, RenderTexture* destination, const Material* material,
                                const BlitOptions& options) {
    // The target is set before the viewport, because a new target starts with a viewport that
    // covers it whole; in the other order the requested rectangle would be lost.
    Graphics::SetRenderTarget({destination});
    if (options.Viewport) Graphics::SetViewport(*options.Viewport);
    Graphics::DrawFullScreen(source, material, options.Pass, options.Properties);
}

} // namespace QudaPlatform
