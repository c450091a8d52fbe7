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

} // namespace Testing
