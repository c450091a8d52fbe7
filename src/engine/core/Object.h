#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Type.h"

namespace Engine {

/// The base of everything that has an identity. Objects are made by `Make` and belong to the main thread.
///
/// An object ends when it is destroyed, or at the end of the frame in which it loses its last `Ref`. Its memory goes
/// only at the end of a frame, so `this` stays valid throughout any call.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Destroys the object at the end of the frame.
    void Destroy();
    /// Destroys it now: when this returns, its handles read as null.
    void DestroyImmediate();
    bool IsDestroyed() const { return !_lifeline->IsAlive; }
    /// Whether its destruction has been asked for, has begun or is over.
    bool IsDoomed() const { return _phase != Phase::Living; }

    Type GetType() const { return typeid(*this); }
    /// How log lines name the object; by default its class's full name.
    virtual std::string ToString() const;

protected:
    /// The second phase of construction, for children, subscriptions and calls to overrides. Call the base's first.
    virtual void Construct() {}
    /// Runs once, while handles to the object still work.
    virtual void OnDestroy() {}
    /// The whole of destruction, for engine classes that do more around `OnDestroy`.
    virtual void Teardown() { OnDestroy(); }

private:
    friend struct ObjectKeeper;
    enum class Phase : unsigned char { Living, Doomed, Ending };

    Detail::Lifeline* _lifeline;
    int _slot = -1;
    Phase _phase = Phase::Living;
};

/// Something that its owner ends explicitly. `Dispose` may be called again, and then does nothing.
/// Interfaces are plain classes like this one; a `Ref` or `Handle` to one needs the class behind it to be an `Object`.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

namespace Detail {
void Adopt(Object& object);
void Construct(Object& object);
} // namespace Detail

template <class T, class... Arguments>
Ref<T> Make(Arguments&&... arguments) {
    T* object = new T(std::forward<Arguments>(arguments)...);
    Detail::Adopt(*object);
    Ref<T> owner(object);
    Detail::Construct(*object);
    return owner;
}

/// Carries out the pending destructions and frees what nobody owns. The frame loop calls it, outside every callback.
void CollectObjects();

/// How many made objects are in memory, in all and by full class name.
int LiveObjectCount();
std::map<std::string, int> LiveObjectsByType();

} // namespace Engine
