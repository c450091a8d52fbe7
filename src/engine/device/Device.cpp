/*
 * Keeps one process-wide record of the device and of how its screen is turned, which the Device
 * functions write and the Screen functions mostly read. Hold, SetOrientation and SetAutoRotation
 * each change one input and then run TurnScreen, which works out the shown orientation; Resize
 * sets that orientation directly. Sizes and insets are derived from it on each call, so they
 * follow a turn at once. The record has no lock, so calls that change it must not overlap with
 * others.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Engine {
namespace {

using enum ScreenOrientation;

// Held and Requested are inputs and Shown is the result. Shown is always one of the four real
// orientations, because Width, Height and SafeInsets choose their values by it.
struct DeviceState {
    DeviceFacts Facts = Device::SimulatedPhone();
    ScreenOrientation Held = LandscapeLeft;
    ScreenOrientation Shown = LandscapeLeft;
    ScreenOrientation Requested = AutoRotation;
    AutoRotationModes Modes;
    int SleepTimeout = SleepTimeout::SystemSetting;
};

// Built on first use, so static initialisers elsewhere may already ask about the device.
DeviceState& State() {
    static DeviceState state;
    return state;
}

/// Auto-rotation prefers the way the device is held, then staying put, then anything allowed.
void TurnScreen() {
    auto& state = State();
    // A fixed request wins even over an orientation that Modes forbids; Modes counts only under
    // auto-rotation.
    if (state.Requested != AutoRotation) {
        state.Shown = state.Requested;
        return;
    }
    // With Portrait held, LandscapeRight shown and only the landscapes allowed, Portrait is
    // refused and the screen stays LandscapeRight. When nothing is allowed, the loop runs out and
    // Shown keeps its value.
    for (const auto candidate :
         {state.Held, state.Shown, LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown}) {
        if (!state.Modes.Allows(candidate)) continue;
        state.Shown = candidate;
        return;
    }
}

} // namespace

const char* ToString(ScreenOrientation orientation) {
    // Indexed by the enumerator's value, so the order must match the enum; at() throws for a value
    // beyond the table.
    static constexpr std::array NAMES{"Unknown",       "Portrait",       "PortraitUpsideDown",
                                      "LandscapeLeft", "LandscapeRight", "AutoRotation"};
    return NAMES.at(static_cast<size_t>(orientation));
}

const char* ToString(GraphicsDeviceType type) {
    static constexpr std::array NAMES{"Null", "OpenGLES2", "OpenGLES3", "Vulkan", "Metal"};
    return NAMES.at(static_cast<size_t>(type));
}

// The bare names are this struct's flags here, hence the qualified enumerators. Unknown and
// AutoRotation fall to the default, which keeps them out of Shown.
bool AutoRotationModes::Allows(ScreenOrientation orientation) const {
    switch (orientation) {
    case ScreenOrientation::Portrait: return Portrait;
    case ScreenOrientation::PortraitUpsideDown: return PortraitUpsideDown;
    case ScreenOrientation::LandscapeLeft: return LandscapeLeft;
    case ScreenOrientation::LandscapeRight: return LandscapeRight;
    default: return false;
    }
}

const DeviceFacts& Device::Facts() { return State().Facts; }

// Replaces all facts together, including a battery level set earlier, but leaves the orientations
// alone.
void Device::Describe(DeviceFacts facts) { State().Facts = std::move(facts); }

void Device::SetBatteryLevel(float level) { State().Facts.BatteryLevel = level; }

// The pose is remembered even while a fixed orientation is requested, and takes effect once
// AutoRotation is requested again.
void Device::Hold(ScreenOrientation orientation) {
    State().Held = orientation;
    TurnScreen();
}

// Resize(800, 600) while Portrait is shown stores sides of 600 and 800 and turns the screen to
// LandscapeLeft, so Width() gives 800. Sides below 1 are raised to 1.
void Device::Resize(int width, int height) {
    auto& state = State();
    state.Facts.Display.ShortSide = std::max(1, std::min(width, height));
    state.Facts.Display.LongSide = std::max({1, width, height});
    const bool isWide = width > height;
    // A square fits either way, and a shape that already matches must not turn LandscapeRight into
    // LandscapeLeft.
    if (width == height || isWide == IsLandscape(state.Shown)) return;
    // Shown is written without TurnScreen, which could undo the host's shape. Held changes too, so
    // that later auto-rotation starts from this shape.
    state.Held = isWide ? LandscapeLeft : Portrait;
    state.Shown = state.Held;
}

DeviceFacts Device::SimulatedPhone() {
    DeviceFacts phone;
    phone.Name = "Simulated phone";
    phone.Model = "Quda Phone";
    phone.UniqueIdentifier = "simulated-phone";
    phone.MemoryMegabytes = 6144;
    // The 48 pixels at the top in portrait lie on the left in landscape left, while the 24 at the
    // bottom stay at the bottom.
    phone.Display = {.ShortSide = 588,
                     .LongSide = 1260,
                     .Density = 1.5f,
                     .Dpi = 230,
                     .PortraitInsets = {.Top = 48, .Bottom = 24},
                     .LandscapeInsets = {.Bottom = 24, .Left = 48}};
    return phone;
}

DeviceFacts Device::SimulatedTablet() {
    DeviceFacts tablet;
    tablet.Name = "Simulated tablet";
    tablet.Model = "Quda Tablet";
    tablet.UniqueIdentifier = "simulated-tablet";
    tablet.MemoryMegabytes = 8192;
    tablet.Display = {.ShortSide = 960,
                      .LongSide = 1280,
                      .Density = 1.25f,
                      .Dpi = 165,
                      .PortraitInsets = {.Bottom = 20},
                      .LandscapeInsets = {.Bottom = 20}};
    return tablet;
}

int Screen::Width() {
    const auto& display = State().Facts.Display;
    return IsLandscape(State().Shown) ? display.LongSide : display.ShortSide;
}

int Screen::Height() {
    const auto& display = State().Facts.Display;
    return IsLandscape(State().Shown) ? display.ShortSide : display.LongSide;
}

float Screen::Density() { return State().Facts.Display.Density; }

float Screen::Dpi() { return State().Facts.Display.Dpi; }

int Screen::RefreshRate() { return State().Facts.Display.RefreshRate; }

Resolution Screen::CurrentResolution() { return {Width(), Height(), static_cast<float>(RefreshRate())}; }

ScreenInsets Screen::SafeInsets() {
    const auto& state = State();
    // A copy, so the swaps below leave the stored insets alone. On the simulated phone in
    // LandscapeRight, the 48 pixels move from Left to Right.
    auto insets = IsLandscape(state.Shown) ? state.Facts.Display.LandscapeInsets : state.Facts.Display.PortraitInsets;
    if (state.Shown == LandscapeRight) std::swap(insets.Left, insets.Right);
    if (state.Shown == PortraitUpsideDown) std::swap(insets.Top, insets.Bottom);
    return insets;
}

ScreenOrientation Screen::Orientation() { return State().Shown; }

void Screen::SetOrientation(ScreenOrientation orientation) {
    // TurnScreen would otherwise copy Unknown into Shown.
    if (orientation == Unknown) return;
    State().Requested = orientation;
    TurnScreen();
}

ScreenOrientation Screen::RequestedOrientation() { return State().Requested; }

AutoRotationModes Screen::AutoRotation() { return State().Modes; }

void Screen::SetAutoRotation(AutoRotationModes modes) {
    State().Modes = modes;
    TurnScreen();
}

int Screen::GetSleepTimeout() { return State().SleepTimeout; }

void Screen::SetSleepTimeout(int timeout) { State().SleepTimeout = timeout; }

} // namespace Engine
