/*
 * Gathers small layout tools: finding or making a child, sizing rectangles, choosing the spacing
 * of a group, and passing a measured height on to a layout element. The free functions act once
 * when called, while `PropagateLayoutElement` measures again on each update.
 */
#include "ui-kit/components/LayoutHelpers.h"

#include <numeric>

#include "engine/core/Collections.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroups.h"
#include "engine/ui/widgets/ScrollView.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {

SceneObject* SearchOrCreateGameObject(RectTransform* parent, const std::string& objectName) {
    if (const Transform* child = Require(parent).Find(objectName)) return child->GetSceneObject();
    SceneObject* created = SceneObject::Create<RectTransform>(objectName, parent);
    // A new object takes its parent's layer; one that was found keeps its own.
    created->SetLayer(parent->GetSceneObject()->Layer());
    return created;
}

void SetRectTransformTopRightLeftBottom(RectTransform* rect, float top, float right, float left, float bottom) {
    // The insets go in as left, right, top, bottom, unlike the parameters.
    Require(rect).SetInsets({left, right, top, bottom});
}

// Gives the upright box around the turned sprite: 100 by 40 turned by 90 degrees needs 40 by 100,
// and by 45 degrees about 99 by 99. Absolute values keep the size positive in every quadrant.
Vector2 GetRotatedSpriteSize(const Sprite& sprite, float rotationAngle) {
    const float cosine = std::abs(std::cos(rotationAngle * Math::DEG_TO_RAD));
    const float sine = std::abs(std::sin(rotationAngle * Math::DEG_TO_RAD));
    const Vector2 size = sprite.Rect.Size();
    return {size.x * cosine + size.y * sine, size.x * sine + size.y * cosine};
}

void SetSizeUnlessStretched(RectTransform* rect, Vector2 size) {
    // Anchors apart in x mean that the width follows the parent. A zero delta then keeps it
    // exactly as wide as the anchors' span, while the height is still set.
    const bool isStretched = std::abs(rect->AnchorMax().x - rect->AnchorMin().x) > 0.01f;
    rect->SetSizeDelta(isStretched ? size.WithX(0) : size);
}

void LayoutHelper::ApplySpacing() {
    SpaceSize step = Spacing;
    // Tablets get the next larger step; `Xl5` and above stay as they are.
    if (AutoSizeWithBreakpoints && DisplayUtility::IsTablet() && step < SpaceSize::Xl5)
        step = static_cast<SpaceSize>(static_cast<int>(step) + 1);
    if (auto* group = GetComponent<LinearLayoutGroup>()) group->SetSpacing(Morvik::Space::Between::Values[step]);
}

void LayoutHelper::CopyFrom(const Component& original, const CopyMap&) {
    Spacing = static_cast<const LayoutHelper&>(original).Spacing;
    AutoSizeWithBreakpoints = static_cast<const LayoutHelper&>(original).AutoSizeWithBreakpoints;
}

// Writes either the minimum or the preferred height and leaves the other alone.
void PropagateLayoutElement::OnUpdate() {
    auto* element = GetComponent<LayoutElement>();
    if (!element) return;
    if (PropagateToMin)
        element->SetMinHeight(MeasureHeight());
    else
        element->SetPreferredHeight(MeasureHeight());
}

// Children without a layout element are left out of the sum and of the spacing count. A source
// component that is missing measures as zero.
float PropagateLayoutElement::MeasureHeight() const {
    std::vector<float> heights;
    for (const Transform* child : GetTransform()->Children())
        if (const auto* element = child->GetComponent<LayoutElement>()) heights.push_back(element->PreferredHeight());
    const float sum = std::accumulate(heights.begin(), heights.end(), 0.0f);

    switch (ElementToPropagateFrom) {
    case Element::ScrollRect: {
        const auto* scroll = GetComponent<ScrollView>();
        return scroll && scroll->Content ? scroll->Content->Height() : 0;
    }
    case Element::Text: {
        const auto* text = GetComponent<Text>();
        return text ? text->PreferredHeight() : 0;
    }
    case Element::VerticalLayoutGroup: {
        const auto* group = GetComponent<VerticalLayoutGroup>();
        // Gaps lie between children, so three of height 20 with spacing 5 and a total vertical
        // padding of 4 give 60 + 10 + 4 = 74. The lower bound of zero keeps an empty group from
        // subtracting a gap.
        return group ? sum + group->Spacing() * Math::Max(Count(heights) - 1, 0) + group->Padding().Total().y : 0;
    }
    case Element::HorizontalLayoutGroup: {
        const auto* group = GetComponent<HorizontalLayoutGroup>();
        // Taking the maximum of an empty range is undefined, so a zero stands in when no child has
        // a height.
        heights.push_back(0);
        return group ? std::ranges::max(heights) + group->Padding().Total().y : 0;
    }
    // Uses the plain sum, without spacing or padding.
    case Element::ChildLayoutElement: break;
    }
    return sum;
}

void PropagateLayoutElement::CopyFrom(const Component& original, const CopyMap&) {
    ElementToPropagateFrom = static_cast<const PropagateLayoutElement&>(original).ElementToPropagateFrom;
    PropagateToMin = static_cast<const PropagateLayoutElement&>(original).PropagateToMin;
}

} // namespace QudaPlatform
