#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

/// What every fuzz target shares. A target reads its input through the entry that the library uses, lets the errors
/// that entry documents pass, and lets anything else escape, which libFuzzer reports as a crash.
namespace Fuzzing {

/// Quiets the log and gives the process a folder of its own. Called once, before the first input.
void Prepare();

std::string_view AsText(const std::uint8_t* data, std::size_t size);

/// An empty folder of this process, for targets that read files.
const std::filesystem::path& Scratch();

} // namespace Fuzzing
