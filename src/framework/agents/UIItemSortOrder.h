#pragma once

#include "engine/scene/Component.h"
#include "framework/agents/SortOrder.h"

namespace QudaPlatform {

/// Lets a canvas that is no agent's view take part in the stacking order.
class UIItemSortOrder final : public Component, public virtual IUIPresentationSortOrder {
public:
    /// Unlike a view's, 0 is an order like any other; -1 gives the canvas back to the enclosing one.
    void SetSortOrder(int sortOrder) override;
    int GetSortOrder() const override { return _sortOrder; }
    void DisableSortOrder();

    UISortingManager* GetSortingManager() const override { return _sortingManager; }
    void SetSortingManager(UISortingManager* sortingManager) { _sortingManager = sortingManager; }
    /// Leaves the stacking order; the component stays.
    void Destroy();

private:
    void OnEnable() override { SetSortOrder(_sortOrder); }
    void Apply(bool overrideSorting, int sortOrder);

    int _sortOrder = 0;
    Handle<UISortingManager> _sortingManager;
};

} // namespace QudaPlatform
