#include "journeys/faults/Soak.h"

#include <fmt/format.h>

#include <malloc.h>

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
#ifdef QUDA_HAS_ALLOCATOR_COUNT
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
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

    void Watch() {
        std::unique_lock lock(Mutex);
        while (!Stop.wait_for(lock, std::chrono::seconds(1), [this] { return IsStopping; })) {
            if (Clock::now() - Began < StuckTime) continue;
            lock.unlock();
            fmt::print(stderr, "No input has ended for {} s. {}",
                       std::chrono::ceil<std::chrono::seconds>(StuckTime).count(), Describe());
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
    _state->Began = Clock::now();
}

int InputLog::Index() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Index;
}

std::string InputLog::Describe() const { return _state->Describe(); }

} // namespace Testing::Soak
