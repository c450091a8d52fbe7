/*
 * Injects raw pointer and key events, steps frames and checks what polling reports in each, then
 * checks the accessibility tree apart from that. Injected events show up only once a frame has
 * run, so the number of frames between two checks is part of what is tested. Input state is static
 * and carries over from one test to the next.
 */
#include "engine/input/Accessibility.h"
#include "engine/input/Input.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace Testing;

TEST(Input, APressShorterThanAFrameIsStillSeenInEveryPhase) {
    InputInjection::PointerDown(3, {10, 10});
    InputInjection::PointerUp(3, {14, 10});
    InputInjection::KeyDown(KeyCode::R);
    InputInjection::KeyUp(KeyCode::R);

    // A release waits for the frame after its press, and what is queued behind it waits too. The
    // three frames thus show the touch's start, then its end with the key's press, then the key's
    // release.
    RunFrames();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetPointerDown() && Input::GetPointer());
    RunFrames();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    // The release came at x 14 after a press at x 10, so its 4 units count as movement.
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, Vector2(4, 0));
    EXPECT_TRUE(Input::GetPointerUp() && Input::GetKeyDown(KeyCode::R));
    RunFrames();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::PointerPosition(), Vector2(14, 10));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
    EXPECT_FALSE(Input::AnyKey());
}

TEST(Input, TapsCountUpOnlyWhileQuickAndClose) {
    const auto tapCountAt = [](Vector2 point) {
        Tap(point);
        return Input::GetTouch(0).TapCount;
    };
    for (const int expected : {1, 2, 3, 4}) EXPECT_EQ(tapCountAt({100, 100}), expected);
    // 300 units away the count starts anew; below, a second's pause does the same at an unchanged
    // point.
    EXPECT_EQ(tapCountAt({400, 100}), 1);
    RunFor(1s);
    EXPECT_EQ(tapCountAt({400, 100}), 1);
}

TEST(Input, ASecondPressOfAHeldPointerCancelsTheFirst) {
    Press({1, 1});
    Press({2, 2});
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Canceled);
    RunFrames();
    EXPECT_EQ(Input::GetTouch(0).Position, Vector2(2, 2));
    // Lets go of the pointer so that no held touch reaches the next test.
    Release();
    RunFrames();
}

TEST(Input, KeysHaveTheirEnumeratorsNames) {
    const std::pair<KeyCode, const char*> names[] = {{KeyCode::Escape, "Escape"},
                                                     {KeyCode::At, "At"},
                                                     {KeyCode::Delete, "Delete"},
                                                     {KeyCode::Mouse6, "Mouse6"},
                                                     {JoystickButton(0, 3), "JoystickButton3"},
                                                     {JoystickButton(8, 19), "Joystick8Button19"}};
    for (const auto& [key, name] : names) EXPECT_EQ(ToString(key), name);
}

TEST(Accessibility, NodesFollowTheirFramesAndLeaveWithTheirChildren) {
    const auto tree = Make<AccessibilityHierarchy>();
    AccessibilityNode* panel = tree->AddNode("Panel");
    AccessibilityNode* next = tree->AddNode("Next", panel);
    Rect frame(1, 2, 3, 4);
    next->SetFrameGetter([&] { return frame; });
    next->Invoked = [] { return true; };
    frame.x = 9;
    // The getter was read when it was set, with x at 1; the later 9 arrives only with a refresh.
    EXPECT_EQ(next->Frame.x, 1);
    tree->RefreshNodeFrames();
    EXPECT_EQ(next->Frame.x, 9);
    EXPECT_TRUE(next->Invoke());
    next->IsActive = false;
    // An inactive node refuses although its callback would return true.
    EXPECT_FALSE(next->Invoke());

    tree->RemoveNode(panel);
    EXPECT_FALSE(tree->ContainsNode(next));
}

} // namespace
} // namespace Engine
