#pragma once

namespace Engine {

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

/// Upright either way up; unknown and auto-rotation are neither portrait nor landscape.
constexpr bool IsPortrait(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
}
constexpr bool IsLandscape(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
}

/// Pixels along each edge of the screen that a cut-out or a system bar covers.
struct ScreenInsets {
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Left = 0;

    bool operator==(const ScreenInsets&) const = default;
};

/// A size in pixels with the display's refresh rate in Hz.
struct Resolution {
    int Width = 0;
    int Height = 0;
    float RefreshRate = 0;

    bool operator==(const Resolution&) const = default;
};

/// The orientations that the screen may turn to by itself.
struct AutoRotationModes {
    bool Portrait = true;
    bool PortraitUpsideDown = true;
    bool LandscapeLeft = true;
    bool LandscapeRight = true;

    bool Allows(ScreenOrientation orientation) const;
    bool operator==(const AutoRotationModes&) const = default;
};

/// Sleep timeouts that are not a number of seconds.
namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
} // namespace SleepTimeout

/// The surface that the engine draws on, as it is turned now.
namespace Screen {

int Width();
int Height();
/// Pixels per point.
float Density();
float Dpi();
int RefreshRate();
Resolution CurrentResolution();
ScreenInsets SafeInsets();

/// One of the four real orientations, never `AutoRotation`.
ScreenOrientation Orientation();
/// Fixes the screen in an orientation, or with `AutoRotation` lets it follow the device. The size changes at once.
void SetOrientation(ScreenOrientation orientation);
/// What `SetOrientation` was last given.
ScreenOrientation RequestedOrientation();
AutoRotationModes AutoRotation();
void SetAutoRotation(AutoRotationModes modes);

/// Seconds without input until the screen sleeps, or one of the `SleepTimeout` values.
int GetSleepTimeout();
void SetSleepTimeout(int timeout);

} // namespace Screen

} // namespace Engine
