/*
 * Maps each key type to one instance, held both as an Object reference for ownership and as an
 * untyped pointer that Get casts back to the key type.
 */
#include "framework/agents/DependencyContainer.h"

#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

void DependencyContainer::Store(Type key, Binding binding) {
    // Owner comes from a dynamic_cast to Object, so it is null for an instance of another kind; a
    // null instance passes and is stored.
    if (binding.Instance && !binding.Owner) throw InvalidCastException("A bound " + key.Name() + " must be an Object.");
    if (_dependencies.contains(key))
        TavoLogger::LogWarning(QudaPlatformLogCategories::Generic,
                               "Type of {0} already exists in the container and will be overwritten", key.Name());
    _dependencies.insert_or_assign(key, std::move(binding));
}

void* DependencyContainer::Fetch(Type key) const {
    if (!_dependencies.contains(key))
        throw KeyNotFoundException("Type of " + key.Name() + " not found in the container");
    return TryFetch(key);
}

void* DependencyContainer::TryFetch(Type key) const {
    const Binding* binding = Find(_dependencies, key);
    return binding ? binding->Instance : nullptr;
}

void DependencyContainer::Dispose() {
    // Walks a copy, so a service that changes the container while being disposed does not disturb
    // the loop.
    for (const auto& [key, binding] : ToVector(_dependencies))
        if (binding.IsDisposable && binding.Owner) binding.Owner.As<IDisposable>()->Dispose();
    _dependencies.clear();
}

} // namespace QudaPlatform
