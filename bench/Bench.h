#pragma once

#include <cstddef>
#include <functional>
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

/// The median time of `work`, after one run to warm up.
double MedianMs(const std::function<void()>& work, int runs = 9);

/// How often `work` allocates, on any thread.
std::size_t CountAllocations(const std::function<void()>& work);

} // namespace Bench
