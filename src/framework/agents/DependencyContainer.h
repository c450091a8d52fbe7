#pragma once

#include <type_traits>

#include "engine/core/Collections.h"
#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

/// Services by the type that they were bound under, which is normally an interface. It owns what is bound.
class DependencyContainer final : public Object, public virtual IDisposable {
public:
    /// Name the key: `Bind<ITrackingService>(service)`.
    template <class T>
    void Bind(std::type_identity_t<T>* instance) {
        Store(TypeOf<T>(), {dynamic_cast<Object*>(instance), instance, std::is_base_of_v<IDisposable, T>});
    }

    /// Throws when nothing is bound under exactly this type.
    template <class T>
    T* Get() const {
        return static_cast<T*>(Fetch(TypeOf<T>()));
    }

    /// Null when nothing is bound.
    template <class T>
    T* TryGet() const {
        return static_cast<T*>(TryFetch(TypeOf<T>()));
    }

    /// Disposes the instances whose key type is disposable, and forgets all.
    void Dispose() override;

private:
    struct Binding {
        Ref<Object> Owner;
        void* Instance = nullptr;
        bool IsDisposable = false;
    };

    void Store(Type key, Binding binding);
    void* Fetch(Type key) const;
    void* TryFetch(Type key) const;

    OrderedMap<Type, Binding> _dependencies;
};

} // namespace QudaPlatform
