/*
 * Owns the single EGL display, context and window surface of the process, and creates and deletes
 * GL objects for GpuResource. The context is made on first need, by EnsureContext or by SetWindow,
 * and stays when the window changes, so GL objects outlive a window. It is current on the thread
 * that made it, and GL calls belong there. A program that draws on a window should call SetWindow
 * before anything else needs GL, because a context that already exists keeps its display and
 * config.
 */
#include "engine/graphics/gl/Context.h"

#include "engine/core/Log.h"
#include "engine/graphics/gl/Bindings.h"
#include "engine/text/Strings.h"

#include <epoxy/egl.h>

namespace Engine {
namespace Gl {
namespace {

EGLDisplay display = EGL_NO_DISPLAY;
EGLConfig config = nullptr;
EGLContext context = EGL_NO_CONTEXT;
EGLSurface surface = EGL_NO_SURFACE;
int errorCount = 0;
std::optional<DriverFacts> driver;
bool keepsEveryTriangle = false;

/// Software rasterisers name themselves in their renderer: Mesa's two, and SwiftShader, alone or under a translator.
bool IsSoftwareRasteriser(const DriverFacts& facts) {
    // Lower case lets a renderer such as "SwiftShader" match, and searching for a part of the text
    // allows for versions and wrappers around the name.
    const std::string renderer = Strings::ToLower(facts.Renderer);
    return std::ranges::any_of(
        std::initializer_list<std::string_view>{"llvmpipe", "softpipe", "swiftshader", "software"},
        [&](std::string_view name) { return renderer.find(name) != std::string::npos; });
}

void TakeDriver(DriverFacts facts) {
    // Reads the facts before the next line moves them away.
    keepsEveryTriangle = IsSoftwareRasteriser(facts);
    driver = std::move(facts);
}

std::string DriverString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null on failure, which a std::string must not be built from.
    return text ? text : "";
}

void Check(bool succeeded, std::string_view action) {
    if (!succeeded) throw NotSupportedException(fmt::format("Cannot {} (EGL error {:#x})", action, eglGetError()));
}

void GLAPIENTRY OnDriverMessage(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message,
                                const void*) {
    // A shader that does not compile throws, with the compiler's whole log.
    if (type != GL_DEBUG_TYPE_ERROR || source == GL_DEBUG_SOURCE_SHADER_COMPILER) return;
    ++errorCount;
    Log::Error(fmt::format("GL error: {}", message));
}

void CreateContext(EGLDisplay chosenDisplay, EGLint surfaceType) {
    display = chosenDisplay;
    Check(eglInitialize(display, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_ES_API), "open the graphics driver");
    // The colour sizes are minimums, so configs with 10 bits can be among the results.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             surfaceType,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES3_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_NONE};
    EGLConfig candidates[256];
    EGLint count = 0;
    Check(eglChooseConfig(display, wanted, candidates, std::size(candidates), &count) && count > 0,
          "find a pixel format");
    // Deeper formats come first in the list, but windows take 8 bits.
    const auto eightBit = std::find_if(candidates, candidates + count, [](EGLConfig candidate) {
        EGLint bits = 0;
        return eglGetConfigAttrib(display, candidate, EGL_RED_SIZE, &bits) && bits == 8;
    });
    // Falls back to the first candidate when none has exactly 8 bits; the check above ensures that
    // there is one.
    config = eightBit == candidates + count ? candidates[0] : *eightBit;

    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    // No surface is attached yet; SetWindow does that later with the same context.
    Check(context && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context),
          "create an OpenGL ES 3.2 context");

    glEnable(GL_DEBUG_OUTPUT);
    // Makes the driver report within the faulty call and on its thread, so the handler can count
    // and log without a lock.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(OnDriverMessage, nullptr);
    // Rows in memory have no padding. With GL's default of 4, an Alpha8 texture 3 pixels wide
    // would be read as 4 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    // What a mesh without vertex colours reads.
    glVertexAttrib4f(3, 1, 1, 1, 1);
    // Facts that DescribeDriver gave before the context existed are kept.
    if (!driver) TakeDriver({DriverString(GL_RENDERER), DriverString(GL_VENDOR)});
}

} // namespace

