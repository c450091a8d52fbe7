/*
 * Turns the device's safe area into insets in canvas units and applies them to rectangles. A zone
 * refreshes on screen changes, or when its root zone raises `Refreshed`; its `Refresh` picks the
 * margins and hands them to `ApplySafeZones`, which converts, subtracts what the root covers, sets
 * the insets and raises `Refreshed` in turn. `SafeZoneLayoutComponent` listens to that event and
 * undoes the margins on chosen sides. The root's margins must therefore be stored before its event
 * goes out.
 */
#include "ui-kit/display/SafeZones.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/CanvasScaler.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/InterfaceEvents.h"
#include "ui-kit/display/OrientationHandler.h"
#include "ui-kit/tokens/Margin.h"

namespace QudaPlatform {
namespace {

constexpr float POINTS_PER_INCH = 72;

// Takes top before left, unlike the fields of `SafeZoneMargins`, which begin with left.
DisplayMargins MarginsOf(int top, int left, int right, int bottom) {
    return {static_cast<float>(top), static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom)};
}

} // namespace

void BaseSafeZoneComponent::OnEnable() {
    InterfaceEvents::Follow(this, Bind(this, &BaseSafeZoneComponent::RefreshInternal));
    RefreshInternal();
}

void BaseSafeZoneComponent::OnDisable() { InterfaceEvents::Unfollow(this); }

void BaseSafeZoneComponent::RefreshInternal() {
    // The root comes first, as `ApplySafeZones` subtracts its margins.
    CheckRoot();
    Refresh();
}

void BaseSafeZoneComponent::SetApplyAll(bool apply) {
    ApplyLeft = ApplyTop = ApplyRight = ApplyBottom = apply;
    RefreshInternal();
}

void BaseSafeZoneComponent::CheckRoot() {
    if (_rootComponent) return;
    // True when a root was found earlier but its handle is empty now. The zone then listens to the
    // device again, until the loop finds another root.
    if (std::exchange(_hasSetRootComponent, false))
        InterfaceEvents::Follow(this, Bind(this, &BaseSafeZoneComponent::RefreshInternal));
    // The outermost zone ends as the root, and only that one listens to the device.
    for (BaseSafeZoneComponent* outer : GetComponentsInParent<BaseSafeZoneComponent>()) {
        // Passes over itself and zones that already have this one as their root; two zones that
        // were each other's root would refresh one another without end.
        if (outer == this || outer->_rootComponent == this) continue;
        InterfaceEvents::Unfollow(this);
        _rootComponent = outer;
        _hasSetRootComponent = true;
        outer->Refreshed.RemoveAllOf(this);
        outer->Refreshed += Bind(this, &BaseSafeZoneComponent::RefreshInternal);
    }
}

float BaseSafeZoneComponent::GetScreenSizeScale(float width, float height, Vector2 referenceResolution, float match) {
    // A weighted geometric mean: `match` 0 uses the width alone, 1 the height alone. With ratios 2
    // and 8 and a `match` of 0.5 the scale is 4.
    return std::pow(width / referenceResolution.x, 1 - match) * std::pow(height / referenceResolution.y, match);
}

DisplayMargins BaseSafeZoneComponent::InsetsFor(const CanvasScaler& scaler, DisplayMargins minimum) {
    const DisplayMargins pixels = DisplayUtility::GetSafeAreasAsPixels();
    const auto& simulated = DisplayUtility::GetDeviceOverride();
    // The larger of inset and minimum wins, they aren't added up: 132 pixels at scale 3 are 44
    // units, which beats a minimum of 16, while a side without a cut-out gets the 16.
    if (scaler.ScaleMode() == CanvasScaleMode::ConstantPixelSize)
        return DisplayMargins::Max(pixels / (simulated ? simulated->displayScale : scaler.ScaleFactor()), minimum);

    if (scaler.ScaleMode() == CanvasScaleMode::ScaleWithScreenSize) {
        const Vector2 size = DisplayUtility::GetScreenSize().ToVector2();
        const DisplayMargins insets =
            pixels / GetScreenSizeScale(size.x, size.y, scaler.ReferenceResolution(), scaler.MatchWidthOrHeight());
        return simulated ? insets : DisplayMargins::Max(insets, minimum);
    }

    // A point is 1/72 inch, so at 144 dpi 88 pixels become 44 points.
    if (scaler.Unit() == PhysicalUnit::Points) return pixels / (DisplayUtility::GetDpi() / POINTS_PER_INCH);
    Log::Warning(Format("Applying safe zones using unit {0}, has not been implemented, safe zones will not be added",
                        scaler.Unit()));
    // Only the device insets are zero here; the caller still adds the inner padding.
    return {};
}

