/*
 * Measures rectangles, texts or the screen and turns the result into sizes, each component for
 * itself and without shared state. The engine's callbacks drive the work: some components
 * recompute on each update, others when their rectangle changes or once on the first frame. The
 * last one sets no size but switches its object on or off by the class of device.
 */
#include "co-building/ui/LayoutComponents.h"

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/InterfaceEvents.h"

namespace QudaPlatform::CoBuilding {

void TextContainerLayoutElement::OnRectChanged() {
    auto* element = GetSceneObject()->GetComponent<LayoutElement>();
    if (element && _text) element->SetPreferredHeight(_text->PreferredHeight());
}

void CustomContentSizeFitter::OnUpdate() {
    const std::vector<RectTransform*> children = GetRectTransform()->ChildRects();
    if (children.empty()) return;
    // The bounds start inside out, so the first child replaces all four. That is why an empty list
    // has to return earlier: the width would come out as minus infinity.
    float left = Math::INFINITE, bottom = Math::INFINITE, right = -Math::INFINITE, top = -Math::INFINITE;
    for (const RectTransform* child : children) {
        const Vector2 size = child->Size();
        const Vector2 position = child->AnchoredPosition();
        const Vector2 pivot = child->Pivot();
        // The position is that of the pivot, so the edge is found by stepping back: a child at x
        // 10, 40 wide with pivot 0.5, spans -10 to 30.
        const float childLeft = position.x - size.x * pivot.x;
        const float childTop = position.y + size.y * (1 - pivot.y);
        left = std::min(left, childLeft);
        right = std::max(right, childLeft + size.x);
        top = std::max(top, childTop);
        bottom = std::min(bottom, childTop - size.y);
    }
    if (fitWidth) GetRectTransform()->SetWidth(right - left + static_cast<float>(widthPadding));
    if (fitHeight) GetRectTransform()->SetHeight(top - bottom + static_cast<float>(heightPadding));
}

void BackwardsPanelContentFitter::OnCreate() {
    // Measured before OnFirstFrame resizes the row that holds the pictures.
    if (subBuildImage) _subBuildImageRectWidth = subBuildImage->Width();
}

void BackwardsPanelContentFitter::OnFirstFrame() {
    if (!parentPanel || !leftArrowRect || !rightArrowRect || !horizontalLayoutGroup) return;
    const float picture = _subBuildImageRectWidth;
    const float spacing = horizontalLayoutGroup->Spacing();
    const float panel = parentPanel->Width();
    if (picture + spacing <= 0) return;
    // With a panel of 1000, arrows of 80, pictures of 200 and spacing of 20, 840 / 220 rounds down
    // to 3 pictures. The row is then 640 wide and leaves a margin of 180 on each side, to which
    // both arrows are widened.
    const int count =
        static_cast<int>(std::floor((panel - leftArrowRect->Width() - rightArrowRect->Width()) / (spacing + picture)));
    const float rowWidth = picture * static_cast<float>(count) + spacing * static_cast<float>(count - 1);
    RectTransform* row = horizontalLayoutGroup->GetRectTransform();
    row->SetWidth(rowWidth);
    row->SetHeight(parentPanel->Height());
    const float margin = (panel - rowWidth) / 2;
    if (leftArrowRect->Width() < margin) {
        leftArrowRect->SetWidth(margin);
        rightArrowRect->SetWidth(margin);
    }
}

void RectTransformClamp::Apply() {
    RectTransform* rect = GetRectTransform();
    const RectTransform* parent = rect->ParentRect();
    if (!parent) return;
    const Vector2 parentSize = parent->Size();
    // Where the two cross, the minimum wins.
    Vector2 size{std::max(std::min(parentSize.x, maxSize.x), minSize.x),
                 std::max(std::min(parentSize.y, maxSize.y), minSize.y)};
    // Reaching the aspect only ever shrinks one side, so the result stays within the maximum but
    // may fall below the minimum. A 500 by 500 size with aspect 2 becomes 500 by 250.
    if (restrictAspect && size.y > 0) {
        if (aspectRatio < size.x / size.y)
            size.x = size.y * aspectRatio;
        else if (aspectRatio > size.x / size.y)
            size.y = size.x / aspectRatio;
    }
    // With the anchors on the parent's corners, equal and opposite offsets centre the rectangle:
    // 500 by 500 in a parent of 800 by 600 gives an inset of {150, 50}. A minimum larger than the
    // parent makes the inset negative, and the rectangle sticks out evenly.
    const Vector2 inset = (parentSize - size) / 2;
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsets(inset, -inset);
}

void ScaleWithReferenceResolution::Apply() {
    RectTransform* rect = GetRectTransform();
    if (!rect) {
        Log::Warning("[ScaleWithReferenceResolution] No rectangle to scale");
        return;
    }
    float fx = static_cast<float>(Screen::Width()) / referenceResolution.x;
    float fy = static_cast<float>(Screen::Height()) / referenceResolution.y;
    if (keepOriginalAspectRatio && originalSize.y > 0) {
        const float aspect = originalSize.x / originalSize.y;
        if (fx / fy > aspect)
            fy = fx / aspect;
        else
            fx = fy * aspect;
    }
    rect->SetSize({fx * originalSize.x, fy * originalSize.y});
}

// The subscription outlives a deactivation, so that an object hidden on one class of device comes back on the other.
void DeviceTypeActivator::Construct() {
    Component::Construct();
    InterfaceEvents::Follow(this, Bind(this, &DeviceTypeActivator::Refresh));
    Refresh();
}

// The subscription holds a callback bound to this component, so it must end before the component
// is gone.
void DeviceTypeActivator::OnDestroy() { InterfaceEvents::Unfollow(this); }

void DeviceTypeActivator::Refresh() {
    const bool tablet = DisplayUtility::IsTablet();
    GetSceneObject()->SetActive(tablet ? activateOnTablets : activateOnPhones);
}

} // namespace QudaPlatform::CoBuilding
