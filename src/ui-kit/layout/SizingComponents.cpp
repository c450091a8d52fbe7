/*
 * Fits UI objects to their content or to the kind of device. The scroll handler and the child fit
 * recompute on each update and so follow changes. The two device components act once, on the first
 * frame, and do not follow a parent that is resized later.
 */
#include "ui-kit/layout/SizingComponents.h"

#include "engine/core/Log.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/widgets/ScrollView.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {

void ScrollViewHandler::OnUpdate() {
    scrollRect->Vertical = content->SizeDelta().y > scrollRectTransform->SizeDelta().y;
}

void SizeFitFromChildren::OnUpdate() {
    RectTransform* rect = GetRectTransform();
    Vector2 size = Vector2::One * 2 * padding;
    // Sizes add up on both axes: children of 100 by 20 and 50 by 30 with padding 5 give 160 by 60.
    for (const RectTransform* child : rect->ChildRects())
        if (child->GetSceneObject()->ActiveSelf()) size += child->SizeDelta();
    if (fitWidth) rect->SetWidth(size.x);
    if (fitHeight) rect->SetHeight(size.y);
}

void ComputeLayoutSizeForDevice::OnFirstFrame() {
    auto* element = GetComponent<LayoutElement>();
    if (!element) return Log::Error("LayoutElement is not set on " + ObjectName());

    Vector2 size = DisplayUtility::IsTablet() ? Vector2(tabletWidth, tabletHeight) : Vector2(width, height);
    // Each axis is capped by itself: 977 by 466 in a parent of 800 by 600 becomes 800 by 466.
    if (const RectTransform* parent = GetRectTransform()->ParentRect()) size = Vector2::Min(size, parent->Size());
    element->SetPreferredWidth(size.x);
    element->SetPreferredHeight(size.y);
    GetRectTransform()->SetSizeDelta(size);
}

void ScaleWithBreakpoint::OnFirstFrame() {
    GetTransform()->SetLocalScale(Vector3::One * (DisplayUtility::IsTablet() ? TabletScale : 1));
}

} // namespace QudaPlatform
