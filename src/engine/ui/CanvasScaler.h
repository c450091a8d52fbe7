/*
 * Keeps the settings of all scaling modes side by side, while the mode picks the ones that count.
 * Changes go through the `Use` methods, which switch the mode and pass the new factor on at once
 * if the component is active; otherwise enabling it does so.
 */
#pragma once

#include "engine/core/Describe.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
// The order matters: the value is the index into `UNITS_PER_INCH`, so a new unit needs its entry
// at the same position there.
enum class PhysicalUnit { Centimeters, Millimeters, Inches, Points, Picas };
DESCRIBE_ENUM(PhysicalUnit, Centimeters, Millimeters, Inches, Points, Picas)

/// Decides how many pixels one unit of the root canvas on the same object takes.
class CanvasScaler : public UiComponent {
public:
    CanvasScaleMode ScaleMode() const { return _settings.Mode; }
    // The constant set for `ConstantPixelSize`, not the factor in effect under the other modes.
    float ScaleFactor() const { return _settings.ScaleFactor; }
    Vector2 ReferenceResolution() const { return _settings.ReferenceResolution; }
    ScreenMatchMode MatchMode() const { return _settings.MatchMode; }
    /// 0 follows the width, 1 the height.
    float MatchWidthOrHeight() const { return _settings.MatchWidthOrHeight; }
    PhysicalUnit Unit() const { return _settings.Unit; }

    void UseConstantPixelSize(float scaleFactor);
    void UseScreenSize(Vector2 referenceResolution, float matchWidthOrHeight = 0,
                       ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    void UsePhysicalSize(PhysicalUnit unit);

    // Changes nothing; the size only matters under `ScaleWithScreenSize`.
    float ScaleFactorFor(Vector2 pixelSize) const;

protected:
    void OnEnable() override { Apply(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    struct Settings {
        CanvasScaleMode Mode = CanvasScaleMode::ConstantPixelSize;
        float ScaleFactor = 1;
        Vector2 ReferenceResolution{800, 600};
        ScreenMatchMode MatchMode = ScreenMatchMode::MatchWidthOrHeight;
        float MatchWidthOrHeight = 0;
        PhysicalUnit Unit = PhysicalUnit::Points;
    };

    void Apply();

    Settings _settings;
};

} // namespace Engine
