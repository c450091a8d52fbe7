#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

/// The process's environment, a "NAME=value" entry a line, in order.
std::vector<std::string> Environment();

/// Sets a variable of the process's environment for as long as it lives, and then puts back what was there: the tests
/// after it in the process, and the processes that they start, see the environment that it found.
class EnvironmentVariable {
public:
    EnvironmentVariable(std::string name, const std::string& value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string _name;
    std::optional<std::string> _before;
};

} // namespace Testing
