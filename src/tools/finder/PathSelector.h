#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Exception.h"

namespace Engine {
class SceneObject;
}

namespace QudaPlatform {

/// A path that the object finder cannot read, or a climb above the scene's roots.
struct InvalidPathException : Engine::Exception {
    using Exception::Exception;
};

enum class BoundType { DirectChildren, AnyChildren, Parent };
enum class SelectorType { Any, Name, Function, PropertyEquals, Indexer };
enum class PropertyType { Name, Tag, Layer, Component, Text };
enum class FunctionType { Contains };
DESCRIBE_ENUM(PropertyType, Name, Tag, Layer, Component, Text)
DESCRIBE_ENUM(FunctionType, Contains)

/// One test of a path step, chained to the next test of the same step.
class SelectorCondition {
public:
    SelectorCondition(std::string selector, SelectorType type, SelectorCondition* previous);
    virtual ~SelectorCondition() = default;

    /// The object that this condition selects for the candidate, or null.
    virtual Engine::SceneObject* MatchCondition(Engine::SceneObject& objectToCheck, bool enabled) const = 0;
    /// Puts the escaped characters back into what this condition compares with, the first of them at `first`.
    virtual void RestoreValue(const std::string& escaped, std::size_t first) { (void)escaped, (void)first; }

    /// Reads a property kind by its exact name or its number.
    static PropertyType GetPropertyType(std::string_view name);
    static FunctionType GetFunctionType(std::string_view name);
    /// The text that the object displays, empty when it displays none.
    static std::string GetText(const Engine::SceneObject& object);

    std::string Selector;
    SelectorType Type;
    SelectorCondition* NextSelector = nullptr;
    SelectorCondition* PrevSelector = nullptr;
};

class AnyCondition final : public SelectorCondition {
public:
    explicit AnyCondition(SelectorCondition* previous) : SelectorCondition("*", SelectorType::Any, previous) {}

    Engine::SceneObject* MatchCondition(Engine::SceneObject& objectToCheck, bool enabled) const override;
};

class NameCondition final : public SelectorCondition {
public:
    NameCondition(std::string name, SelectorCondition* previous)
        : SelectorCondition(name, SelectorType::Name, previous), Name(std::move(name)) {}

    Engine::SceneObject* MatchCondition(Engine::SceneObject& objectToCheck, bool enabled) const override;
    void RestoreValue(const std::string& escaped, std::size_t first) override;

    std::string Name;
};

class PropertyEqualsCondition final : public SelectorCondition {
public:
    PropertyEqualsCondition(std::string selector, PropertyType property, std::string value, SelectorCondition* previous)
        : SelectorCondition(std::move(selector), SelectorType::PropertyEquals, previous),
          PropertyValue(std::move(value)),
          _property(property) {}

    Engine::SceneObject* MatchCondition(Engine::SceneObject& objectToCheck, bool enabled) const override;
    void RestoreValue(const std::string& escaped, std::size_t first) override;

    std::string PropertyValue;

private:
    PropertyType _property;
};

class FunctionCondition final : public SelectorCondition {
public:
    FunctionCondition(std::string selector, FunctionType function, PropertyType property, std::string value,
                      SelectorCondition* previous)
        : SelectorCondition(std::move(selector), SelectorType::Function, previous),
          PropertyValue(std::move(value)),
          _property(property),
          _function(function) {}

    Engine::SceneObject* MatchCondition(Engine::SceneObject& objectToCheck, bool enabled) const override;
    void RestoreValue(const std::string& escaped, std::size_t first) override;

    std::string PropertyValue;

private:
    PropertyType _property;
    FunctionType _function;
};

class IndexerCondition final : public SelectorCondition {
public:
    IndexerCondition(std::string selector, int index, SelectorCondition* previous)
        : SelectorCondition(std::move(selector), SelectorType::Indexer, previous), _index(index) {}

    /// The candidate's child at the index; a negative one counts from the end.
    Engine::SceneObject* MatchCondition(Engine::SceneObject& objectToCheck, bool enabled) const override;

private:
    int _index;
};

/// One step of a path: how far down (or up) it looks, and what it looks for.
class BoundCondition {
public:
    BoundCondition(BoundType type, BoundCondition* previous);

    /// Appends a condition to this step's chain.
    template <class T, class... Arguments>
    T& AddCondition(Arguments&&... arguments) {
        auto condition = std::make_unique<T>(std::forward<Arguments>(arguments)...,
                                             _conditions.empty() ? nullptr : _conditions.back().get());
        T& added = *condition;
        if (!FirstSelector) FirstSelector = &added;
        _conditions.push_back(std::move(condition));
        return added;
    }

    BoundType Type;
    BoundCondition* NextBound = nullptr;
    /// Null for a parent step.
    SelectorCondition* FirstSelector = nullptr;

private:
    std::vector<std::unique_ptr<SelectorCondition>> _conditions;
};

/// A parsed path such as "/Menu/Panel[2]" or "//*[@Component=PlatformMainCamera]".
class PathSelector {
public:
    /// Throws `InvalidPathException` for a malformed path.
    explicit PathSelector(std::string_view path);

    BoundCondition* FirstBound = nullptr;

private:
    std::vector<std::unique_ptr<BoundCondition>> _bounds;
};

} // namespace QudaPlatform
