#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine::FrameLoop {

/// The bytes of text that the JSON and XML readers have read on the main thread since the process began: the work that
/// documents add to frames, which a test counts where a time would tell the machine's speed. Any thread may ask.
std::uint64_t BytesReadOnMainThread();
/// A reader adds the size of each text that it reads; on any other thread than the main one, nothing is counted.
void CountRead(std::size_t bytes);

} // namespace Engine::FrameLoop
