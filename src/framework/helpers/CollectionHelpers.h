#pragma once

#include <algorithm>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Describe.h"
#include "engine/math/Random.h"
#include "engine/text/Numbers.h"

namespace QudaPlatform {

using namespace Engine;

// In the stepping functions "none" is the element type's default value, such as a null pointer.

/// None for the last element, and for one that is not in the list.
template <class T>
T GetNext(const std::vector<T>& list, const std::type_identity_t<T>& current) {
    const int index = IndexOf(list, current);
    return index >= 0 && index + 1 < Count(list) ? list[index + 1] : T{};
}

template <class T>
T GetPrevious(const std::vector<T>& list, const std::type_identity_t<T>& current) {
    const int index = IndexOf(list, current);
    return index > 0 ? list[index - 1] : T{};
}

/// From none both go to the first element, and in a list of one they stay where they are.
template <class T>
T GetNextLoop(const std::vector<T>& list, const std::type_identity_t<T>& current, bool loop = true) {
    if (list.empty()) return T{};
    const bool wraps = IndexOf(list, current) == Count(list) - 1 && (loop || list.size() == 1);
    return current == T{} || wraps ? list.front() : GetNext(list, current);
}

template <class T>
T GetPreviousLoop(const std::vector<T>& list, const std::type_identity_t<T>& current, bool loop = true) {
    if (list.empty()) return T{};
    if (current == T{}) return list.front();
    return current == list.front() && (loop || list.size() == 1) ? list.back() : GetPrevious(list, current);
}

/// The elements whose key is shared, group by group in the order in which the keys first appear.
template <class Range, class Selector>
auto Duplicates(const Range& source, Selector selector) {
    using Element = std::ranges::range_value_t<Range>;
    OrderedMap<std::decay_t<std::invoke_result_t<Selector, const Element&>>, std::vector<Element>> groups;
    for (const Element& element : source) groups[std::invoke(selector, element)].push_back(element);
    std::vector<Element> duplicates;
    for (const auto& [key, group] : groups)
        if (group.size() > 1) Engine::Append(duplicates, group);
    return duplicates;
}

/// Has at least two elements.
template <class Range>
bool IsMultiple(Range&& source) {
    auto position = std::begin(source);
    if (position == std::end(source)) return false;
    ++position;
    return position != std::end(source);
}

template <class T>
std::vector<T> ToIEnumarable(T item) {
    return {std::move(item)};
}

namespace DictionaryExtensions {

/// For a key in both, the value of `second` wins.
template <class Dictionary>
Dictionary Merge(Dictionary first, const Dictionary& second) {
    for (const auto& [key, value] : second) first.insert_or_assign(key, value);
    return first;
}

} // namespace DictionaryExtensions

namespace EnumExtensions {

/// Draws from the one generator that all enums share; any thread may call it.
inline int RandomIndex(int count) {
    static std::mutex mutex;
    static RandomGenerator generator;
    const std::lock_guard lock(mutex);
    return generator.Range(0, count);
}

template <DescribedEnum Enum>
Enum RandomEnum() {
    const std::vector<Enum> values = EnumValues<Enum>();
    return values[RandomIndex(Count(values))];
}

} // namespace EnumExtensions

namespace Utils {

/// By name in any case, by number or by a list of flags; the zero value for anything else.
template <DescribedEnum Enum>
Enum TryParseEnum(std::string_view text) {
    if (const std::optional<int> number = Numbers::TryParse<int>(text)) return static_cast<Enum>(*number);
    return EnumFromName<Enum>(text, true).value_or(Enum{});
}

/// For lists that may be absent, pass the optionals.
template <class List>
bool AreListsEqual(const List& a, const List& b) {
    return a == b;
}

template <class Set>
typename Set::value_type HashSetFirstElement(const Set& set) {
    return set.empty() ? typename Set::value_type{} : *set.begin();
}

/// The first and the last element are drawn half as often as the others.
template <class T>
T RandomFromList(const std::vector<T>& list) {
    if (list.size() < 2) return list.empty() ? T{} : list.front();
    return list[Math::RoundToInt(Random::Range(0.0f, static_cast<float>(list.size() - 1)))];
}

} // namespace Utils
} // namespace QudaPlatform
