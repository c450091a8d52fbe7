/*
 * Feeds hand-made pointer samples to a gesture state machine and compares the words its events
 * leave behind with the expected sequence. A listener subscribes when it is built, then turns
 * samples from centimetres into pixels before passing them on; their order, places and times
 * decide which gesture comes out. The mouse case uses the editor's machine and must also run
 * frames, since its wheel input is injected into the engine rather than fed.
 */
#include <gmock/gmock.h>

#include "content/device/DeviceUtils.h"
#include "engine/input/Input.h"
#include "support/engine/Frames.h"
#include "visualizer/gestures/EditorGestureStateMachine.h"

namespace {

using namespace QudaPlatform;
using enum GestureInputData::InputType;

/// Writes down what a recogniser reports.
struct Listener {
    explicit Listener(Ref<GestureStateMachine> machine = Make<GestureStateMachine>()) : Machine(std::move(machine)) {
        GestureEvents& events = Machine->Events;
        // The handlers hold this listener's address, so it has to stay where it was built; a copy
        // would share the machine, which would still write into the first one's text.
        const auto note = [this](auto& event, const char* word) { event += [this, word] { Heard += word; }; };
        note(events.SingleTapEvent, "tap ");
        note(events.DoubleTapEvent, "double ");
        note(events.SwipeStartedEvent, "swipe( ");
        note(events.SwipeEndedEvent, ") ");
        note(events.PanStartedEvent, "pan( ");
        note(events.PanEndedEvent, ") ");
        note(events.PinchStartedEvent, "pinch( ");
        note(events.PinchEndedEvent, ") ");
        events.PinchEvent += [this](Vector2, float amount) { Pinched += amount; };
    }

    /// In centimetres along x.
    void Feed(int pointer, GestureInputData::InputType type, float x, float moved = 0, float time = 0) const {
        const float scale = DeviceUtils::ScreenPixelsPerCm();
        Machine->SetGestureInput({{x * scale, 0}, {moved * scale, 0}, pointer, type, time});
    }

    Ref<GestureStateMachine> Machine;
    std::string Heard;
    float Pinched = 0;
};

TEST(Gestures, ADoubleTapIsSoonAndNear) {
    const std::tuple<float, float, const char*> cases[] = {
        {0.4f, 0.5f, "tap tap double "}, {0.6f, 0.5f, "tap tap "}, {0.4f, 1.2f, "tap tap "}};
    for (const auto& [seconds, centimetres, expected] : cases) {
        Listener listener;
        // A share of 0 puts the first tap at 0 cm and 0 s, a share of 1 puts the second at the
        // case's full distance and time.
        for (const float share : {0.0f, 1.0f})
            for (const auto type : {PointerDown, PointerUp})
                listener.Feed(0, type, share * centimetres, 0, share * seconds);
        EXPECT_EQ(listener.Heard, expected);
    }
}

TEST(Gestures, TwoFingersPinchAndPanWhileAThirdIsIgnored) {
    Listener listener;
    listener.Feed(0, PointerDown, 2);
    listener.Feed(1, PointerDown, 4);
    listener.Feed(0, Drag, 1.5f, -0.5f);
    listener.Feed(1, Drag, 4.5f, 0.5f);
    listener.Feed(0, Drag, 1, -0.5f);
    // The gap grows by 1.5 cm, from 2 to 3.5, but the sum matches the last 0.5 cm alone: the moves
    // before it went into the swipe and into starting the pinch.
    EXPECT_NEAR(listener.Pinched, 0.5f, 1e-4);
    listener.Feed(2, PointerDown, 9);
    listener.Feed(2, PointerUp, 9);
    listener.Feed(1, Drag, 4, -0.5f);
    listener.Feed(1, PointerUp, 4);
    listener.Feed(0, Drag, 0.5f, -0.5f);
    listener.Feed(0, PointerUp, 0.5f);
    EXPECT_EQ(listener.Heard, "swipe( ) pinch( ) pan( ) swipe( ) ");
}

TEST(Gestures, FingersWhoseSamplesAreFarApartInTimePanButNeverPinch) {
    Listener listener;
    listener.Feed(0, PointerDown, 2);
    listener.Feed(1, PointerDown, 4);
    listener.Feed(0, Drag, 1.5f, -0.5f, 0);
    listener.Feed(1, Drag, 4.5f, 0.5f, 0.2f);
    listener.Feed(0, Drag, 1, -0.5f, 0.4f);
    EXPECT_EQ(listener.Pinched, 0);
    // Both fingers last moved by -0.5 along x, so this is a pan.
    listener.Feed(1, Drag, 4, -0.5f, 0.6f);
    EXPECT_EQ(listener.Heard, "swipe( ) pan( ");
}

TEST(Gestures, AMousePansWithItsRightButtonAndPinchesWithItsWheel) {
    Listener listener(Make<EditorGestureStateMachine>());
    for (const auto type : {PointerDown, Drag, PointerUp})
        listener.Feed(MousePointerId(PointerButton::Right), type, 1, 1);
    InputInjection::Scroll({0, 1});
    Testing::RunFrames(3);
    EXPECT_EQ(listener.Heard, "pan( ) pinch( ) ");
    EXPECT_NEAR(listener.Pinched, 0.3f, 1e-4);
}

} // namespace
