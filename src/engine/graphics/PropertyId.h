#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// The name of a shader property, keyword or pass tag, turned into a number. Text converts to it with one hash look-up,
/// so code that runs for every draw keeps the id.
class PropertyId {
public:
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    const std::string& Name() const;
    /// Small and dense, from 0.
    int Index() const { return _index; }
    bool operator==(const PropertyId&) const = default;

private:
    int _index;
};

} // namespace Engine
