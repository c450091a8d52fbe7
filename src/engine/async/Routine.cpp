/*
 * Runs coroutines that can be stopped at a wait. The shared state owns the coroutine frame and
 * tracks its phase; each co_await that suspends leaves its task in the state, and Resume then
 * hooks itself onto that task. End serves finished and stopped routines alike: it unhooks the
 * wait, stops the nested routine, destroys the frame and settles the completion.
 */
#include "engine/async/Routine.h"

#include "engine/core/Log.h"

namespace Engine {

struct Detail::RoutineState : std::enable_shared_from_this<RoutineState> {
    enum class Phase { Unstarted, Executing, Waiting, Stopping, Over };

    explicit RoutineState(std::coroutine_handle<> frame) : Frame(frame) {}
    ~RoutineState() {
        if (Frame) Frame.destroy();
    }

    void Resume() {
        if (Now != Phase::Unstarted && Now != Phase::Waiting) return;
        // The body may drop the last Routine that refers to this state.
        const auto self = shared_from_this();
        Now = Phase::Executing;
        // Cleared before the frame runs, because the next wait inside it fills `Awaited` again.
        Awaited = {};
        Continuation = nullptr;
        Frame.resume();
        if (Frame.done() || Now == Phase::Stopping) return End();
        Now = Phase::Waiting;
        // Holds the state, so a routine goes on waiting even when nobody keeps a Routine. The
        // cycle with the member lasts until Resume or End clears it.
        Continuation = [self] { self->Resume(); };
        Awaited.OnCompleted(Continuation);
    }

    void Stop() {
        // A frame that is on the stack cannot be destroyed: it goes at its next wait.
        if (Now == Phase::Executing) {
            // The body, or a nested routine that it is just starting, can get here. Resume sees
            // the phase once the frame has suspended.
            Now = Phase::Stopping;
            Nested.Stop();
        } else if (Now == Phase::Unstarted || Now == Phase::Waiting) {
            End();
        }
    }

    void End() {
        const auto self = shared_from_this();
        // Read before the frame is destroyed. A body that threw is done as well, hence the
        // separate HasFailed.
        const bool ranToItsEnd = Frame.done();
        Now = Phase::Over;
        // Only a stop during a wait finds one here, as Resume clears it before running the body.
        if (Continuation) Awaited.State()->RemoveContinuation(std::exchange(Continuation, nullptr));
        Awaited = {};
        std::exchange(Nested, {}).Stop();
        std::exchange(Frame, nullptr).destroy();
        // Settled last, so whoever waits for the completion finds the locals already destructed.
        if (ranToItsEnd && !HasFailed)
            Done.TrySetResult();
        else
            Done.TrySetCanceled();
    }

    std::coroutine_handle<> Frame;
    Phase Now = Phase::Unstarted;
    bool HasFailed = false;
    AnyTask Awaited;
    Action<> Continuation;
    Routine Nested;
    TaskCompletionSource<> Done;
};

using Phase = Detail::RoutineState::Phase;

void Routine::Start() const {
    if (_state && _state->Now == Phase::Unstarted) _state->Resume();
}

void Routine::Stop() const {
    if (_state) _state->Stop();
}

bool Routine::IsRunning() const { return _state && (_state->Now == Phase::Executing || _state->Now == Phase::Waiting); }

Task<> Routine::Completion() const { return _state ? _state->Done.GetTask() : Task<>(); }

Routine Routine::promise_type::get_return_object() {
    Routine routine;
    routine._state = std::make_shared<Detail::RoutineState>(std::coroutine_handle<promise_type>::from_promise(*this));
    // A plain pointer, since the state owns the frame in which this promise lives.
    _state = routine._state.get();
    return routine;
}

void Routine::promise_type::unhandled_exception() noexcept {
    _state->HasFailed = true;
    Log::Exception(std::current_exception());
}

Routine::promise_type::Awaiter<void> Routine::promise_type::await_transform(Routine nested) {
    // One that somebody else has started is only waited for.
    if (nested && nested._state->Now == Phase::Unstarted) {
        _state->Nested = nested;
        // Puts the nested routine in its final phase, so the Start below does nothing.
        if (_state->Now == Phase::Stopping) nested.Stop();
        nested.Start();
    }
    return {nested.Completion()};
}

void Routine::promise_type::WaitFor(const AnyTask& task) { _state->Awaited = task; }

Routine RoutineSet::Start(Routine routine) {
    std::erase_if(_routines, [](const Routine& earlier) { return !earlier.IsRunning(); });
    // Added before it starts, so that a StopAll from its first stretch reaches it.
    _routines.push_back(routine);
    routine.Start();
    return routine;
}

void RoutineSet::StopAll() {
    // The list is emptied first, because stopping runs destructors that may start or stop routines
    // of this set.
    for (const Routine& routine : std::exchange(_routines, {})) routine.Stop();
}

} // namespace Engine
