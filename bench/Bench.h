#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace Bench {

enum class Goal { AtMost, AtLeast };

/// One row of the table. Define it at file scope; it is measured in a process of its own.
///
///     const Bench::Figure READ{"read 5,000 bricks, ms", Bench::Goal::AtMost, 250, [] { return Bench::MedianMs(Read);
///     }};
struct Figure {
    Figure(std::string name, Goal goal, double target, std::function<double()> measure);
};

/// The library keeps process-wide state, so no figure may see what an earlier one left behind: each is measured in
/// a process of its own, and a figure that compares two measures takes each of them in a process of its own too.
std::optional<double> MeasureInChild(const std::function<double()>& measure);

/// The median time of `work`, after one run to warm up.
double MedianMs(const std::function<void()>& work, int runs = 9);

/// How often `work` allocates, on any thread.
std::size_t CountAllocations(const std::function<void()>& work);

} // namespace Bench
