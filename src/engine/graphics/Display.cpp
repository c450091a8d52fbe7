/*
 * Draws the cameras and then the overlay into one off-screen texture of the screen's size. The
 * render hook does this each frame while a window is set or drawing was asked for, then copies the
 * texture to the window, if any. Capture runs the same drawing on demand and reads the texture
 * back.
 */
#include "engine/graphics/Display.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/gl/Context.h"
#include "engine/graphics/pipeline/RenderPipeline.h"

namespace Engine::Display {
namespace {

constexpr float OVERLAY_DEPTH_RANGE = 100000;

bool drawsEveryFrame = false;

void Draw() {
    const Graphics::StateScope scope;
    RenderTexture& target = Target();
    Graphics::SetRenderTarget({&target});
    Graphics::Clear(Color::Black);
    Guarded([] { RenderPipeline::RenderCameras(Camera::AllEnabled()); });

    const Vector2 size = target.Size().ToVector2();
    // Without this, the depth of the scene could hide the overlay.
    Graphics::ClearDepth();
    // One unit is one pixel, with the origin at a corner; the z flip makes +z point away from the
    // viewer, as for cameras.
    Graphics::SetViewProjection(Matrix4x4::Scale({1, 1, -1}),
                                Matrix4x4::Ortho(0, size.x, 0, size.y, -OVERLAY_DEPTH_RANGE, OVERLAY_DEPTH_RANGE));
    DrawOverlay()();
}

void RenderFrame() {
    RenderTexture::TrimTemporaries();
    if (DrawsEveryFrame()) Draw();
    if (!Gl::HasWindow()) return;
    Gl::DrawToWindow(Target());
    Gl::SwapBuffers();
}

const FrameHook RENDER_HOOK{FrameStage::Render, &RenderFrame};

} // namespace

void SetWindow(std::optional<NativeWindow> window) { Gl::SetWindow(window); }

void SetDrawsEveryFrame(bool draws) { drawsEveryFrame = draws; }

bool DrawsEveryFrame() { return drawsEveryFrame || Gl::HasWindow(); }

RenderTexture& Target() {
    static const Ref<RenderTexture>& kept = MakePermanent<RenderTexture>(1, 1);
    RenderTexture& target = *kept;
    // Sized on every call, so the texture follows turns and resizes; sides stay at least 1.
    target.Resize({std::max(Screen::Width(), 1), std::max(Screen::Height(), 1)});
    return target;
}

Event<>& DrawOverlay() {
    static auto& event = *new Event<>;
    return event;
}

Bitmap Capture() {
    Draw();
    Bitmap bitmap = Target().ReadBitmap();
    // Drawing may leave other alpha values, such as the 0 of a camera's default background, which
    // would make the picture see-through.
    for (Color32& pixel : bitmap.Pixels) pixel.a = 255;
    return bitmap;
}

int GlErrorCount() { return Gl::ErrorCount(); }

} // namespace Engine::Display
