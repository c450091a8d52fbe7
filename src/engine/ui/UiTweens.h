#pragma once

#include "engine/tween/Tweens.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class LayoutElement;
class RectTransform;
class ScrollView;

/// Short forms for the interface. The first argument is the tween's owner and its target.
namespace Tweens {

Tween Fade(CanvasGroup* group, float alpha, float duration);
Tween Fade(Graphic* graphic, float alpha, float duration);
Tween Recolor(Graphic* graphic, Color color, float duration);
Tween FillAmount(Image* image, float amount, float duration);
Tween AnchoredPosition(RectTransform* rect, Vector2 position, float duration);
Tween AnchoredPositionX(RectTransform* rect, float x, float duration);
Tween AnchoredPositionY(RectTransform* rect, float y, float duration);
Tween SizeDelta(RectTransform* rect, Vector2 size, float duration);
Tween Pivot(RectTransform* rect, Vector2 pivot, float duration);
Tween AnchorMin(RectTransform* rect, Vector2 anchor, float duration);
Tween AnchorMax(RectTransform* rect, Vector2 anchor, float duration);
/// From 0 to 1 along each axis, where 1 is the right or the top end.
Tween NormalizedPosition(ScrollView* view, Vector2 position, float duration);
Tween HorizontalNormalizedPosition(ScrollView* view, float position, float duration);
Tween VerticalNormalizedPosition(ScrollView* view, float position, float duration);
/// A value that is unset starts from 0.
Tween PreferredWidth(LayoutElement* element, float width, float duration);
Tween PreferredHeight(LayoutElement* element, float height, float duration);
Tween MinWidth(LayoutElement* element, float width, float duration);
Tween MinHeight(LayoutElement* element, float height, float duration);

} // namespace Tweens

} // namespace Engine
