#pragma once

#include "engine/ui/UiComponent.h"
#include "ui-kit/tokens/Scales.h"

namespace Engine {
class Sprite;
}

namespace QudaPlatform {

/// The direct child of that name, or else a new rectangle under the parent.
SceneObject* SearchOrCreateGameObject(RectTransform* parent, const std::string& objectName);
/// Positive values move the edges inwards from the anchors. Mind the order.
void SetRectTransformTopRightLeftBottom(RectTransform* rect, float top, float right, float left, float bottom);
/// The size in pixels of the upright box around the turned sprite.
Vector2 GetRotatedSpriteSize(const Sprite& sprite, float rotationAngle);
/// Sets the size of a component that sizes itself, leaving the width to its anchors where they stretch it.
void SetSizeUnlessStretched(RectTransform* rect, Vector2 size);

template <class T>
T* GetOrCreateComponent(SceneObject* object) {
    return Require(object).GetOrAddComponent<T>();
}

/// The component on the direct child of that name; whichever of the two is missing is made.
template <class T>
T* SearchOrCreateChild(RectTransform* parent, const std::string& objectName) {
    return GetOrCreateComponent<T>(SearchOrCreateGameObject(parent, objectName));
}

/// Gives the row or column on its object a spacing from the tokens.
class LayoutHelper final : public UiComponent {
public:
    SpaceSize Spacing = Morvik::Space::Between::Default;
    /// One step more on tablets.
    bool AutoSizeWithBreakpoints = true;

    void ApplySpacing();

private:
    void OnFirstFrame() override { ApplySpacing(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

/// Copies a measured height into the layout element on its object, every frame.
class PropagateLayoutElement final : public UiComponent {
public:
    enum class Element { ScrollRect, Text, VerticalLayoutGroup, HorizontalLayoutGroup, ChildLayoutElement };

    Element ElementToPropagateFrom = Element::ScrollRect;
    /// Sets the minimum height instead of the preferred one.
    bool PropagateToMin = false;

private:
    void OnUpdate() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
    float MeasureHeight() const;
};

} // namespace QudaPlatform
