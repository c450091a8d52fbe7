#pragma once

#include <cstdint>

namespace Engine {

/// Rises whenever any transform's world pose may change, so that what is cached from many poses can tell at once that
/// none of them has.
std::uint64_t WorldPoseChanges();

} // namespace Engine
