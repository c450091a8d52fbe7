/*
 * Sets an element's width to what its two neighbours and the spacing leave of the parent, one
 * frame after its first.
 */
#include "visualizer/navigation/FitBetween.h"

#include "engine/async/Routine.h"
#include "engine/async/Wait.h"
#include "engine/ui/RectTransform.h"

namespace QudaPlatform {

void FitBetween::Fit() {
    RectTransform* rect = GetRectTransform();
    const float parentWidth = Require(rect->ParentRect()).Width();
    const float left = LeftSidedElement ? LeftSidedElement->Width() : 0;
    const float right = RightSidedElement ? RightSidedElement->Width() : 0;
    const float spacing = Morvik::Space::Around::Values[Spacing];

    // With a parent of 1000, neighbours of 100 and 200 and a spacing of 10, the width is 680 and x
    // is -50, measured from the parent's middle.
    const float width = parentWidth - (left + right + 2 * spacing);
    rect->SetWidth(width);
    rect->SetAnchoredPosition({left - parentWidth / 2 + spacing + width / 2,
                               LeftSidedElement ? LeftSidedElement->Height() / 2 : rect->AnchoredPosition().y});
}

void FitBetween::OnFirstFrame() { StartRoutine(FitNextFrame()); }

Routine FitBetween::FitNextFrame() {
    co_await NextFrame();
    Fit();
}

} // namespace QudaPlatform
