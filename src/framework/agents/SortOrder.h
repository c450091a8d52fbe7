#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

class UISortingManager;
using IUISortingManager = UISortingManager;

/// A canvas that takes part in the experience's stacking order.
class IUIPresentationSortOrder {
public:
    virtual ~IUIPresentationSortOrder() = default;
    virtual void SetSortOrder(int sortOrder) = 0;
    virtual int GetSortOrder() const = 0;
    virtual UISortingManager* GetSortingManager() const = 0;
};

/// Where a new view goes in the stacking order.
struct SortOrderArgument {
    enum class InsertType { Bellow, Above, At, Bottom, Top, NoOverride, Force };

    Handle<IUIPresentationSortOrder> Target;
    InsertType Insert = InsertType::NoOverride;
    /// The position for `At`, the sort order for `Force`.
    int Index = 0;

    static SortOrderArgument Bellow(IUIPresentationSortOrder* target) { return {target, InsertType::Bellow}; }
    static SortOrderArgument Above(IUIPresentationSortOrder* target) { return {target, InsertType::Above}; }
    static SortOrderArgument At(int index) { return {nullptr, InsertType::At, index}; }
    static SortOrderArgument Bottom() { return {nullptr, InsertType::Bottom}; }
    static SortOrderArgument Top() { return {nullptr, InsertType::Top}; }
    /// Outside the managed order: as part of the enclosing canvas, or at a fixed number.
    static SortOrderArgument NoOverride() { return {}; }
    static SortOrderArgument Force(int sortOrder) { return {nullptr, InsertType::Force, sortOrder}; }
};

/// Keeps the views of one experience in a list, bottom first, and numbers them anew after every change.
class UISortingManager final : public Object {
public:
    using Item = IUIPresentationSortOrder;
    static constexpr int SORTORDER_START = 1;
    static constexpr int SORTORDER_NO_OVERRIDE = 0;

    /// Places a new view; on top when there is no argument.
    void Process(Item* instance, const std::optional<SortOrderArgument>& sortOrderArgument);
    void Remove(Item* item);

    void InsertAt(Item* newItem, int newIndex);
    void InsertTop(Item* newItem);
    void InsertBottom(Item* newItem);
    /// On top when the target is not listed.
    void InsertBellow(Item* newItem, Item* targetItem);
    void InsertAbove(Item* newItem, Item* targetItem);

    void MoveToFront(Item* item);
    void MoveAbove(Item* item, Item* target);
    /// Lands one place lower than `InsertBellow` would; screens rely on that.
    void MoveBellow(Item* item, Item* target);
    /// Holds until the list next changes.
    void ForceSortOrder(Item* item, int sortOrder);

    int MaxSortingOrder() const;
    Item* GetFirstPresentationSortOrderByTypeName(std::string_view name) const;
    void PrintAllSortOrders() const;

private:
    struct SortUIObject {
        int OverrideSortOrder = 0;
        int SortOrder = 0;
        Handle<Item> UIObject;
    };

    int PositionOf(const Item* item) const;
    void InsertWithOffset(Item* newItem, Item* targetItem, int offset);
    void MoveWithOffset(Item* item, Item* target, int offset);
    void UpdateSortOrderFromIndex();

    std::vector<SortUIObject> _uiObjects;
};

} // namespace QudaPlatform