void BaseSafeZoneComponent::ApplySafeZones(const SafeZoneMargins& settings) {
    const auto* scaler = GetComponentInParent<CanvasScaler>(true);
    // Without a scaler there is no unit to convert to, so the old insets stay and `Refreshed`
    // isn't raised.
    if (!scaler) return;
    const DisplayMargins minimum = MarginsOf(settings.ScreenTopMinMargin, settings.ScreenLeftMinMargin,
                                             settings.ScreenRightMinMargin, settings.ScreenBottomMinMargin);
    const DisplayMargins padding = MarginsOf(settings.ScreenTopInnerPadding, settings.ScreenLeftInnerPadding,
                                             settings.ScreenRightInnerPadding, settings.ScreenBottomInnerPadding);
    const DisplayMargins wanted = InsetsFor(*scaler, minimum) + padding;
    DisplayMargins own{ApplyTop ? wanted.Top : 0, ApplyLeft ? wanted.Left : 0, ApplyRight ? wanted.Right : 0,
                       ApplyBottom ? wanted.Bottom : 0};

    const DisplayMargins outer = _rootComponent ? _rootComponent->_appliedMargins : DisplayMargins{};
    // If 52 units are wanted and the root has 40, this zone adds 12. If the root has 60, the
    // difference is cut off at 0 rather than reaching outwards.
    if (_rootComponent) own = DisplayMargins::Max(own - outer, {});
    GetRectTransform()->SetInsets({own.Left, own.Right, own.Top, own.Bottom});
    // The sum is again measured from the screen's edge, so 12 of its own and 40 from the root are
    // stored as 52.
    _appliedMargins = own + outer;
    // Comes last because listeners read `_appliedMargins` from this zone.
    Refreshed(_appliedMargins);
}

// Copies the chosen sides only. Root and applied margins depend on where the copy stands, and a
// refresh works them out.
void BaseSafeZoneComponent::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const BaseSafeZoneComponent&>(original);
    ApplyLeft = source.ApplyLeft;
    ApplyTop = source.ApplyTop;
    ApplyRight = source.ApplyRight;
    ApplyBottom = source.ApplyBottom;
}

void SafeZonesFromSettingsComponent::Refresh() {
    if (!SettingsObject) return Log::Warning("No settings object given");
    ApplySafeZones(*SettingsObject);
}

void SafeZonesFromSettingsComponent::ApplySafeZoneSettings(SafeZoneSettings* settings) {
    SettingsObject = settings;
    Refresh();
}

void SafeZonesFromSettingsComponent::CopyFrom(const Component& original, const CopyMap& map) {
    BaseSafeZoneComponent::CopyFrom(original, map);
    // The copy refers to the same settings object as the original.
    SettingsObject = static_cast<const SafeZonesFromSettingsComponent&>(original).SettingsObject;
}

void SafeZonesSimpleComponent::CopyFrom(const Component& original, const CopyMap& map) {
    BaseSafeZoneComponent::CopyFrom(original, map);
    // Assigns just the margins part, whose eight numbers the base class's copy doesn't know.
    SafeZoneMargins::operator=(static_cast<const SafeZonesSimpleComponent&>(original));
}

void MorvikMarginSafeZoneComponent::Refresh() {
    const DisplayMargins margins =
        Margin::GetDisplayMargins(DisplayUtility::GetOrientationHandler()->GetCurrentOrientation());
    // Given in the order left, top, right, bottom as minimum margins; the paddings stay 0. The
    // cast drops fractions, so 16.8 becomes 16.
    ApplySafeZones({static_cast<int>(margins.Left), static_cast<int>(margins.Top), static_cast<int>(margins.Right),
                    static_cast<int>(margins.Bottom)});
}

void SafeZoneLayoutComponent::OnEnable() {
    Listen();
    Refresh();
}

void SafeZoneLayoutComponent::OnDisable() {
    InterfaceEvents::Unfollow(this);
    if (_safeZoneComponent) _safeZoneComponent->Refreshed.RemoveAllOf(this);
}

void SafeZoneLayoutComponent::Listen() {
    // Drops both kinds of subscription first, so that repeated calls never bind twice and a switch
    // from device to zone leaves nothing behind.
    OnDisable();
    if (_safeZoneComponent)
        _safeZoneComponent->Refreshed += Bind(this, &SafeZoneLayoutComponent::Refresh);
    else
        InterfaceEvents::Follow(this, Bind(this, &SafeZoneLayoutComponent::Refresh));
}

void SafeZoneLayoutComponent::Refresh() {
    if (!_safeZoneComponent) {
        _safeZoneComponent = GetComponentInParent<BaseSafeZoneComponent>();
        // Moves from the device's events to those of the zone just found. If none was found, it
        // keeps following the device and looks again at the next change.
        Listen();
    }
    if (!_safeZoneComponent) return;
    const DisplayMargins margins = _safeZoneComponent->GetAppliedMargins();
    // The lower left corner moves outwards by negative offsets, the upper right one by positive: a
    // margin of 20 gives -20 on the left and 20 on the right. Sides not chosen get 0.
    GetRectTransform()->SetOffsets({IgnoreRegion.Left ? -margins.Left : 0, IgnoreRegion.Bottom ? -margins.Bottom : 0},
                                   {IgnoreRegion.Right ? margins.Right : 0, IgnoreRegion.Top ? margins.Top : 0});
}

void SafeZoneLayoutComponent::CopyFrom(const Component& original, const CopyMap&) {
    IgnoreRegion = static_cast<const SafeZoneLayoutComponent&>(original).IgnoreRegion;
}

} // namespace QudaPlatform
