#include "framework/agents/ControlTypes.h"

#include <unordered_set>

namespace QudaPlatform::ControlTypes {

namespace {

std::unordered_set<Engine::Type>& Made() {
    static std::unordered_set<Engine::Type> made;
    return made;
}

} // namespace

void Note(Engine::Type type) { Made().insert(type); }

std::optional<Engine::Type> Find(std::string_view fullName) {
    for (const Engine::Type made : Made())
        for (const Engine::Type type : made.Lineage())
            if (type.FullName() == fullName || type.DefinitionName() == fullName) return type;
    return std::nullopt;
}

} // namespace QudaPlatform::ControlTypes
