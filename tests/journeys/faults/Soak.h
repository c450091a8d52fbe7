#pragma once

#include <cstdint>
#include <memory>
#include <string>

/// The fault journeys run briefly by default, and as long as scripts/soak asks through the environment.
namespace Testing::Soak {

/// The number in the variable, or `brief` when it is not set.
int Count(const char* variable, int brief);
/// QUDA_SEED, or a fixed one, so that a plain run is the same every time.
std::uint32_t Seed();

/// Whether the case of that index, of `cases` that are each a test of their own, is among the number in the variable
/// (`brief` when it is not set) that run in turn from where the seed begins.
bool IsChosen(std::size_t index, std::size_t cases, const char* variable, int brief);

/// A line that a long run prints on its way, at once, although its output is a file.
void Progress(const std::string& line);

/// The bytes that the process holds in live allocations.
std::size_t AllocatedBytes();

/// Remembers the last few things that a journey did, and tells them with the seed when the run goes wrong: on a
/// failed expectation through `Describe`, and by itself when a sanitizer ends the process or no input ends in time.
class InputLog {
public:
    InputLog(std::uint32_t seed, double stuckSeconds = 120);
    ~InputLog();
    InputLog(const InputLog&) = delete;

    /// Call before the input is made.
    void Begin(std::string input);
    int Index() const;
    /// The seed, the last inputs and the one that is running.
    std::string Describe() const;

    /// Known only where the log is kept.
    struct State;

private:
    std::unique_ptr<State> _state;
};

} // namespace Testing::Soak
