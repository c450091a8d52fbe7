#include "journeys/faults/Soak.h"

#include "engine/net/HttpTransfer.h"

#include <fmt/format.h>

#include <malloc.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define QUDA_HAS_SANITIZER 1
#endif
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define QUDA_HAS_ALLOCATOR_COUNT 1
#endif
#endif

namespace Testing::Soak {
namespace {

constexpr std::uint32_t BRIEF_SEED = 20261228;
constexpr std::size_t REMEMBERED_INPUTS = 12;

using Clock = std::chrono::steady_clock;

/// The processor time that a thread has used so far.
Clock::duration ProcessorTimeOf(clockid_t thread) {
    timespec used{};
    clock_gettime(thread, &used);
    return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(used.tv_sec) +
                                                       std::chrono::nanoseconds(used.tv_nsec));
}

} // namespace

int Count(const char* variable, int brief) {
    const char* text = std::getenv(variable);
    return text && *text ? std::atoi(text) : brief;
}

std::uint32_t Seed() {
    const char* text = std::getenv("QUDA_SEED");
    return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : BRIEF_SEED;
}

bool IsChosen(std::size_t index, std::size_t cases, const char* variable, int brief) {
    const std::size_t first = Seed() % cases;
    return (index + cases - first) % cases < static_cast<std::size_t>(std::max(Count(variable, brief), 0));
}

void Progress(const std::string& line) {
    fmt::print("{}\n", line);
    std::fflush(stdout);
}

std::size_t AllocatedBytes() {
    // Large bodies of answers under way are mapped outside the heap.
    const std::size_t bodies = Engine::HttpTransfer::BodyBytesUnderWay();
#ifdef QUDA_HAS_ALLOCATOR_COUNT
    return __sanitizer_get_current_allocated_bytes() + bodies;
#else
    return mallinfo2().uordblks + bodies;
#endif
}

struct InputLog::State {
    std::uint32_t Seed;
    Clock::duration StuckTime;
    mutable std::mutex Mutex;
    std::condition_variable Stop;
    bool IsStopping = false;
    std::deque<std::string> Inputs;
    int Index = -1;
    /// The thread that plays, and what it had used when the running input began, and when that was.
    clockid_t Player{};
    Clock::duration BeganAt{};
    Clock::time_point Began = Clock::now();
    std::thread Watchdog;

    std::string Describe() const {
        std::lock_guard lock(Mutex);
        std::string text = fmt::format("seed {} (QUDA_SEED={}), input {}; the last inputs, the running one last:\n",
                                       Seed, Seed, Index);
        int index = Index - static_cast<int>(Inputs.size()) + 1;
        for (const std::string& input : Inputs) text += fmt::format("  {:6}  {}\n", index++, input);
        return text;
    }

    /// An input is stuck once the thread that plays has spent that long on it, or has not run at all for that long,
    /// as one that waits on itself does. A busy machine stretches how long an input takes, but neither of these; an
    /// input that runs frames without end while it waits is stopped after eight times as long, within the time that
    /// the journey itself is given.
    void Watch() {
        std::unique_lock lock(Mutex);
        Clock::duration used = ProcessorTimeOf(Player);
        Clock::time_point moved = Clock::now();
        while (!Stop.wait_for(lock, std::chrono::seconds(1), [this] { return IsStopping; })) {
            const Clock::duration now = ProcessorTimeOf(Player);
            if (now != used) moved = Clock::now();
            used = now;
            const bool isSpent = used - BeganAt >= StuckTime;
            const bool isStill = Clock::now() - moved >= StuckTime;
            if (!isSpent && !isStill && Clock::now() - Began < 8 * StuckTime) continue;
            lock.unlock();
            const auto seconds = std::chrono::ceil<std::chrono::seconds>(StuckTime).count();
            fmt::print(stderr, "{}. {}",
                       isSpent   ? fmt::format("An input has taken {} s of the player's time", seconds)
                       : isStill ? fmt::format("The player has not run for {} s", seconds)
                                 : fmt::format("No input has ended for {} s", 8 * seconds),
                       Describe());
            std::abort();
        }
    }
};

namespace {

std::atomic<InputLog::State*> current{nullptr};

#ifdef QUDA_HAS_SANITIZER
void OnSanitizerDeath() {
    if (const auto* state = current.load()) fmt::print(stderr, "The process ends at {}", state->Describe());
}
#endif

} // namespace

InputLog::InputLog(std::uint32_t seed, double stuckSeconds) : _state(std::make_unique<State>()) {
    _state->Seed = seed;
    _state->StuckTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stuckSeconds));
    pthread_getcpuclockid(pthread_self(), &_state->Player);
    _state->BeganAt = ProcessorTimeOf(_state->Player);
    Progress(fmt::format("Seed {}", seed));
    current = _state.get();
#ifdef QUDA_HAS_SANITIZER
    __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
    _state->Watchdog = std::thread(&State::Watch, _state.get());
}

InputLog::~InputLog() {
    {
        std::lock_guard lock(_state->Mutex);
        _state->IsStopping = true;
    }
    _state->Stop.notify_all();
    _state->Watchdog.join();
    current = nullptr;
}

void InputLog::Begin(std::string input) {
    std::lock_guard lock(_state->Mutex);
    _state->Inputs.push_back(std::move(input));
    if (_state->Inputs.size() > REMEMBERED_INPUTS) _state->Inputs.pop_front();
    ++_state->Index;
    _state->BeganAt = ProcessorTimeOf(_state->Player);
    _state->Began = Clock::now();
}

int InputLog::Index() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Index;
}

std::string InputLog::Describe() const { return _state->Describe(); }

} // namespace Testing::Soak
