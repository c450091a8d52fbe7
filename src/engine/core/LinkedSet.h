#pragma once

#include <functional>
#include <iterator>
#include <list>
#include <unordered_map>

namespace Engine {

/// A hash set that iterates in insertion order and removes any element in constant time, where `OrderedSet` moves
/// every element after it: for queues whose members may leave from anywhere, thousands at once.
template <class Key, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class LinkedSet {
public:
    using value_type = Key;
    using const_iterator = typename std::list<Key>::const_iterator;

    LinkedSet() = default;
    /// The places would point into the other's order.
    LinkedSet(const LinkedSet&) = delete;
    LinkedSet& operator=(const LinkedSet&) = delete;
    LinkedSet(LinkedSet&&) noexcept = default;
    LinkedSet& operator=(LinkedSet&&) noexcept = default;

    /// False when it is there already; it keeps its place.
    bool insert(const Key& key) {
        if (_places.contains(key)) return false;
        _order.push_back(key);
        _places.emplace(key, std::prev(_order.end()));
        return true;
    }
    /// False when it was not there.
    bool erase(const Key& key) {
        const auto place = _places.find(key);
        if (place == _places.end()) return false;
        _order.erase(place->second);
        _places.erase(place);
        return true;
    }
    bool contains(const Key& key) const { return _places.contains(key); }
    std::size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }
    const_iterator begin() const { return _order.begin(); }
    const_iterator end() const { return _order.end(); }

private:
    std::list<Key> _order;
    std::unordered_map<Key, typename std::list<Key>::iterator, Hash, Equal> _places;
};

} // namespace Engine
