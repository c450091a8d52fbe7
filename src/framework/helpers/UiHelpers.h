#pragma once

#include "engine/ui/RectTransform.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class RawImage;
class Toggle;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

// clang-format off
enum class AnchorPresets {
    TopLeft, TopCenter, TopRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    BottomLeft, BottonCenter, BottomRight, BottomStretch,
    VerticalStretchLeft, VerticalStretchRight, VerticalStretchCenter,
    HorizontalStretchTop, HorizontalStretchMiddle, HorizontalStretchBottom,
    StretchAll,
};

enum class PivotPresets {
    TopLeft, TopCenter, TopRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    BottomLeft, BottomCenter, BottomRight,
};
// clang-format on

/// Null for a plain transform.
RectTransform* GetRectTransform(const SceneNode* node);

/// Each moves one edge that far inwards from its anchor.
void SetBottom(RectTransform* rect, float bottom);
void SetTop(RectTransform* rect, float top);
void SetLeft(RectTransform* rect, float left);
void SetRight(RectTransform* rect, float right);
/// `BottomStretch` changes only the position.
void SetAnchor(RectTransform* rect, AnchorPresets preset, float offsetX = 0, float offsetY = 0);
void SetPivot(RectTransform* rect, PivotPresets preset);

/// The size in world units. Its y takes the pivot from the top, so it is the lower edge only for a centred pivot.
Rect GetScreenSpaceRect(const RectTransform* rect);
/// Touching edges do not overlap.
bool Overlaps(const RectTransform* rect, const RectTransform* other);
/// A generous test: whether any point one size away from its lower left corner, diagonally, is on the screen.
bool IsPartlyVisible(const RectTransform* rect);

void UpdateAlpha(Graphic* image, float alpha);
/// Fits the image into its parent at its texture's aspect, leaving the share `alignTop` free, and gives its size delta.
/// With `padding` it is then moved up against the top.
Vector2 SizeToParent(RawImage* image, bool padding = false, float alignTop = 0);
/// Tells the image's material, which becomes the image's own copy, the size of the rectangle.
void UpdateOutlinePixelSizeInShader(Graphic* image);

namespace ToggleExtensions {
void Set(Toggle* toggle, bool isOn, bool raiseChanged = false);
}

namespace Utils {

/// Shows the group and lets it take input, or neither.
void ToggleCanvasGroup(CanvasGroup* group, bool on);
/// The pixels that a rectangle on an overlay canvas covers.
Rect GetScreenRect(const RectTransform* rect);

} // namespace Utils
} // namespace QudaPlatform
