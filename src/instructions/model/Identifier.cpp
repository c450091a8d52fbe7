/*
 * Prints and hashes identifiers by number and revision.
 */
#include "instructions/model/Identifier.h"

#include <fmt/format.h>

std::string Tavo::MekLib::Identifier::ToString() const {
    // An absent revision prints like an empty one, although equality tells them apart.
    return fmt::format("Identifier, Id:{}, Revision:{}", Id, Revision.value_or(""));
}

std::size_t std::hash<Tavo::MekLib::Identifier>::operator()(const Tavo::MekLib::Identifier& identifier) const noexcept {
    return std::hash<std::int64_t>()(identifier.Id) * 31 + std::hash<Tavo::MekLib::OptionalText>()(identifier.Revision);
}
