#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Exception.h"

namespace Engine {

class Object;

namespace Detail {

/// What references share with their object. It lasts as long as either.
struct Lifeline {
    Object* Target;
    int Strong = 0;
    int Holders = 1;
    bool IsAlive = true;
};

Lifeline* LifelineOf(const Object* object);
void Retain(Lifeline* lifeline, bool strong) noexcept;
void Release(Lifeline* lifeline, bool strong) noexcept;

/// The object behind a pointer to one of its classes or interfaces; null when there is none.
template <class T>
const Object* ObjectBehind(const T* pointer) {
    if constexpr (std::is_base_of_v<Object, T>)
        return pointer;
    else
        return dynamic_cast<const Object*>(pointer);
}

/// The common form of `Ref` and `Handle`. `T` may be an interface, and may be incomplete where it is only stored.
template <class T, bool IsStrong>
class Reference {
public:
    Reference() = default;
    Reference(std::nullptr_t) {}
    Reference(T* pointer) : Reference(pointer, pointer ? LifelineOf(ObjectBehind(pointer)) : nullptr) {}
    Reference(T& object) : Reference(&object) {}
    Reference(const Reference& other) : Reference(other._pointer, other._lifeline) {}
    Reference(Reference&& other) noexcept
        : _pointer(std::exchange(other._pointer, nullptr)), _lifeline(std::exchange(other._lifeline, nullptr)) {}
    template <class U, bool OtherIsStrong>
        requires std::is_convertible_v<U*, T*>
    Reference(const Reference<U, OtherIsStrong>& other) : Reference(other.Get(), other._lifeline) {}
    ~Reference() { Release(_lifeline, IsStrong); }

    Reference& operator=(Reference other) noexcept {
        std::swap(_pointer, other._pointer);
        std::swap(_lifeline, other._lifeline);
        return *this;
    }

    /// Whether there is an object and it has not been destroyed.
    bool IsAlive() const { return _lifeline && _lifeline->IsAlive; }

    T* Get() const { return IsStrong || IsAlive() ? _pointer : nullptr; }
    operator T*() const { return Get(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        T* pointer = Get();
        if (!pointer) ThrowNullReference();
        return pointer;
    }

    /// The object as a `U`, or null.
    template <class U>
    U* As() const {
        return dynamic_cast<U*>(Get());
    }

    /// Stays the same after the object is destroyed.
    const void* Identity() const { return _lifeline; }

private:
    template <class, bool>
    friend class Reference;

    Reference(T* pointer, Lifeline* lifeline) : _pointer(pointer), _lifeline(pointer ? lifeline : nullptr) {
        Retain(_lifeline, IsStrong);
    }

    T* _pointer = nullptr;
    Lifeline* _lifeline = nullptr;
};

} // namespace Detail

/// Owns an object, together with its other `Ref`s. It keeps the memory of a destroyed object valid: ask `IsAlive()`.
/// It converts to and from a plain pointer, which is good for parameters and locals until the frame ends.
template <class T>
using Ref = Detail::Reference<T, true>;

/// Points up or across without owning. It reads as null once the object is destroyed, and using a null one throws.
template <class T>
using Handle = Detail::Reference<T, false>;

} // namespace Engine

template <class T, bool IsStrong>
struct std::hash<Engine::Detail::Reference<T, IsStrong>> {
    std::size_t operator()(const Engine::Detail::Reference<T, IsStrong>& reference) const noexcept {
        return reinterpret_cast<std::size_t>(reference.Identity()) >> 4;
    }
};
