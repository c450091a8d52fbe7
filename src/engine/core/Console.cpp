/*
 * Writes each line, newline included, under one process-wide lock, and flushes it at once.
 */
#include "engine/core/Console.h"

#include <cstdio>
#include <mutex>

namespace Engine {

void Console::WriteLine(std::string_view line) {
    static std::mutex lock;
    const std::lock_guard held(lock);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace Engine
