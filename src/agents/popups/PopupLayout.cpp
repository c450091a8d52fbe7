/*
 * Sizes a dialog frame by frame: the controller's update divides the available height and hands
 * the picture its limits, and the picture's late update turns them into a height. The new heights
 * can change what the next update measures, so a layout settles over several frames.
 */
#include "agents/popups/PopupLayout.h"

#include "engine/ui/ViewBuilder.h"
#include "ui-kit/layout/RectTransformExtensions.h"

namespace QudaPlatform {

void ComputePopUpVisualContentHeight::OnLateUpdate() {
    if (const auto* image = GetComponent<Image>(); image && image->GetSprite())
        AspectRatio = image->GetSprite()->Rect.width / image->GetSprite()->Rect.height;
    if (panelWidth > 0)
        GetSceneObject()->GetOrAddComponent<LayoutElement>()->SetMinWidth(panelWidth + (noMargin ? 4 : -48));

    const float naturalHeight = GetRectTransform()->Width() / AspectRatio;
    // Taken from the first natural height that isn't zero, then kept. A width of 300 at an aspect
    // ratio of 1.5 gives a natural height of 200 and a floor of 60.
    if (_minHeight == 0) _minHeight = naturalHeight * 0.3f;
    float height = std::min(maxHeight, naturalHeight);
    if (_maxImageHeight > 0) height = std::min(height, _maxImageHeight);
    // The floor comes last and so beats both limits: with a floor of 60, a limit of 40 still gives
    // 60.
    GetRectTransform()->SetHeight(std::max(height, _minHeight));
}

void ComputeTextHeight::OnUpdate() { GetRectTransform()->SetHeight(RequireComponent<Text>()->PreferredHeight()); }

void PopUpLayoutContentController::Apply() {
    const RectTransform* column = RectOf(parentLayoutGroup);
    const float occupied = GetOccupiedHeight(parentLayoutGroup, rectTransform);
    float scrollMaximum = outerParent->Height() - occupied;
    if (const auto* around = column->Parent()->GetComponent<LinearLayoutGroup>();
        around && column->Parent() != outerParent)
        scrollMaximum -= around->Padding().Total().y;

    // An outer height of 700 with 200 occupied and 40 of padding leaves 460, which is what content
    // of 600 gets.
    const float height = std::min(scrollMaximum, contentRectTransform->Height());
    rectTransform->SetHeight(portrait ? height : std::max(height, minHeight - occupied));
    if (popUpVisualContentControl) LimitVisualContent(scrollMaximum);
    if (rightSideRectTransform) rightSideRectTransform->SetHeight(column->Height());
}

void PopUpLayoutContentController::LimitVisualContent(float scrollMaximum) {
    ComputePopUpVisualContentHeight& visual = *popUpVisualContentControl;
    const RectTransform* column = RectOf(parentLayoutGroup);
    if (portrait) {
        const auto* content = contentRectTransform->RequireComponent<LinearLayoutGroup>();
        visual.maxHeight = scrollMaximum - GetOccupiedHeight(content, visual.GetRectTransform());
        visual.panelWidth = column->Width();
    } else {
        const RectTransform* frame = visual.GetRectTransform()->ParentRect();
        visual.maxHeight = column->Height() - (frame == rightSideRectTransform ? 0 : GetTop(frame) + GetBottom(frame));
    }
}

void PopUpLayoutContentController::OnUpdate() {
    Apply();
    const float height = rectTransform->Height();
    // Heights of 300, 310, 310, 310, 310 count 0, 0, 1, 2, 3, and HasStabilized waits for the 3.
    const bool isSame = Math::Approximately(std::exchange(_previousFrameHeight, height), height);
    _sameHeightFrameCount = isSame ? _sameHeightFrameCount + 1 : 0;
}

} // namespace QudaPlatform
