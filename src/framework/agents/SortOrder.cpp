/*
 * Keeps the sorted views in one list, from bottom to top, and derives their sort orders from their
 * positions. Inserting, removing and moving change the list and then renumber it through
 * UpdateSortOrderFromIndex, which passes each order to its view. Process is the entry for a new
 * view and picks the insertion from the optional argument.
 */
#include "framework/agents/SortOrder.h"

#include <algorithm>

#include "engine/core/Collections.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {
namespace {

// The interface itself offers no text, so this casts across to Object. A null item or one that is
// no Object gives an empty text.
std::string TextOf(const IUIPresentationSortOrder* item) {
    const auto* object = dynamic_cast<const Object*>(item);
    return object ? object->ToString() : "";
}

} // namespace

void UISortingManager::Process(Item* instance, const std::optional<SortOrderArgument>& sortOrderArgument) {
    if (!sortOrderArgument) {
        InsertTop(instance);
        return TavoLogger::LogDebug(QudaPlatformLogCategories::Generic,
                                    "No Sorting Override for {0}. Inserting at: {1}", TextOf(instance),
                                    Count(_uiObjects));
    }
    const auto& [target, insert, index] = *sortOrderArgument;
    switch (insert) {
        using enum SortOrderArgument::InsertType;
    case Bellow: return InsertBellow(instance, target);
    case Above: return InsertAbove(instance, target);
    case At: return InsertAt(instance, index);
    case Bottom: return InsertBottom(instance);
    case Top: return InsertTop(instance);
    // This case and Force set the order on the view without listing it. Renumbering then never
    // touches the view, and MoveToFront, the other moves and ForceSortOrder ignore it.
    case NoOverride: return instance->SetSortOrder(SORTORDER_NO_OVERRIDE);
    case Force: return instance->SetSortOrder(index);
    }
    // Reached only by a value outside the enum's cases, since each case returns. The view is then
    // not listed and gets no order.
    TavoLogger::LogError(QudaPlatformLogCategories::Generic, "Unknown InsertType: {0}", static_cast<int>(insert));
}

void UISortingManager::Remove(Item* item) {
    std::erase_if(_uiObjects, [item](const SortUIObject& entry) { return entry.UIObject == item; });
    UpdateSortOrderFromIndex();
}

// An index out of range goes to the nearest end: in a list of three, 10 becomes 3, the top, and -1
// becomes 0, the bottom. The views above the new one each move up by one. Nothing checks whether
// the item is already listed, so callers that move an item erase it first.
void UISortingManager::InsertAt(Item* newItem, int newIndex) {
    _uiObjects.insert(_uiObjects.begin() + std::clamp(newIndex, 0, Count(_uiObjects)), {.UIObject = newItem});
    UpdateSortOrderFromIndex();
}

void UISortingManager::InsertTop(Item* newItem) { InsertAt(newItem, Count(_uiObjects)); }
void UISortingManager::InsertBottom(Item* newItem) { InsertAt(newItem, 0); }
void UISortingManager::InsertBellow(Item* newItem, Item* targetItem) { InsertWithOffset(newItem, targetItem, 0); }
void UISortingManager::InsertAbove(Item* newItem, Item* targetItem) { InsertWithOffset(newItem, targetItem, 1); }

// Offset 0 takes the target's place and pushes it up; 1 goes just after it. With [A, B] and target
// B at 1, inserting N gives [A, N, B] or [A, B, N]. A null or unlisted target puts the item on
// top.
void UISortingManager::InsertWithOffset(Item* newItem, Item* targetItem, int offset) {
    if (!targetItem)
        TavoLogger::LogWarning(QudaPlatformLogCategories::Generic,
                               "UISorting Manager InsertWithOffset: targetItem is null");
    const int position = PositionOf(targetItem);
    InsertAt(newItem, position < 0 ? Count(_uiObjects) : position + offset);
}

void UISortingManager::MoveToFront(Item* item) {
    const int position = PositionOf(item);
    if (position < 0) return;
    _uiObjects.erase(_uiObjects.begin() + position);
    InsertTop(item);
}

void UISortingManager::MoveAbove(Item* item, Item* target) { MoveWithOffset(item, target, 1); }
void UISortingManager::MoveBellow(Item* item, Item* target) { MoveWithOffset(item, target, -1); }

void UISortingManager::MoveWithOffset(Item* item, Item* target, int offset) {
    const int position = PositionOf(item);
    if (position < 0 || PositionOf(target) < 0 || item == target) return;
    _uiObjects.erase(_uiObjects.begin() + position);
    // The target's position is looked up again because the erase may have shifted it. Moving A
    // above C in [A, B, C] leaves [B, C], where C is now at 1, so A goes in at 2.
    InsertAt(item, PositionOf(target) + offset);
}

// Changes the number but not the place in the list. An item that is not listed is ignored.
void UISortingManager::ForceSortOrder(Item* item, int sortOrder) {
    const int position = PositionOf(item);
    if (position < 0) return;
    _uiObjects[position].OverrideSortOrder = _uiObjects[position].SortOrder = sortOrder;
    item->SetSortOrder(sortOrder);
}

int UISortingManager::MaxSortingOrder() const {
    if (_uiObjects.empty()) throw InvalidOperationException("There are no sorted views.");
    // Searches all entries instead of taking the last, because ForceSortOrder can give a lower
    // view the highest number.
    return std::ranges::max_element(_uiObjects, {}, &SortUIObject::SortOrder)->SortOrder;
}

UISortingManager::Item* UISortingManager::GetFirstPresentationSortOrderByTypeName(std::string_view name) const {
    for (const SortUIObject& entry : _uiObjects)
        if (entry.UIObject && TypeOf(*entry.UIObject).Name() == name) return entry.UIObject;
    return nullptr;
}

void UISortingManager::PrintAllSortOrders() const {
    TavoLogger::LogInfo(QudaPlatformLogCategories::Generic, "PrintAllSortOrders");
    for (const SortUIObject& entry : _uiObjects)
        TavoLogger::LogInfo(QudaPlatformLogCategories::Generic, "SortOrder: {0} UIObject: {1}", entry.SortOrder,
                            TextOf(entry.UIObject));
}

// A null item is never found; without that test it would match an entry whose handle has become
// null.
int UISortingManager::PositionOf(const Item* item) const {
    for (int position = 0; item && position < Count(_uiObjects); ++position)
        if (_uiObjects[position].UIObject == item) return position;
    return -1;
}

void UISortingManager::UpdateSortOrderFromIndex() {
    // Entries whose view is gone are dropped first, since the loop dereferences each handle and
    // the numbers should have no gaps. With three views left, they get SORTORDER_START, then one
    // and two more.
    std::erase_if(_uiObjects, [](const SortUIObject& entry) { return !entry.UIObject; });
    int sortOrder = SORTORDER_START;
    for (SortUIObject& entry : _uiObjects) {
        entry.SortOrder = sortOrder++;
        entry.UIObject->SetSortOrder(entry.SortOrder);
    }
}

} // namespace QudaPlatform
