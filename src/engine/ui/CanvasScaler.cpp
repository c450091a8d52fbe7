/*
 * Turns one of three scaling modes into a single factor and hands it to the canvas on the same
 * object. The setters store what their mode needs and then call `Apply`, which works out the
 * factor from the canvas's current pixel size. Without a canvas, or while inactive, the settings
 * are only stored.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"

namespace Engine {
namespace {

constexpr float SMALLEST_FACTOR = 0.01f;
/// By `PhysicalUnit`.
constexpr std::array<float, 5> UNITS_PER_INCH{2.54f, 25.4f, 1, 72, 6};

} // namespace

void CanvasScaler::UseConstantPixelSize(float scaleFactor) {
    _settings.Mode = CanvasScaleMode::ConstantPixelSize;
    _settings.ScaleFactor = Math::Max(scaleFactor, SMALLEST_FACTOR);
    Apply();
}

void CanvasScaler::UseScreenSize(Vector2 referenceResolution, float matchWidthOrHeight, ScreenMatchMode mode) {
    _settings.Mode = CanvasScaleMode::ScaleWithScreenSize;
    // Both axes stay at 1 or more because `ScaleFactorFor` divides by them.
    _settings.ReferenceResolution = Vector2::Max(referenceResolution, Vector2::One);
    _settings.MatchWidthOrHeight = matchWidthOrHeight;
    _settings.MatchMode = mode;
    Apply();
}

void CanvasScaler::UsePhysicalSize(PhysicalUnit unit) {
    _settings.Mode = CanvasScaleMode::ConstantPhysicalSize;
    _settings.Unit = unit;
    Apply();
}

float CanvasScaler::ScaleFactorFor(Vector2 pixelSize) const {
    if (ScaleMode() == CanvasScaleMode::ConstantPixelSize) return ScaleFactor();
    // At 144 dots per inch a point takes 144 / 72 = 2 pixels.
    if (ScaleMode() == CanvasScaleMode::ConstantPhysicalSize)
        return Screen::Dpi() / UNITS_PER_INCH.at(static_cast<int>(Unit()));

    // A canvas of 1600 by 600 against 800 by 600 gives ratios of 2 and 1. `Expand` takes 1,
    // `Shrink` takes 2, and a match of 0.5 gives about 1.41.
    const Vector2 ratio = Vector2::Max(pixelSize, Vector2::One) / ReferenceResolution();
    if (MatchMode() == ScreenMatchMode::Expand) return Math::Min(ratio.x, ratio.y);
    if (MatchMode() == ScreenMatchMode::Shrink) return Math::Max(ratio.x, ratio.y);
    return std::pow(ratio.x, 1 - MatchWidthOrHeight()) * std::pow(ratio.y, MatchWidthOrHeight());
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas && IsActiveAndEnabled()) canvas->SetScaleFactor(ScaleFactorFor(canvas->PixelSize()));
}

void CanvasScaler::CopyFrom(const Component& original, const CopyMap&) {
    _settings = static_cast<const CanvasScaler&>(original)._settings;
}

} // namespace Engine
