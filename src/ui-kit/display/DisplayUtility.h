#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "ui-kit/display/Breakpoints.h"
#include "ui-kit/display/DisplayMargins.h"

namespace QudaPlatform {

class IOrientationHandler;

/// A device to pretend to be. A size, area or DPI that is left at zero is taken from the real one.
struct AdditionalSimulatorDataEntry {
    std::string deviceName;
    float displayScale = 2;
    bool isTablet = false;
    Vector2Int screenSize;
    Rect safeArea;
    float dpi = 0;
};

struct AdditionalSimulatorData {
    std::vector<AdditionalSimulatorDataEntry> Data;

    std::optional<AdditionalSimulatorDataEntry> GetForDeviceName(std::string_view name) const;
};

/// A notice's hold on the top of the screen: it holds this many pixels below the device's own top inset, for as long as
/// the notice that made it keeps it, so that whatever screen comes beneath lays itself out below the notice. Of two,
/// the later made counts. It gives the top back when it ends; safe zones follow every change at once.
class TopOfScreenHold final : public Object {
public:
    float Pixels() const { return _pixels; }
    /// Below 0 holds nothing.
    void SetPixels(float pixels);

private:
    void Construct() override;
    void OnDestroy() override;
    bool Counts() const;

    float _pixels = 0;
};

/// How large the screen is and what kind of device it belongs to.
namespace DisplayUtility {

/// In pixels.
Vector2Int GetScreenSize();
/// Pixels per point.
float GetDisplayScaleFactor();
float GetNativeDisplayScale();
float GetDpi();
/// The long side over the short one.
float GetDisplayAspectRatio();
/// The diagonal in inches.
float GetDisplaySize();
bool IsTablet();
DeviceLayout GetLayout();

/// In pixels: where the screens lay themselves out, the device's own safe area less what a notice holds at its top.
Rect GetSafeArea();
/// In pixels: the device's own, whatever a notice holds.
Rect GetDeviceSafeArea();
Rect GetNativeSafeAreas();
/// In pixels: what the hold that counts holds of the top of the screen (`TopOfScreenHold`); 0 without one.
float HeldTopOfScreen();
DisplayMargins GetSafeAreasAsPixels();
DisplayMargins GetSafeAreasAsPoints();
/// The host's insets in points: top, right, bottom, left.
void TavoInterfaceToolsGetDisplaySafeAreas(std::array<float, 4>& values);

/// Never null: an empty slot is filled with the default handler.
IOrientationHandler* GetOrientationHandler();
void SetOrientationHandler(IOrientationHandler* handler);

float GetExternalDisplayScaleFactor();
void SetExternalDisplayScaleFactor(float factor);
const std::optional<AdditionalSimulatorDataEntry>& GetDeviceOverride();
void SetDeviceOverride(std::optional<AdditionalSimulatorDataEntry> entry);

} // namespace DisplayUtility

} // namespace QudaPlatform
