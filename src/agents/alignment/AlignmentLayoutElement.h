#pragma once

#include "engine/async/Routine.h"
#include "engine/graphics/RenderTexture.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

namespace AlignmentConstants {

inline constexpr float TAVO_UNIT_SIZE_MM = 8;
inline constexpr float MILLIMETER_TO_INCHES = 25.4f;
inline constexpr float TAVO_UNIT_SIZE_INCHES = TAVO_UNIT_SIZE_MM / MILLIMETER_TO_INCHES;

/// How many points one unit of length covers on this screen.
float UnitSize();

} // namespace AlignmentConstants

/// Numbered marks of one unit each, under a green bar that spans the element.
class AlignmentRuler final : public UiComponent {
public:
    static Ui::Node Template();
    static int MarkCount(float length);

    /// It starts transparent.
    void CreateRuler(const RectTransform& picture, float length);
    Routine Show();
    void ShowInstant();

private:
    Handle<RectTransform> _marks;
    Handle<CanvasGroup> _greenSizeMetric;
    std::vector<Handle<CanvasGroup>> _rulerLines;
};

/// One element at its true size on a ruler, between its length and a check mark.
class AlignmentLayoutElement final : public UiComponent {
public:
    static Ui::Node Template();

    /// Whether it fits the panel without being scaled down.
    bool IsOneToOne = false;

    /// It takes over the temporary texture. The length is in units.
    void Setup(RenderTexture* picture, float heightOverWidth, float length);
    float Width() const;
    Routine Show();
    void ShowInstant();

private:
    void OnDestroy() override;

    Handle<RawImage> _brickImage;
    Handle<Text> _lengthIndicatorText;
    Handle<CanvasGroup> _sizePanel;
    Handle<CanvasGroup> _checkmarkPanel;
    Handle<AlignmentRuler> _ruler;
    Ref<RenderTexture> _picture;
};

} // namespace QudaPlatform
