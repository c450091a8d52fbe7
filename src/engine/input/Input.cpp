/*
 * Collects input from any thread in a queue and applies it at one point of the frame, so that the
 * queries give steady answers until the next. Each queued change reports whether it could be
 * applied; the first that must wait stops the queue, which keeps the order of input. Afterwards
 * the cursor and the mouse keys are derived from the pointers, and the event system runs on the
 * finished state. The clipboard text is kept apart from all this.
 */
#include "engine/input/Input.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/device/Screen.h"
#include "engine/input/EventSystem.h"

#include <deque>
#include <mutex>

namespace Engine {
namespace {

constexpr double TAP_INTERVAL_SECONDS = 0.3;
// Multiplied by the screen's density to get pixels: 80 of them at a density of 2.
constexpr float TAP_DISTANCE_POINTS = 40;

/// What the queries answer, and the rules by which injected input changes it.
struct InputState {
    std::vector<Touch> Pointers;
    std::vector<KeyCode> HeldKeys;
    std::vector<KeyCode> PressedKeys;
    std::vector<KeyCode> ReleasedKeys;
    Vector2 Cursor;
    Vector2 Scroll;
    // Like the cursor, this lasts until it is changed; `BeginFrame` does not reset it.
    Vector3 Acceleration = Vector3::Down;
    std::string Typed;
    // A count of 0 makes a press that happens to match this initial value come out as tap 1.
    Touch LastRelease{.TapCount = 0};
    double LastReleaseTime = 0;

    // Drops what belonged to the last frame. Ended pointers stay listed for the frame in which
    // they end and go here. Resetting the phases and key lists is also what lets waiting changes
    // through, so this has to run before the queue is read.
    void BeginFrame() {
        std::erase_if(Pointers, [](const Touch& pointer) { return !pointer.IsHeld(); });
        for (auto& pointer : Pointers) {
            pointer.Phase = TouchPhase::Stationary;
            pointer.DeltaPosition = {};
        }
        PressedKeys.clear();
        ReleasedKeys.clear();
        Scroll = {};
        Typed.clear();
    }

    // The result points into `Pointers` and is good only until that list changes.
    Touch* FindPointer(int id) {
        const auto found = std::ranges::find(Pointers, id, &Touch::FingerId);
        return found == Pointers.end() ? nullptr : &*found;
    }

    // These give false when the change has to wait for the next frame.

    bool Press(int id, Vector2 position) {
        if (Touch* stale = FindPointer(id)) {
            // The host lost the end of the earlier press.
            if (stale->IsHeld()) Change(id, std::nullopt, TouchPhase::Canceled);
            // Tried again next frame, when `BeginFrame` has dropped the ended pointer, so that no
            // two pointers share an id. If the earlier press began in this very frame, its cancel
            // has to wait first, which takes one frame more.
            return false;
        }
        Touch pointer{.FingerId = id, .Position = position};
        const bool followsTap =
            Time::UnscaledNow() - LastReleaseTime <= TAP_INTERVAL_SECONDS && LastRelease.Button() == pointer.Button() &&
            Vector2::Distance(LastRelease.Position, position) <= TAP_DISTANCE_POINTS * Screen::Density();
        // Time runs from the last release to this press, and distance from where that release
        // happened. A third quick tap finds a count of 2 and becomes 3.
        if (followsTap) pointer.TapCount = LastRelease.TapCount + 1;
        Pointers.push_back(pointer);
        return true;
    }

    bool Change(int id, std::optional<Vector2> position, TouchPhase phase) {
        Touch* pointer = FindPointer(id);
        if (!pointer) {
            // A mouse that moves with no button held has no pointer, only a cursor. Other changes
            // to an unknown pointer are dropped, and true takes them off the queue.
            if (id < 0 && position) Cursor = *position;
            return true;
        }
        // A new press keeps its `Began` phase for a whole frame. Down, move and up queued together
        // show the press in one frame, and the move and the end in the next.
        if (pointer->Phase == TouchPhase::Began || !pointer->IsHeld()) return false;
        if (position) {
            // Several moves in one frame add up: from x 0 to 3 and then to 5 gives 3 + 2 = 5.
            pointer->DeltaPosition += *position - pointer->Position;
            pointer->Position = *position;
        }
        // A move without any net distance leaves a resting pointer `Stationary`.
        if (phase != TouchPhase::Moved || pointer->DeltaPosition != Vector2::Zero) pointer->Phase = phase;
        // A canceled press is not recorded, so it cannot be the first half of a double tap.
        if (phase == TouchPhase::Ended) {
            LastRelease = *pointer;
            LastReleaseTime = Time::UnscaledNow();
        }
        return true;
    }

    bool SetKey(KeyCode key, bool isDown) {
        // One change per key and frame: a down and an up queued together are seen in two
        // successive frames.
        if (Contains(PressedKeys, key) || Contains(ReleasedKeys, key)) return false;
        RecordKey(key, isDown);
        return true;
    }

    void RecordKey(KeyCode key, bool isDown) {
        // A repeated down for a held key, or an up for one that is not held, changes nothing.
        if (isDown == Contains(HeldKeys, key)) return;
        (isDown ? PressedKeys : ReleasedKeys).push_back(key);
        if (isDown)
            HeldKeys.push_back(key);
        else
            RemoveFirst(HeldKeys, key);
    }

