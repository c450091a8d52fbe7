/*
 * Finds attributes and behaviors by name with a linear search, so of several attributes with the
 * same name the first one gives the value.
 */
#include "instructions/model/Behavior.h"

#include <algorithm>

namespace Tavo::MekLib {

std::optional<std::string> Behavior::GetAttribute(std::string_view name) const {
    const auto found = std::ranges::find(Attributes, name, &Attribute::Name);
    if (found == Attributes.end()) return std::nullopt;
    return found->Value;
}

bool HasBehavior(std::span<const Behavior> behaviors, std::string_view name) {
    return std::ranges::find(behaviors, name, &Behavior::Name) != behaviors.end();
}

} // namespace Tavo::MekLib
