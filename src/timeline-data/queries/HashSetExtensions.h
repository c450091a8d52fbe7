#pragma once

/// Set arithmetic in place, without temporary collections. The two arguments must be different objects.
namespace QudaPlatform::inline HashSetExtensions {

template <class Set, class Items>
void UnionWithNonAlloc(Set& hashSet, const Items& items) {
    for (const auto& item : items) hashSet.insert(item);
}

template <class Set, class Items>
void ExceptWithNonAlloc(Set& hashSet, const Items& items) {
    for (const auto& item : items) hashSet.erase(item);
}

} // namespace QudaPlatform::inline HashSetExtensions
