/*
 * Plays pointer gestures on small views and compares which handlers ran, and in what order, with
 * an expected string. Listener components append their entries to one shared string, so a
 * gesture's whole course reads as one line. The fixture nests a press listener inside a drag
 * listener, which lets the tests tell who takes a press from who takes a drag. The string outlives
 * a test, so it has to be emptied before the first gesture.
 */
#include "engine/input/EventSystem.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace Testing;

/// Emptied at each test's start: the tests before it in the process may have added to it.
std::string heard;

void Note(const Component& listener, std::string what) { heard += listener.ObjectName() + "." + what + " "; }

struct PressListener : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    void OnPointerDown(PointerEventData&) override { Note(*this, "down"); }
    void OnPointerUp(PointerEventData&) override { Note(*this, "up"); }
    void OnPointerClick(PointerEventData& event) override { Note(*this, "click" + std::to_string(event.ClickCount)); }
};

struct DragListener : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::map<int, Vector2> Travel;

    void OnBeginDrag(PointerEventData&) override { Note(*this, "begin"); }
    void OnDrag(PointerEventData& event) override { Travel[event.PointerId] += event.Delta; }
    void OnEndDrag(PointerEventData&) override { Note(*this, "end"); }
};

struct ExitListener : Component, IPointerExitHandler {
    void OnPointerExit(PointerEventData&) override { Note(*this, "exit"); }
};

class Pointers : public testing::Test {
protected:
    Handle<DragListener> Panel;
    Handle<SceneObject> Key;
    Vector2 Middle;

    // `Face` carries no handler, `Key` listens for presses and `Panel` for drags, so a gesture at
    // `Middle` can reach them all. `Middle` is measured after `Build`, once `Key` is filled in.
    Pointers() {
        heard.clear();
        using namespace Ui;
        Node()
            .Screen()
            .Children({
                Box("Panel", Color::Gray)
                    .Stretch()
                    .With<DragListener>()
                    .Into(Panel)
                    .Children({
                        Node("Key").With<PressListener>().Into(Key).Children({Box("Face", Color::Red)}),
                    }),
            })
            .Build();
        Middle = ScreenCenterOf(Key);
    }
};

TEST_F(Pointers, ATapBubblesToTheHandlerAndQuickOnesAreCounted) {
    const auto hits = EventSystem::RaycastAll(Middle);
    // The two hits are the boxes, `Face` in front of `Panel`; `Key` is a bare node and adds none.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Target->Name, "Face");
    DoubleTap(Middle);
    EXPECT_EQ(heard, "Key.down Key.up Key.click1 Key.down Key.up Key.click2 ");
}

TEST_F(Pointers, AWobbleIsStillAClickButADragCancelsIt) {
    // Moving 5 units still clicks. Moving 30 begins a drag at `Panel`, and `Key` then gets its up
    // without a click.
    Drag(Middle, Middle + Vector2(5, 0));
    EXPECT_EQ(std::exchange(heard, ""), "Key.down Key.up Key.click1 ");
    Drag(Middle, Middle + Vector2(30, 0));
    EXPECT_EQ(heard, "Key.down Panel.begin Key.up Panel.end ");
}

TEST_F(Pointers, SlidingOffOrACancelGivesNoClick) {
    // A listening `Panel` would begin a drag on so long a slide, and that alone would cancel the
    // click.
    Panel->SetEnabled(false);
    Key->AddComponent<ExitListener>();
    Drag(Middle, Middle + Vector2(200, 0));
    EXPECT_EQ(std::exchange(heard, ""), "Key.down Key.exit Key.up ");
    Press(Middle);
    InputInjection::PointerCancel(0);
    RunFrames();
    EXPECT_EQ(heard, "Key.down Key.up Key.exit ");
}

TEST_F(Pointers, TheReleaseReachesADeactivatedTargetAndSparesADestroyedOne) {
    const LogCapture log;
    Press(Middle);
    Key->SetActive(false);
    Release();
    Key->SetActive(true);
    Press(Middle);
    // The deactivated key still heard its up; the destroyed one hears nothing, and the release
    // logs no error.
    Key->Destroy();
    RunFrames();
    Release();
    EXPECT_EQ(heard, "Key.down Key.up Key.down ");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(Pointers, EachFingerOfAPinchIsItsOwnDrag) {
    Pinch(Middle, 200, 600, 10);
    // The gap grows from 200 to 600, so each finger travels half of the 400, pointer 0 leftwards.
    EXPECT_NEAR(Panel->Travel[0].x, -200, 0.1f);
    EXPECT_NEAR(Panel->Travel[1].x, 200, 0.1f);
}

TEST(InvisibleTargets, CatchTouchesUntilTheirCanvasIsSwitchedOff) {
    heard.clear();
    using namespace Ui;
    auto* view = Node()
                     .Screen()
                     .Children({Box("Glass", Color::Clear).Offset({-100, 0}).With<PressListener>(),
                                Node("Area").Offset({100, 0}).CatchTouches().With<PressListener>()})
                     .Build();
    for (const char* name : {"Glass", "Area"}) Tap(ScreenCenterOf(view->GetTransform()->Find(name)));
    EXPECT_EQ(heard, "Glass.down Glass.up Glass.click1 Area.down Area.up Area.click1 ");

    // The objects stay active; switching off the canvas alone takes them out of the raycast.
    view->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(EventSystem::RaycastAll(ScreenCenterOf(view->GetTransform()->Find("Glass"))).empty());
}

} // namespace
} // namespace Engine
