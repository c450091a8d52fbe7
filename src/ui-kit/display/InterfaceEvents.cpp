/*
 * Keeps one shared record of the screen's size, orientation and layout, and compares it with the
 * real screen before each render. `OnApplicationStart` fills the record without raising events and
 * hooks the poll, which then raises an event for what differs; `OnApplicationQuit` unhooks and
 * empties it. A start can come from the frame loop, the first frame or the first question about
 * the layout, whichever is earliest.
 */
#include "ui-kit/display/InterfaceEvents.h"

#include "engine/async/FrameLoop.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/OrientationHandler.h"

namespace QudaPlatform::InterfaceEvents {
namespace {

/// What the last poll saw.
struct SeenScreen {
    Vector2Int Size;
    ScreenOrientation Orientation = ScreenOrientation::AutoRotation;
    DeviceLayout Layout = DeviceLayout::Unknown;
};

SeenScreen seen;
bool hasStarted = false;

/// Frames may run, and screens may ask, before anybody has announced the start.
void EnsureStarted() {
    // The flag spares a second start here, but the frame loop's own start event still runs
    // `OnApplicationStart` again.
    if (!hasStarted) OnApplicationStart();
}

const FrameHook FIRST_FRAME(FrameStage::Input, EnsureStarted);
[[maybe_unused]] const bool IS_HOOKED = [] {
    FrameLoop::Started() += OnApplicationStart;
    return true;
}();

DeviceLayout LayoutFor(int pixelWidth) {
    // Breakpoints are in points, so pixels are divided by the scale first: 1000 pixels at scale 3
    // give 333.
    return BreakpointUtility::GetLayoutForWidth(
        Math::TruncateToInt(pixelWidth / DisplayUtility::GetDisplayScaleFactor()));
}

ScreenOrientation HandlerOrientation() { return DisplayUtility::GetOrientationHandler()->GetCurrentOrientation(); }

void PollOrientation(Vector2Int size) {
    if (OverrideOrientation) {
        // With an override, a new size also announces the orientation again, even though the
        // override is the same.
        if (*OverrideOrientation == seen.Orientation && size == seen.Size) return;
        seen.Orientation = *OverrideOrientation;
        seen.Layout = LayoutFor(seen.Size.x);
    } else {
        if (HandlerOrientation() == seen.Orientation) return;
        seen.Orientation = HandlerOrientation();
    }
    OrientationChanged(seen.Orientation);
}

void Unhook() {
    FrameLoop::Unloading() -= OnApplicationQuit;
    FrameLoop::At(FrameStage::BeforeRender) -= ApplicationOnBeforeRender;
}

} // namespace

void Follow(const Object* owner, const Action<>& onChange) {
    // Without this, a second call would leave the owner's callback bound twice.
    Unfollow(owner);
    OrientationChanged += Bind(owner, onChange);
    ResolutionChanged += Bind(owner, onChange);
    SafeAreaChanged += Bind(owner, onChange);
}

void Unfollow(const Object* owner) {
    // Takes off handlers that the owner added directly too, which `OrientationManager::Dispose`
    // relies on.
    OrientationChanged.RemoveAllOf(owner);
    ResolutionChanged.RemoveAllOf(owner);
    SafeAreaChanged.RemoveAllOf(owner);
}

DeviceLayout GetCurrentLayout() {
    EnsureStarted();
    return seen.Layout;
}

void OnApplicationStart() {
    hasStarted = true;
    seen.Size = DisplayUtility::GetScreenSize();
    seen.Orientation = OverrideOrientation ? *OverrideOrientation : HandlerOrientation();
    seen.Layout = LayoutFor(seen.Size.x);
    // Start may run more than once, so old hooks go first; otherwise the poll would run twice a
    // frame.
    Unhook();
    FrameLoop::Unloading() += OnApplicationQuit;
    FrameLoop::At(FrameStage::BeforeRender) += ApplicationOnBeforeRender;
}

void ApplicationOnBeforeRender() {
    const Vector2Int size = DisplayUtility::GetScreenSize();
    PollOrientation(size);
    if (size == seen.Size) return;
    // A change of height alone skips the breakpoint check and raises only `ResolutionChanged`.
    if (size.x != seen.Size.x && LayoutFor(size.x) != seen.Layout) {
        seen.Layout = LayoutFor(size.x);
        BreakpointChanged(seen.Layout);
    }
    seen.Size = size;
    ResolutionChanged({size.x, size.y, Screen::CurrentResolution().RefreshRate});
}

void OnApplicationQuit() {
    Unhook();
    seen = {};
    hasStarted = false;
}

} // namespace QudaPlatform::InterfaceEvents
