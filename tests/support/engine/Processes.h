#pragma once

#include <functional>

namespace Testing {

/// Repeats `step` in a child process that shares the test's folders, and kills it in mid-work once it has finished at
/// least `steps` of them. Call it before the test has started any thread.
void RepeatUntilKilled(int steps, const std::function<void(int index)>& step);

} // namespace Testing
