#pragma once

#include <functional>
#include <string_view>
#include <unordered_set>

#include "instructions/model/Brick.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform::CoBuilding {

/// Scene bricks that stand for the same brick of the instructions, as one brick seen through two views does, count
/// as one. A destroyed scene brick equals nothing.
struct SceneBrickEqualityComparer {
    static std::string_view IdOf(const SceneBrick& brick) {
        return brick.Brick ? brick.Brick->PersistentId.value_or("") : "";
    }

    bool operator()(const Handle<SceneBrick>& a, const Handle<SceneBrick>& b) const {
        return a && b && IdOf(*a) == IdOf(*b);
    }
    std::size_t operator()(const Handle<SceneBrick>& brick) const {
        return brick ? std::hash<std::string_view>{}(IdOf(*brick)) : 0;
    }
};

/// A set of scene bricks by the brick of the instructions that each shows.
using SceneBrickIdentitySet =
    std::unordered_set<Handle<SceneBrick>, SceneBrickEqualityComparer, SceneBrickEqualityComparer>;

} // namespace QudaPlatform::CoBuilding