    static KeyCode KeyOf(PointerButton button) {
        // Relies on the two enums having the same order: `Left`, `Right` and `Middle` become
        // `Mouse0`, `Mouse1` and `Mouse2`.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + static_cast<int>(button));
    }

    // Needs the queue to be applied first. The front pointer is the oldest, and one that has just
    // ended still places the cursor but holds no button. With two fingers down, lifting one leaves
    // `Mouse0` held.
    void FollowPrimaryPointer() {
        if (!Pointers.empty()) Cursor = Pointers.front().Position;
        for (const auto button : {PointerButton::Left, PointerButton::Right, PointerButton::Middle}) {
            const auto holdsButton = [&](const Touch& touch) { return touch.IsHeld() && touch.Button() == button; };
            RecordKey(KeyOf(button), std::ranges::any_of(Pointers, holdsButton));
        }
    }
};

using InputChange = std::function<bool(InputState&)>;

InputState state;
std::string clipboardText;
// Guards the queue alone. The queries read `state` without it, so they must not run while
// `ReadInput` is changing that.
std::mutex queueMutex;
std::deque<InputChange> queue;

void Enqueue(InputChange change) {
    const std::lock_guard lock(queueMutex);
    queue.push_back(std::move(change));
}

/// For a change that never has to wait.
template <class Change>
void EnqueueUnconditional(Change change) {
    Enqueue([change](InputState& input) {
        change(input);
        return true;
    });
}

void ReadInput() {
    state.BeginFrame();
    {
        // A change that has to wait stays in front and holds up all behind it, even those of other
        // pointers. The lock ends with this block, before the handlers run: they may inject input
        // themselves, which would lock the mutex again.
        const std::lock_guard lock(queueMutex);
        while (!queue.empty() && queue.front()(state)) queue.pop_front();
    }
    state.FollowPrimaryPointer();
    if (EventSystem* events = EventSystem::Current()) events->Process();
}

const FrameHook READ_INPUT(FrameStage::Input, &ReadInput);

} // namespace

const std::vector<Touch>& Input::Pointers() { return state.Pointers; }

std::vector<Touch> Input::Touches() {
    return Filter(state.Pointers, [](const Touch& pointer) { return pointer.FingerId >= 0; });
}

int Input::TouchCount() { return Count(Touches()); }

// The index is a place among the present fingers, not an id: once finger 0 is gone, finger 1 has
// index 0.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) throw ArgumentOutOfRangeException("There is no such touch.");
    return Touches()[index];
}

Vector2 Input::PointerPosition() { return state.Cursor; }
// Buttons are read as keys, so a finger answers for the left button through `Mouse0`.
bool Input::GetPointer(PointerButton button) { return GetKey(InputState::KeyOf(button)); }
bool Input::GetPointerDown(PointerButton button) { return GetKeyDown(InputState::KeyOf(button)); }
bool Input::GetPointerUp(PointerButton button) { return GetKeyUp(InputState::KeyOf(button)); }
Vector2 Input::ScrollDelta() { return state.Scroll; }
bool Input::GetKey(KeyCode key) { return Contains(state.HeldKeys, key); }
bool Input::GetKeyDown(KeyCode key) { return Contains(state.PressedKeys, key); }
bool Input::GetKeyUp(KeyCode key) { return Contains(state.ReleasedKeys, key); }
bool Input::AnyKey() { return !state.HeldKeys.empty(); }
bool Input::AnyKeyDown() { return !state.PressedKeys.empty(); }
const std::string& Input::TypedText() { return state.Typed; }
Vector3 Input::Acceleration() { return state.Acceleration; }

void InputInjection::PointerDown(int pointerId, Vector2 position) {
    Enqueue([=](InputState& input) { return input.Press(pointerId, position); });
}

void InputInjection::PointerMove(int pointerId, Vector2 position) {
    Enqueue([=](InputState& input) { return input.Change(pointerId, position, TouchPhase::Moved); });
}

void InputInjection::PointerUp(int pointerId, Vector2 position) {
    Enqueue([=](InputState& input) { return input.Change(pointerId, position, TouchPhase::Ended); });
}

// Carries no position, so the pointer ends where it was last seen.
void InputInjection::PointerCancel(int pointerId) {
    Enqueue([=](InputState& input) { return input.Change(pointerId, std::nullopt, TouchPhase::Canceled); });
}

void InputInjection::Scroll(Vector2 notches) {
    EnqueueUnconditional([=](InputState& input) { input.Scroll += notches; });
}

void InputInjection::KeyDown(KeyCode key) {
    Enqueue([=](InputState& input) { return input.SetKey(key, true); });
}

void InputInjection::KeyUp(KeyCode key) {
    Enqueue([=](InputState& input) { return input.SetKey(key, false); });
}

void InputInjection::Type(std::string text) {
    EnqueueUnconditional([text = std::move(text)](InputState& input) { input.Typed += text; });
}

void InputInjection::SetAcceleration(Vector3 acceleration) {
    EnqueueUnconditional([=](InputState& input) { input.Acceleration = acceleration; });
}

// Not covered by the queue's lock, unlike injected input. The reference shows later changes of the
// text.
const std::string& Clipboard::Text() { return clipboardText; }

void Clipboard::SetText(std::string text) { clipboardText = std::move(text); }

} // namespace Engine
