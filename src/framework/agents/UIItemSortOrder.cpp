/*
 * Passes a stored sort order on to the canvas beside it and leaves the sorting manager's list on
 * request.
 */
#include "framework/agents/UIItemSortOrder.h"

#include "engine/ui/Canvas.h"

namespace QudaPlatform {

void UIItemSortOrder::SetSortOrder(int sortOrder) {
    // Stored before it is applied, so that OnEnable repeats even a -1.
    _sortOrder = sortOrder;
    if (sortOrder == -1)
        DisableSortOrder();
    else
        Apply(true, sortOrder);
}

void UIItemSortOrder::DisableSortOrder() { Apply(false, 0); }

void UIItemSortOrder::Destroy() {
    if (_sortingManager) _sortingManager->Remove(this);
}

void UIItemSortOrder::Apply(bool overrideSorting, int sortOrder) {
    Canvas& canvas = Require(GetComponent<Canvas>());
    canvas.SetOverrideSorting(overrideSorting);
    canvas.SetSortingOrder(sortOrder);
}

} // namespace QudaPlatform
