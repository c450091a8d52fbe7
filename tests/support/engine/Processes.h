#pragma once

#include <cstddef>
#include <functional>

namespace Testing {

/// Repeats `step` in a child process that shares the test's folders, and kills it in mid-work once it has finished at
/// least `steps` of them. Call it before the test has started any thread.
void RepeatUntilKilled(int steps, const std::function<void(int index)>& step);

/// The most memory that this process has held at once so far, in bytes: what a test played has grown it by the
/// difference to the figure before.
std::size_t PeakMemory();

/// The processor time that the calling thread has used so far, in seconds. Around a frame on the main thread it counts
/// the work of that frame: a loaded machine takes the processor away from the thread, which this does not count, and
/// makes its own instructions cost only a little more.
double ThreadProcessorSeconds();

} // namespace Testing
