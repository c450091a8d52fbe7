/*
 * Answers what the screen is like, from the real device or from an override where one is set. The
 * override, the orientation handler, the external scale and the latest hold on the top are state
 * shared by the whole program. A safe area starts as the device's or the override's, loses what
 * the hold takes, and is then turned into margins in pixels or points. A hold raises
 * SafeAreaChanged itself when what it takes changes.
 */
#include "ui-kit/display/DisplayUtility.h"

#include "engine/device/Device.h"
#include "engine/graphics/GraphicsAsset.h"
#include "ui-kit/display/InterfaceEvents.h"
#include "ui-kit/display/OrientationHandler.h"

namespace QudaPlatform {

std::optional<AdditionalSimulatorDataEntry> AdditionalSimulatorData::GetForDeviceName(std::string_view name) const {
    // The name must match exactly; of several entries with the same name the first counts.
    const auto entry = std::ranges::find(Data, name, &AdditionalSimulatorDataEntry::deviceName);
    return entry == Data.end() ? std::nullopt : std::optional(*entry);
}

namespace {

/// Its notice owns it; this only sees it, and reads null once it has ended.
Handle<TopOfScreenHold> topOfScreenHold;

} // namespace

void TopOfScreenHold::Construct() {
    Object::Construct();
    // Must be read before this hold takes the place of the former one. A new hold starts at 0
    // pixels, so listeners need to hear of it only if the former one held something.
    const bool wasHeld = DisplayUtility::HeldTopOfScreen() > 0;
    topOfScreenHold = this;
    if (wasHeld) InterfaceEvents::SafeAreaChanged();
}

void TopOfScreenHold::SetPixels(float pixels) {
    pixels = Math::Max(0.0f, pixels);
    if (pixels == _pixels) return;
    _pixels = pixels;
    // A hold that a later one has replaced still keeps its number, but it no longer changes the
    // safe area, so nothing is announced.
    if (Counts()) InterfaceEvents::SafeAreaChanged();
}

bool TopOfScreenHold::Counts() const { return topOfScreenHold.Get() == this; }

void TopOfScreenHold::OnDestroy() {
    // Done while the handle can still point here, so that the listeners hear that the top is free.
    SetPixels(0);
    Object::OnDestroy();
}

namespace DisplayUtility {
namespace {

Ref<IOrientationHandler> orientationHandler;
std::optional<AdditionalSimulatorDataEntry> deviceOverride;
float externalHorizontalScaleFactor = 1;

} // namespace

Vector2Int GetScreenSize() {
    if (deviceOverride && deviceOverride->screenSize != Vector2Int::Zero) return deviceOverride->screenSize;
    return {Screen::Width(), Screen::Height()};
}

// In batch mode a point is a pixel, even under an override.
float GetDisplayScaleFactor() { return Device::Facts().IsBatchMode ? 1 : GetNativeDisplayScale(); }

float GetNativeDisplayScale() { return deviceOverride ? deviceOverride->displayScale : Screen::Density(); }

float GetDpi() { return deviceOverride && deviceOverride->dpi > 0 ? deviceOverride->dpi : Screen::Dpi(); }

float GetDisplayAspectRatio() {
    const Vector2 size = GetScreenSize().ToVector2();
    return Math::Max(size.x, size.y) / Math::Min(size.x, size.y);
}

float GetDisplaySize() { return (GetScreenSize().ToVector2() / GetDpi()).Magnitude(); }

bool IsTablet() {
    if (deviceOverride) return deviceOverride->isTablet;
    const float ratio = GetDisplayAspectRatio();
    const float inches = GetDisplaySize();
    // A screen of 1536 by 2048 at 320 DPI has a ratio of 1.33 and a diagonal of 2560 / 320 = 8
    // inches: a tablet. A ratio of 1.7 needs 6.9 inches, and from 1.8 on no size is enough.
    return (ratio < 1.61f && inches >= 6.0f) || (ratio < 1.8f && inches >= 6.9f);
}

DeviceLayout GetLayout() {
    // An override does not go through the breakpoints, so it gives only these two layouts.
    if (deviceOverride) return deviceOverride->isTablet ? DeviceLayout::Tablet : DeviceLayout::Phone;
    return InterfaceEvents::GetCurrentLayout();
}

Rect GetSafeArea() {
    Rect area = GetDeviceSafeArea();
    // The area is measured from the bottom, so a smaller height lowers its top edge and leaves y
    // alone. With y at 100, a height of 2200 and 150 held, the height becomes 2050 and the top
    // edge moves from 2300 to 2150.
    area.height = Math::Max(0.0f, area.height - HeldTopOfScreen());
    return area;
}

Rect GetDeviceSafeArea() {
    return deviceOverride && deviceOverride->safeArea != Rect::Zero ? deviceOverride->safeArea : GetNativeSafeAreas();
}

float HeldTopOfScreen() {
    const TopOfScreenHold* hold = topOfScreenHold.Get();
    return hold ? hold->Pixels() : 0;
}

Rect GetNativeSafeAreas() {
    const ScreenInsets insets = Screen::SafeInsets();
    const Vector2Int size = GetScreenSize();
    return RectInt{insets.Left, insets.Bottom, size.x - insets.Left - insets.Right, size.y - insets.Bottom - insets.Top}
        .ToRect();
}

DisplayMargins GetSafeAreasAsPixels() {
    const Rect area = GetSafeArea();
    const Vector2 size = GetScreenSize().ToVector2();
    // On a screen 2400 high, a top edge at 2150 gives a top margin of 250.
    return {size.y - area.YMax(), area.x, size.x - area.XMax(), area.y};
}

DisplayMargins GetSafeAreasAsPoints() {
    // The override's scale is taken directly, because GetDisplayScaleFactor would give 1 in batch
    // mode.
    return GetSafeAreasAsPixels() / (deviceOverride ? deviceOverride->displayScale : GetDisplayScaleFactor());
}

void TavoInterfaceToolsGetDisplaySafeAreas(std::array<float, 4>& values) {
    // Read straight from the screen, so neither a hold nor an override's safe area shows in these
    // values; an override's scale still does.
    const ScreenInsets insets = Screen::SafeInsets();
    const float scale = GetDisplayScaleFactor();
    values = {insets.Top / scale, insets.Right / scale, insets.Bottom / scale, insets.Left / scale};
}

IOrientationHandler* GetOrientationHandler() {
    if (!orientationHandler) {
        // Permanent, because the screen is polled outside any experience too.
        static const auto& fallback = MakePermanent<DefaultOrientationHandler>();
        // Runs each time the default fills the empty slot, although the handler itself is made
        // only once.
        fallback->UnlockOrientation();
        orientationHandler = fallback;
    }
    return orientationHandler;
}

// Null empties the slot, and the next request puts the default handler back.
void SetOrientationHandler(IOrientationHandler* handler) { orientationHandler = handler; }

float GetExternalDisplayScaleFactor() { return externalHorizontalScaleFactor; }

void SetExternalDisplayScaleFactor(float factor) { externalHorizontalScaleFactor = factor; }

const std::optional<AdditionalSimulatorDataEntry>& GetDeviceOverride() { return deviceOverride; }

// No value returns to the real device. Nothing is announced here; the functions above read the
// override afresh on each call.
void SetDeviceOverride(std::optional<AdditionalSimulatorDataEntry> entry) { deviceOverride = std::move(entry); }

} // namespace DisplayUtility

} // namespace QudaPlatform
