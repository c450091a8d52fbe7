#pragma once

#include "engine/ui/UiComponent.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/display/DisplayMargins.h"

namespace Engine {
class CanvasScaler;
}

namespace QudaPlatform {

/// In canvas units. A minimum margin is the least inset from the screen's edge; an inner padding comes on top of it.
struct SafeZoneMargins {
    int ScreenLeftMinMargin = 0;
    int ScreenTopMinMargin = 0;
    int ScreenRightMinMargin = 0;
    int ScreenBottomMinMargin = 0;
    int ScreenLeftInnerPadding = 0;
    int ScreenTopInnerPadding = 0;
    int ScreenRightInnerPadding = 0;
    int ScreenBottomInnerPadding = 0;
};

/// Margins that an experience shares among its views.
class SafeZoneSettings : public Object, public SafeZoneMargins {
public:
    explicit SafeZoneSettings(SafeZoneMargins margins = {}) : SafeZoneMargins(margins) {}
};

/// Insets its rectangle so that it keeps clear of cut-outs and system bars. Inside another such zone it adds only
/// what that one lacks. It needs a canvas scaler above it.
class BaseSafeZoneComponent : public UiComponent {
public:
    bool ApplyLeft = true;
    bool ApplyTop = true;
    bool ApplyRight = true;
    bool ApplyBottom = true;
    Event<DisplayMargins> Refreshed;

    virtual void Refresh() = 0;
    /// Looks for an outer zone first.
    void RefreshInternal();
    void SetApplyAll(bool apply);
    void ApplySafeZones(const SafeZoneMargins& settings);
    /// Measured from the screen's edges, in canvas units.
    DisplayMargins GetAppliedMargins() const { return _appliedMargins; }

    static float GetScreenSizeScale(float width, float height, Vector2 referenceResolution, float match);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    void CheckRoot();
    static DisplayMargins InsetsFor(const CanvasScaler& scaler, DisplayMargins minimum);

    DisplayMargins _appliedMargins;
    bool _hasSetRootComponent = false;
    Handle<BaseSafeZoneComponent> _rootComponent;
};

/// A safe zone with the margins that the experience hands to the view on the same object.
class SafeZonesFromSettingsComponent final : public BaseSafeZoneComponent, public virtual ISafeZoneSettingsTarget {
public:
    Ref<SafeZoneSettings> SettingsObject;

    void Refresh() override;
    void ApplySafeZoneSettings(SafeZoneSettings* settings) override;

private:
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

/// A safe zone with margins of its own.
class SafeZonesSimpleComponent final : public BaseSafeZoneComponent, public SafeZoneMargins {
public:
    void Refresh() override { ApplySafeZones(*this); }

private:
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

/// A safe zone with the design system's screen margins.
class MorvikMarginSafeZoneComponent final : public BaseSafeZoneComponent {
public:
    void Refresh() override;
};

/// Stretches its rectangle back out over the margins of the safe zone that it lies in, on the chosen sides.
class SafeZoneLayoutComponent final : public UiComponent {
public:
    struct Sides {
        bool Left = false;
        bool Top = false;
        bool Right = false;
        bool Bottom = false;
    };

    Sides IgnoreRegion;

    void Refresh();

private:
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
    void Listen();

    Handle<BaseSafeZoneComponent> _safeZoneComponent;
};

} // namespace QudaPlatform
