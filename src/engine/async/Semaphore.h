#pragma once

#include <memory>

#include "engine/async/Task.h"

namespace Engine {

/// Hands out a fixed number of slots, to limit how much runs at once. Waits are tasks on the main thread, served in
/// the order of waiting; any thread may give a slot back. Copies share the slots.
class AsyncSemaphore {
public:
    /// Throws `ArgumentOutOfRangeException` for a negative count.
    explicit AsyncSemaphore(int initialCount);

    /// The slots that are free now.
    int CurrentCount() const;
    /// Ends at once while a slot is free. A cancelled wait takes no slot.
    Task<> WaitAsync(CancellationToken token = {}) const;
    /// Gives a slot back, or hands it to the first waiter. From another thread the waiter resumes at the next frame.
    void Release() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace Engine
