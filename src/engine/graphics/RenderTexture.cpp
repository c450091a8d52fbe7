/*
 * Allocates, clears, pools and reads back textures that are drawn into. GL storage is made by
 * Upload() on first use, and Release() or Resize() drop it so that the next use allocates afresh.
 * The pool is a list of spares with the frame of their release: GetTemporary() takes one out,
 * ReleaseTemporary() puts it back and TrimTemporaries() drops the old ones. Clearing and reading
 * go through a short-lived framebuffer, after which the tracked target is marked as out of date.
 */
#include "engine/graphics/RenderTexture.h"

#include "engine/async/Time.h"
#include "engine/core/Collections.h"
#include "engine/graphics/gl/Context.h"

namespace Engine {
namespace {

/// Long enough to outlast the quiet moments of a scene that is drawn on demand.
constexpr int FRAMES_KEPT = 120;

struct Spare {
    Ref<RenderTexture> Texture;
    int ReleaseFrame;
};

// Allocated once and not deleted, so no spare is released by static destructors at exit, when the
// GL context may be gone.
std::vector<Spare>& Spares() {
    static auto& spares = *new std::vector<Spare>;
    return spares;
}

int allocationCount = 0;

/// Binds a framebuffer of the engine's own with these attachments, without disturbing the active target.
class ScratchFramebuffer {
public:
    ScratchFramebuffer(GLenum attachment, GLuint texture, GLuint depthBuffer) {
        glGenFramebuffers(1, &_name);
        glBindFramebuffer(GL_FRAMEBUFFER, _name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
        if (depthBuffer)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }

    // Deleting a bound framebuffer returns the binding to 0, so the engine has to bind its target
    // again before it draws on.
    ~ScratchFramebuffer() {
        glDeleteFramebuffers(1, &_name);
        Gl::InvalidateTarget();
    }

private:
    GLuint _name = 0;
};

} // namespace

// A texture of depth format is itself the depth attachment and gets no second buffer.
RenderTexture::RenderTexture(const RenderTextureDescription& description)
    : Texture(description.Size, description.Format, description.HasMipmaps, description.IsLinear),
      _hasDepthBuffer(description.HasDepthBuffer && description.Format != TextureFormat::Depth) {
    Filter = description.Filter;
    SetWrapMode(TextureWrapMode::Clamp);
}

// `depthBits` merely says whether there is a depth buffer: 16 and 24 both give 24 bits of depth
// with 8 of stencil.
RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format, bool isLinear)
    : RenderTexture(
          {.Size = {width, height}, .Format = format, .HasDepthBuffer = depthBits > 0, .IsLinear = isLinear}) {}

Ref<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescription& description) {
    auto& spares = Spares();
    // The latest first, so that those which are no longer needed grow old.
    for (int index = Count(spares) - 1; index >= 0; --index) {
        // The whole description must match, the current filter included, so a texture whose Filter
        // was changed serves other requests than before.
        if (spares[index].Texture->IsDestroyed() || spares[index].Texture->Description() != description) continue;
        Ref<RenderTexture> texture = std::move(spares[index].Texture);
        spares.erase(spares.begin() + index);
        return texture;
    }
    return Make<RenderTexture>(description);
}

void RenderTexture::ReleaseTemporary(Ref<RenderTexture> texture) {
    if (texture) Spares().push_back({std::move(texture), Time::FrameCount()});
}

void RenderTexture::TrimTemporaries() {
    // A texture released in frame 100 is still kept in frame 220 and dropped in frame 221.
    std::erase_if(Spares(), [](const Spare& spare) { return Time::FrameCount() - spare.ReleaseFrame > FRAMES_KEPT; });
}

void RenderTexture::ClearTemporaries() { Spares().clear(); }

int RenderTexture::AllocationCount() { return allocationCount; }

// Filled by position, so the order must follow the fields of RenderTextureDescription.
RenderTextureDescription RenderTexture::Description() const {
    return {_size, _format, _hasDepthBuffer, _isLinear, _hasMipmaps, Filter};
}

// Both buffers go together, since Upload() gives the depth buffer the size that the texture has at
// that time.
void RenderTexture::Release() {
    if (IsCreated()) Gl::InvalidateTarget();
    _gpu.Release();
    _depthBuffer.Release();
}

void RenderTexture::Resize(Vector2Int size) {
    if (size == _size) return;
    _size = ValidSize(size);
    Release();
}

void RenderTexture::OnDestroy() { Release(); }

void RenderTexture::GenerateMipmaps() {
    // Create() clears new storage, but on an existing texture it just fetches the name, so the
    // texture is bound separately for glGenerateMipmap, which works on the bound one.
    Create();
    BindStorage();
    glGenerateMipmap(GL_TEXTURE_2D);
}

unsigned RenderTexture::Upload() {
    if (IsCreated()) return _gpu.Acquire();
    const GLuint name = BindStorage();
    ++allocationCount;
    if (_hasDepthBuffer) {
        glBindRenderbuffer(GL_RENDERBUFFER, DepthBuffer());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
    }
    const ScratchFramebuffer framebuffer(_format == TextureFormat::Depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0,
                                         name, DepthBuffer());
    // glClear respects the scissor box and the write masks, so whatever the last draw left behind
    // would keep parts of the new storage uncleared.
    glDisable(GL_SCISSOR_TEST);
    Gl::AllowAllWrites();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return name;
}

// `pixels` must have room for four components of `type` per pixel, whatever the format stores. A
// texture not yet created is allocated and cleared first, so it reads as transparent black.
void RenderTexture::Read(RectInt area, unsigned type, void* pixels) {
    if (_format == TextureFormat::Depth) throw NotSupportedException("Depths cannot be read back");
    const ScratchFramebuffer framebuffer(GL_COLOR_ATTACHMENT0, Upload(), 0);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, type, pixels);
}

std::vector<Color> RenderTexture::ReadColors(RectInt area) {
    if (area.width < 0 || area.height < 0) throw ArgumentOutOfRangeException("An area cannot have a negative size");
    const size_t count = static_cast<size_t>(area.width) * area.height;
    // Relies on the order of TextureFormat: from RFloat on, values are read as floats, and before
    // it as bytes.
    if (_format >= TextureFormat::RFloat) {
        std::vector<Color> colors(count);
        Read(area, GL_FLOAT, colors.data());
        return colors;
    }
    std::vector<Color32> bytes(count);
    Read(area, GL_UNSIGNED_BYTE, bytes.data());
    return {bytes.begin(), bytes.end()};
}

Bitmap RenderTexture::ReadBitmap() {
    const RectInt whole{0, 0, Width(), Height()};
    if (_format >= TextureFormat::RFloat)
        return {Width(), Height(), Map(ReadColors(whole), [](Color color) { return Color32(color); })};
    Bitmap bitmap{Width(), Height(), std::vector<Color32>(static_cast<size_t>(Width()) * Height())};
    Read(whole, GL_UNSIGNED_BYTE, bitmap.Pixels.data());
    return bitmap;
}

} // namespace Engine
