#pragma once

#include <cstdint>
#include <optional>

namespace Engine {

/// How much of the device's memory the process holds now; nothing when the system does not say. Cheap enough to ask
/// every frame, as are the others.
std::optional<std::uint64_t> ResidentMemoryBytes();

/// What the heap has taken from the system, and what of that is in use now.
std::optional<std::uint64_t> ReservedHeapBytes();
std::optional<std::uint64_t> AllocatedHeapBytes();

/// No driver here says what it holds, so this is always nothing.
std::optional<std::uint64_t> GraphicsDriverMemoryBytes();

} // namespace Engine
