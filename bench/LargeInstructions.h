#pragma once

#include <string>

namespace Bench {

/// A version 9 instructions file with four bricks a step, a sub-build every 25 steps and a bag every 250 bricks.
/// 5,000 bricks make about 3 MB.
std::string LargeInstructions(int brickCount);

} // namespace Bench