void EnsureContext() {
    if (context) return;
    // The surfaceless platform needs no window system; otherwise the default display has to serve.
    const bool canGoSurfaceless = epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless");
    CreateContext(canGoSurfaceless ? eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr)
                                   : eglGetDisplay(EGL_DEFAULT_DISPLAY),
                  canGoSurfaceless ? EGL_PBUFFER_BIT : EGL_WINDOW_BIT);
}

bool HasContext() { return context != EGL_NO_CONTEXT; }

int ErrorCount() { return errorCount; }

const DriverFacts& Driver() {
    // Creating the context is what fills in the driver, so the optional has a value below.
    EnsureContext();
    return *driver;
}

// Declared for the tests alone (tests/support/engine/Driver.h): the library serves the driver that the context reports.
void DescribeDriver(DriverFacts facts) { TakeDriver(std::move(facts)); }

bool KeepsEveryTriangle() {
    EnsureContext();
    return keepsEveryTriangle;
}

void SetWindow(std::optional<NativeWindow> window) {
    if (surface) {
        // A surface that is still current is not destroyed until it is let go, so the context is
        // detached from it first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        eglDestroySurface(display, std::exchange(surface, EGL_NO_SURFACE));
    }
    if (!window) return;
    // Only a context made here uses the window's own display.
    if (!context) CreateContext(eglGetDisplay(static_cast<EGLNativeDisplayType>(window->Display)), EGL_WINDOW_BIT);
    surface = eglCreateWindowSurface(display, config, std::bit_cast<EGLNativeWindowType>(window->Window), nullptr);
    Check(surface && eglMakeCurrent(display, surface, surface, context), "draw on the window");
    // The host paces the frames.
    eglSwapInterval(display, 0);
}

bool HasWindow() { return surface != EGL_NO_SURFACE; }

Vector2Int WindowSize() {
    Vector2Int size;
    eglQuerySurface(display, surface, EGL_WIDTH, &size.x);
    eglQuerySurface(display, surface, EGL_HEIGHT, &size.y);
    return size;
}

void SwapBuffers() { eglSwapBuffers(display, surface); }

} // namespace Gl

namespace {
int liveResources = 0;
}

// Gives the existing name, or creates one and with it, if need be, the context.
unsigned GpuResource::Acquire() {
    if (_name) return _name;
    Gl::EnsureContext();
    switch (_kind) {
    case Kind::Texture: glGenTextures(1, &_name); break;
    case Kind::Buffer: glGenBuffers(1, &_name); break;
    case Kind::VertexArray: glGenVertexArrays(1, &_name); break;
    case Kind::Renderbuffer: glGenRenderbuffers(1, &_name); break;
    }
    // Adds 1 or 0, and Release subtracts the same, so uncounted resources never show in LiveCount.
    liveResources += _isCounted;
    return _name;
}

void GpuResource::Release() {
    if (!_name) return;
    switch (_kind) {
    case Kind::Texture: glDeleteTextures(1, &_name); break;
    case Kind::Buffer: glDeleteBuffers(1, &_name); break;
    case Kind::VertexArray: glDeleteVertexArrays(1, &_name); break;
    case Kind::Renderbuffer: glDeleteRenderbuffers(1, &_name); break;
    }
    // Makes a second Release do nothing and lets a later Acquire create a new object.
    _name = 0;
    liveResources -= _isCounted;
    // GL may hand out a deleted name again, so a binding remembered by name could pass for the new
    // object.
    Gl::InvalidateBindings();
}

int GpuResource::LiveCount() { return liveResources; }

} // namespace Engine
