#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {

/// A class at run time. Names and bases come from the compiler's own tables, so classes declare nothing.
class Type {
public:
    Type(const std::type_info& info) : _info(&info) {}

    /// "StepVisualizerControl"; for an instance of a template, the template's name.
    const std::string& Name() const;
    /// "QudaPlatform.StepVisualizerControl", with template arguments.
    const std::string& FullName() const;
    /// The full name without template arguments: what all instances of one template share.
    const std::string& DefinitionName() const;

    /// The direct base classes, in declaration order.
    std::vector<Type> Bases() const;
    /// This class, then all its bases, depth first.
    const std::vector<Type>& Lineage() const;

    /// Whether this is `other` or derives from it.
    bool Is(Type other) const;
    /// The same by short, full or definition name.
    bool Is(std::string_view name) const;

    const std::type_info& Info() const { return *_info; }
    bool operator==(const Type& other) const { return *_info == *other._info; }

private:
    const std::type_info* _info;
};

template <class T>
Type TypeOf() {
    return typeid(T);
}

/// The most derived class of `value`.
template <class T>
Type TypeOf(const T& value) {
    return typeid(value);
}

} // namespace Engine

template <>
struct std::hash<Engine::Type> {
    std::size_t operator()(const Engine::Type& type) const noexcept { return type.Info().hash_code(); }
};
