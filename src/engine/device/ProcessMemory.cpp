/*
 * Measures the process's memory through Linux's /proc and the C library's heap statistics, or
 * through the address sanitizer's counters when its runtime is linked in.
 */
#include "engine/device/ProcessMemory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>

// A build with the address sanitizer has its own heap, which only it can measure.
extern "C" [[gnu::weak]] std::size_t __sanitizer_get_heap_size();
// Being weak, these have a null address when no sanitizer is linked, which the heap functions test
// before calling.
extern "C" [[gnu::weak]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace Engine {

std::optional<std::uint64_t> ResidentMemoryBytes() {
    // Opened once and kept; pread from offset 0 gets current figures each time. If opening failed,
    // each call returns nothing.
    static const int statistics = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    char text[128] = {};
    std::uint64_t pages = 0;
    // Skips the first field and reads the second, the resident pages: "5000 1200" gives 1200, or
    // 4,915,200 bytes with 4096-byte pages.
    if (pread(statistics, text, sizeof text - 1, 0) <= 0 || std::sscanf(text, "%*s %" SCNu64, &pages) != 1)
        return std::nullopt;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::optional<std::uint64_t> ReservedHeapBytes() {
    if (__sanitizer_get_heap_size) return __sanitizer_get_heap_size();
    const struct mallinfo2 heap = mallinfo2();
    // Blocks mapped on their own lie outside the arena, so they are added here and in
    // AllocatedHeapBytes.
    return heap.arena + heap.hblkhd;
}

std::optional<std::uint64_t> AllocatedHeapBytes() {
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

std::optional<std::uint64_t> GraphicsDriverMemoryBytes() { return std::nullopt; }

} // namespace Engine
