#include "engine/device/ProcessMemory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>

namespace Engine {

std::optional<std::uint64_t> ResidentMemoryBytes() {
    static const int statistics = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    char text[128] = {};
    std::uint64_t pages = 0;
    if (pread(statistics, text, sizeof text - 1, 0) <= 0 || std::sscanf(text, "%*s %" SCNu64, &pages) != 1)
        return std::nullopt;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace Engine
