#pragma once

#include <string_view>

/// The process's standard output, for tools that print their results. Any thread may write; lines never interleave.
namespace Engine::Console {

void WriteLine(std::string_view line);

} // namespace Engine::Console
