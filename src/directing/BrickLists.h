#pragma once

#include <unordered_set>

#include "engine/core/Collections.h"
#include "timeline/TimelineTypes.h"

/// Set operations on any lists of scene bricks. Results keep the order in which bricks are first seen, without repeats.
namespace QudaPlatform::BrickLists {

SceneBrickList Union(const auto&... lists) {
    SceneBrickSet all;
    (all.insert(lists.begin(), lists.end()), ...);
    return ToVector(all);
}

SceneBrickList Except(const auto& bricks, const auto&... leftOut) {
    std::unordered_set<Handle<SceneBrick>> seen;
    (seen.insert(leftOut.begin(), leftOut.end()), ...);
    return Filter(bricks, [&](const Handle<SceneBrick>& brick) { return seen.insert(brick).second; });
}

} // namespace QudaPlatform::BrickLists
