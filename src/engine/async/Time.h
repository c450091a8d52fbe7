#pragma once

#include <chrono>

namespace Engine {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

/// The engine's clocks, in seconds. The frame clocks stand still during a frame.
namespace Time {

inline constexpr float FIXED_DELTA = 0.02f;
/// A longer frame counts as this long on the scaled clock, so that a hitch does not swallow an animation.
inline constexpr float MAXIMUM_DELTA = 1.0f / 3;

/// The scaled length of this frame; `FIXED_DELTA` inside a fixed step.
float Delta();
float UnscaledDelta();
double Now();
double UnscaledNow();
int FrameCount();

float Scale();
void SetScale(float scale);

/// Time since start-up, and the date. Any thread may ask.
double Real();
std::chrono::system_clock::time_point Calendar();

/// Detaches the real and calendar clocks from the machine's: from now on they move only by `Advance`.
void Simulate();
bool IsSimulated();
/// Moves the real and calendar clocks on, as if the app had been away.
void Advance(Seconds time);
void SetCalendar(std::chrono::system_clock::time_point date);

} // namespace Time

} // namespace Engine
