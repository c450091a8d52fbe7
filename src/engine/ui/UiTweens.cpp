/*
 * Builds tweens for interface values by handing `To` an owner, a way to read the value, a way to
 * write it, the end and the duration. Nothing is animated here, and no start value is passed: it
 * has to come from the getter. Writing goes through the public setters, so each step has the same
 * effects on layout and drawing as a call by hand.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/widgets/ScrollView.h"

namespace Engine::Tweens {
namespace {

// The getter, the setter and the end must agree on `T` exactly, and both methods must pass it by
// value. Pairs that differ need lambdas, as in `Fade` for a graphic.
template <class Owner, class T>
Tween Property(Owner* owner, T (Owner::*get)() const, void (Owner::*set)(T), T end, float duration) {
    return To(&Require(owner), std::bind_front(get, owner), std::bind_front(set, owner), end, duration);
}

Tween AnchoredPositionOn(Axis axis, RectTransform* rect, float end, float duration) {
    const auto set = [=](float value) {
        // Reads the position afresh at every step and replaces one axis. A tween of x and one of y
        // can therefore run together; with a remembered position, each would undo the other.
        Vector2 position = rect->AnchoredPosition();
        On(axis, position) = value;
        rect->SetAnchoredPosition(position);
    };
    return To(&Require(rect), [=] { return On(axis, rect->AnchoredPosition()); }, set, end, duration);
}

// A negative value is read as 0, so going from -1 to 200 runs from 0 and shows no jump below it.
// The setter gets its values unclamped.
Tween LayoutValue(LayoutElement* element, float (LayoutElement::*get)() const, void (LayoutElement::*set)(float),
                  float end, float duration) {
    return To(
        &Require(element), [=] { return Math::Max((element->*get)(), 0.0f); },
        [=](float value) { (element->*set)(value); }, end, duration);
}

} // namespace

Tween Fade(CanvasGroup* group, float alpha, float duration) {
    return Property(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, alpha, duration);
}

// Reads the alpha out of the colour, since the getter and setter here differ in type and do not
// suit `Property`.
Tween Fade(Graphic* graphic, float alpha, float duration) {
    return To(
        &Require(graphic), [=] { return graphic->GetColor().a; }, [=](float value) { graphic->SetAlpha(value); }, alpha,
        duration);
}

// The end colour includes its alpha, so this and a `Fade` of the same graphic would both write the
// alpha, and the later step wins.
Tween Recolor(Graphic* graphic, Color color, float duration) {
    return Property(graphic, &Graphic::GetColor, &Graphic::SetColor, color, duration);
}

Tween FillAmount(Image* image, float amount, float duration) {
    return Property(image, &Image::FillAmount, &Image::SetFillAmount, amount, duration);
}

// Writes both axes at once, and so competes with a tween of x or y alone on the same rectangle.
Tween AnchoredPosition(RectTransform* rect, Vector2 position, float duration) {
    return Property(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, position, duration);
}

Tween AnchoredPositionX(RectTransform* rect, float x, float duration) {
    return AnchoredPositionOn(Axis::Horizontal, rect, x, duration);
}

Tween AnchoredPositionY(RectTransform* rect, float y, float duration) {
    return AnchoredPositionOn(Axis::Vertical, rect, y, duration);
}

// The end is relative to the anchors' span: on a stretched rectangle, -20 ends 20 smaller than the
// parent, not at a size of -20.
Tween SizeDelta(RectTransform* rect, Vector2 size, float duration) {
    return Property(rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, size, duration);
}

// The anchored position stays, so the rectangle moves: with both anchors at one point and a width
// of 100, going from 0.5 to 0 shifts it 50 to the right.
Tween Pivot(RectTransform* rect, Vector2 pivot, float duration) {
    return Property(rect, &RectTransform::Pivot, &RectTransform::SetPivot, pivot, duration);
}

// `SetAnchorMin` takes the other anchor as it is at that step, so this can run alongside
// `AnchorMax`. Offset and size delta stay, so the edges move.
Tween AnchorMin(RectTransform* rect, Vector2 anchor, float duration) {
    return Property(rect, &RectTransform::AnchorMin, &RectTransform::SetAnchorMin, anchor, duration);
}

Tween AnchorMax(RectTransform* rect, Vector2 anchor, float duration) {
    return Property(rect, &RectTransform::AnchorMax, &RectTransform::SetAnchorMax, anchor, duration);
}

Tween NormalizedPosition(ScrollView* view, Vector2 position, float duration) {
    return Property(view, &ScrollView::NormalizedPosition, &ScrollView::SetNormalizedPosition, position, duration);
}

Tween HorizontalNormalizedPosition(ScrollView* view, float position, float duration) {
    return Property(view, &ScrollView::HorizontalNormalizedPosition, &ScrollView::SetHorizontalNormalizedPosition,
                    position, duration);
}

Tween VerticalNormalizedPosition(ScrollView* view, float position, float duration) {
    return Property(view, &ScrollView::VerticalNormalizedPosition, &ScrollView::SetVerticalNormalizedPosition, position,
                    duration);
}

Tween PreferredWidth(LayoutElement* element, float width, float duration) {
    return LayoutValue(element, &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth, width, duration);
}

Tween PreferredHeight(LayoutElement* element, float height, float duration) {
    return LayoutValue(element, &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight, height, duration);
}

Tween MinWidth(LayoutElement* element, float width, float duration) {
    return LayoutValue(element, &LayoutElement::MinWidth, &LayoutElement::SetMinWidth, width, duration);
}

// As with the other layout values, only the reading is held at 0 or above; a negative end is
// passed on as it is.
Tween MinHeight(LayoutElement* element, float height, float duration) {
    return LayoutValue(element, &LayoutElement::MinHeight, &LayoutElement::SetMinHeight, height, duration);
}

} // namespace Engine::Tweens
