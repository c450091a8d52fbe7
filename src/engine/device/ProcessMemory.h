#pragma once

#include <cstdint>
#include <optional>

namespace Engine {

/// How much of the device's memory the process holds now; nothing when the system does not say. Cheap enough to ask
/// every frame.
std::optional<std::uint64_t> ResidentMemoryBytes();

} // namespace Engine
