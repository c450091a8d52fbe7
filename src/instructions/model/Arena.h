#pragma once

#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

namespace Tavo::MekLib {

/// Keeps a model alive: whoever stores a pointer into a model stores one of these beside it.
/// The `shared_ptr` that a read returns converts to it.
using ModelHandle = std::shared_ptr<const void>;

/// Owns the objects of one model at stable addresses, so that they can point at each other freely.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    ~Arena() {
        for (const auto& [object, destroy] : _objects) destroy(object);
    }

    template <class T, class... Args>
    T* New(Args&&... args) {
        T* object = new (_memory.allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        _objects.push_back({object, [](void* owned) { static_cast<T*>(owned)->~T(); }});
        return object;
    }

private:
    struct Owned {
        void* Object;
        void (*Destroy)(void*);
    };

    std::pmr::monotonic_buffer_resource _memory;
    std::vector<Owned> _objects;
};

} // namespace Tavo::MekLib
