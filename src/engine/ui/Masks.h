#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {

/// Shows the graphics below it only where the graphic on its own object is drawn. Its edge is not smoothed, so prefer
/// a `RectMask` for rounded rectangles and circles.
class Mask final : public CanvasElement {
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { Change(_showMaskGraphic, show); }

protected:
    void CopyFrom(const Component& original, const CopyMap&) override {
        _showMaskGraphic = static_cast<const Mask&>(original)._showMaskGraphic;
    }

private:
    bool _showMaskGraphic = true;
};

/// Clips the graphics below it to its rectangle, and skips those that lie wholly outside.
/// Where several have rounded corners or soft edges, the innermost one's are used.
class RectMask final : public CanvasElement {
public:
    Insets Padding() const { return _settings.Padding; }
    void SetPadding(Insets padding) { Change(_settings.Padding, padding); }
    /// At most half the shorter side is used, so a large radius gives a pill or a circle.
    float CornerRadius() const { return _settings.CornerRadius; }
    void SetCornerRadius(float radius) { Change(_settings.CornerRadius, radius); }
    /// Over how many units the content fades out at the sides, and at the top and bottom.
    Vector2 Softness() const { return _settings.Softness; }
    void SetSoftness(Vector2 softness) { Change(_settings.Softness, softness); }

protected:
    void CopyFrom(const Component& original, const CopyMap&) override {
        _settings = static_cast<const RectMask&>(original)._settings;
    }

private:
    struct Settings {
        Insets Padding;
        float CornerRadius = 0;
        Vector2 Softness;
    };

    Settings _settings;
};

} // namespace Engine
