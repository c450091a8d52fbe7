#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <source_location>
#include <string>

namespace Bench {

enum class Goal { AtMost, AtLeast };

/// One row of the table. Define it at file scope; it is measured in a process of its own.
///
///     const Bench::Figure READ{"read 5,000 bricks, ms", Bench::Goal::AtMost, 250, [] { return Bench::MedianMs(Read);
///     }};
///
/// The rows of a file `NameBench.cpp` form the group "name" (`StepScreenBench.cpp`: "step-screen"), which
/// `quda-bench --group` picks and which the tests run apart from the other groups.
struct Figure {
    Figure(std::string name, Goal goal, double target, std::function<double()> measure,
           std::source_location where = std::source_location::current());
};

/// The library keeps process-wide state, so no figure may see what an earlier one left behind: each is measured in
/// a process of its own, and a figure that compares two measures takes each of them in a process of its own too.
/// Throws, with the reason, when the process gives no figure: the measure threw, or the process died.
double MeasureInChild(const std::function<double()>& measure);

/// Whether this is a single pass, which shows that every row runs: then a row measures as little as gives a figure.
bool IsOnce();
/// How often a row repeats what it measures: `times`, or once in a single pass.
inline int Times(int times) { return IsOnce() ? 1 : times; }

/// The median time of `work`, after one run to warm up; in a single pass, the time of one run.
double MedianMs(const std::function<void()>& work, int runs = 9);

/// The processor time that the calling thread has used, in ms: what work on that thread costs, without the time that
/// the machine's other processes take from it.
double ThreadMs();

/// How long a wait lets nothing new happen before it gives up. A loaded machine only makes a wait longer; a stall,
/// where what it waits for stops coming closer, ends it.
inline constexpr std::chrono::seconds QUIET_LIMIT{30};

/// Calls `step` until `isDone` holds, and tells whether it did. It gives up only once `progress` (frames handled,
/// events heard, whatever comes closer to the end of the wait) has stayed the same for `QUIET_LIMIT`.
bool AwaitProgress(const std::function<bool()>& isDone, const std::function<std::size_t()>& progress,
                   const std::function<void()>& step);
/// How many steps in a row a wait for owed work lets pass with nothing owed before it gives up: three times the longest
/// that a device waits by its own clock before it tries again, a join's ten seconds, in frames of 16 ms.
inline constexpr int IDLE_STEPS = 1'875;

/// Calls `step` until `isDone` holds, and tells whether it did. It gives up only once `IDLE_STEPS` steps in a row have
/// passed in which `isOwed` did not hold: what shows no progress until it is done, such as one job on a worker or an
/// answer on its way, may take as long as the machine makes it.
bool AwaitOwed(const std::function<bool()>& isDone, const std::function<bool()>& isOwed,
               const std::function<void()>& step);

/// How many times as long as `base` the calling thread takes for `work`: the ratio of their medians in `ThreadMs`,
/// each run in turn with the other after one run of each to warm up, so that whatever the machine does meanwhile
/// weighs on both alike. In a single pass, the ratio of one run of each.
double MedianRatio(const std::function<void()>& work, const std::function<void()>& base, int runs = 9);

/// How often `work` allocates, on any thread.
std::size_t CountAllocations(const std::function<void()>& work);

} // namespace Bench
