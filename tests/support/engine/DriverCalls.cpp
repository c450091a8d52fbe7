/*
 * Swaps four of the loader's global function pointers for counting versions that pass the call on
 * to the driver. The replacements are plain functions, so they reach the living DriverCalls
 * through a file-wide pointer, and its destructor puts the earlier pointers back. DescribedDriver
 * does the same kind of swap for the driver's description.
 */
#include "support/engine/DriverCalls.h"

#include <epoxy/egl.h>

namespace Testing {
namespace {

DriverCalls* current = nullptr;

/// The driver's own entry points, asked of EGL: what the engine calls may still be the loader's stub, which would call
/// whatever stands in its place.
template <class Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

struct Saved {
    PFNGLFENCESYNCPROC FenceSync;
    PFNGLCLIENTWAITSYNCPROC ClientWaitSync;
    PFNGLDRAWELEMENTSPROC DrawElements;
    PFNGLDRAWELEMENTSINSTANCEDPROC DrawElementsInstanced;
};
// What the loader's pointers held before the swap, to be restored; the entry points below are the
// ones called meanwhile.
Saved before;
Saved real;

GLsync EPOXY_CALLSPEC FenceSync(GLenum condition, GLbitfield flags) {
    ++current->Fences;
    return real.FenceSync(condition, flags);
}

GLenum EPOXY_CALLSPEC ClientWaitSync(GLsync fence, GLbitfield flags, GLuint64 timeout) {
    ++current->Waits;
    // With StuckWaits at 2, two waits time out without reaching the driver and the third is passed
    // on; Waits then stands at 3.
    if (current->StuckWaits > 0) {
        --current->StuckWaits;
        return GL_TIMEOUT_EXPIRED;
    }
    return real.ClientWaitSync(fence, flags, timeout);
}

void EPOXY_CALLSPEC DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++current->Draws;
    real.DrawElements(mode, count, type, indices);
}

void EPOXY_CALLSPEC DrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                          GLsizei instances) {
    ++current->Draws;
    real.DrawElementsInstanced(mode, count, type, indices, instances);
}

} // namespace

DriverCalls::DriverCalls() {
    // A second instance would save the first one's replacements as the originals and take over its
    // counts.
    if (current) throw std::logic_error("One DriverCalls at a time");
    // The entry points are looked up only once a context exists.
    Engine::Gl::EnsureContext();
    real = {Real<PFNGLFENCESYNCPROC>("glFenceSync"), Real<PFNGLCLIENTWAITSYNCPROC>("glClientWaitSync"),
            Real<PFNGLDRAWELEMENTSPROC>("glDrawElements"),
            Real<PFNGLDRAWELEMENTSINSTANCEDPROC>("glDrawElementsInstanced")};
    // Checked before any pointer is changed: a constructor that throws gets no destructor call to
    // undo the swap.
    if (!real.FenceSync || !real.ClientWaitSync || !real.DrawElements || !real.DrawElementsInstanced)
        throw std::runtime_error("The driver does not give its entry points");
    before = {epoxy_glFenceSync, epoxy_glClientWaitSync, epoxy_glDrawElements, epoxy_glDrawElementsInstanced};
    current = this;
    epoxy_glFenceSync = FenceSync;
    epoxy_glClientWaitSync = ClientWaitSync;
    epoxy_glDrawElements = DrawElements;
    epoxy_glDrawElementsInstanced = DrawElementsInstanced;
}

DriverCalls::~DriverCalls() {
    epoxy_glFenceSync = before.FenceSync;
    epoxy_glClientWaitSync = before.ClientWaitSync;
    epoxy_glDrawElements = before.DrawElements;
    epoxy_glDrawElementsInstanced = before.DrawElementsInstanced;
    current = nullptr;
}

// The present description is read before it is replaced, so nested instances unwind to the outer
// one's facts.
DescribedDriver::DescribedDriver(Engine::Gl::DriverFacts facts) : _reported(Engine::Gl::Driver()) {
    Engine::Gl::DescribeDriver(std::move(facts));
}

DescribedDriver::~DescribedDriver() { Engine::Gl::DescribeDriver(std::move(_reported)); }

} // namespace Testing
