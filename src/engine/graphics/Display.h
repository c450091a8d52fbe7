#pragma once

#include "engine/core/Event.h"
#include "engine/graphics/RenderTexture.h"

namespace Engine {

/// A host's surface, in EGL's native types.
struct NativeWindow {
    void* Display = nullptr;
    uintptr_t Window = 0;
};

/// The picture on the screen: all enabled cameras, then the overlay, drawn into an offscreen sRGB target.
///
/// While there is a window it is drawn and presented in every frame. Without one it is drawn only when it is captured,
/// so that frames cost nothing and no GL context is made until somebody looks.
namespace Display {

/// Give the first window before anything is drawn, since the context is made on its display. An empty one ends it.
void SetWindow(std::optional<NativeWindow> window);
/// Draws every frame even without a window.
void SetDrawsEveryFrame(bool draws);
bool DrawsEveryFrame();

/// As large as the screen, with a depth and stencil buffer.
RenderTexture& Target();
/// Raised after the cameras, with the whole target bound, its depth and stencil cleared, and matrices under which
/// x and y are pixels and z does not matter.
Event<>& DrawOverlay();

/// Draws the screen now and reads it back; it is opaque. After `co_await EndOfFrame()` it is that frame's picture.
Bitmap Capture();
/// How many errors the GL driver has reported; each is also logged.
int GlErrorCount();

} // namespace Display
} // namespace Engine
