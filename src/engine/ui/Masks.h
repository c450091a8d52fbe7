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

/// Fades the graphics below it by the alpha of the graphic on its own object, such as an image of a gradient or a
/// rounded shape, which is read as it covers the rectangle (simple, or keeping its aspect). Every maskable graphic
/// below takes part; soft masks inside one another multiply, up to `MAX_DEPTH` of them.
class SoftMask final : public CanvasElement {
public:
    static constexpr int MAX_DEPTH = 3;

    /// From 0, a hard edge where the mask's alpha is one half, to 1, where its alpha is taken as it is.
    float Softness() const { return _settings.Softness; }
    void SetSoftness(float softness) { Change(_settings.Softness, Math::Clamp01(softness)); }
    /// Multiplies what the mask lets through.
    float Alpha() const { return _settings.Alpha; }
    void SetAlpha(float alpha) { Change(_settings.Alpha, Math::Clamp01(alpha)); }
    bool ShowMaskGraphic() const { return _settings.ShowMaskGraphic; }
    void SetShowMaskGraphic(bool show) { Change(_settings.ShowMaskGraphic, show); }

protected:
    void CopyFrom(const Component& original, const CopyMap&) override {
        _settings = static_cast<const SoftMask&>(original)._settings;
    }

private:
    struct Settings {
        float Softness = 1;
        float Alpha = 1;
        bool ShowMaskGraphic = true;
    };

    Settings _settings;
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
