#include "framework/agents/ControlTypes.h"

#include "engine/core/Collections.h"

namespace QudaPlatform::ControlTypes {

namespace {

/// In the order in which they were first made, so that of two classes of one name the earlier is found.
Engine::OrderedSet<Engine::Type>& Made() {
    static Engine::OrderedSet<Engine::Type> made;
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
