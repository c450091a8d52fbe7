#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo::MekLib {

/// One attribute of an element of the file.
struct Attribute {
    std::string Name;
    std::string Value;

    bool operator==(const Attribute&) const = default;
};

/// A named set of attributes that the model carries without interpreting it.
struct Behavior {
    std::string Name;
    std::vector<Attribute> Attributes{};

    std::optional<std::string> GetAttribute(std::string_view name) const;
    bool operator==(const Behavior&) const = default;
};

/// A metadata entry of an experience, an instruction or a model.
using Meta = Behavior;

/// Names are compared exactly.
bool HasBehavior(std::span<const Behavior> behaviors, std::string_view name);

} // namespace Tavo::MekLib
