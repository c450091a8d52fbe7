#pragma once

#include "engine/graphics/Display.h"

#include <epoxy/gl.h>

#include <string>

/// The one GL ES context, current on the main thread.
namespace Engine::Gl {

/// Creates the context on first use: on the window's display when there is a window, otherwise without any surface.
void EnsureContext();
bool HasContext();
/// How many errors the driver has reported; each is also logged.
int ErrorCount();

/// What the driver says it is: its `GL_RENDERER` and `GL_VENDOR`.
struct DriverFacts {
    std::string Renderer;
    std::string Vendor;
};
/// As the driver reports it once the context is made, unless described.
const DriverFacts& Driver();
/// Whether the driver rasterises on the processor and keeps every triangle that it is handed, wherever it covers
/// pixels, until it has drawn it: what a software rasteriser reports as its renderer.
bool KeepsEveryTriangle();

void SetWindow(std::optional<NativeWindow> window);
bool HasWindow();
Vector2Int WindowSize();
void SwapBuffers();

/// For code that binds a framebuffer of its own: the next draw binds the active target again.
void InvalidateTarget();
/// Opens the colour, depth and stencil masks, for a clear.
void AllowAllWrites();
/// Draws a texture over the whole window.
void DrawToWindow(Texture& picture);

} // namespace Engine::Gl
