/*
 * Builds buttons, toggles, sliders and scroll views, works them with simulated presses, drags,
 * flings and wheel turns, and checks their values, tints and events. Show puts the given nodes
 * under one root with a canvas group, and handles filled during the build give the tests their
 * widgets. The Scrolling fixture joins a scrollbar to a strip 400 wide over content 2000 wide, so
 * 1600 units of travel lie behind its expected positions. Effects that take time are checked after
 * RunFor or RunUntil has let frames pass.
 */
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/widgets/Widgets.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace Testing;
using namespace Ui;

SceneObject* Show(std::vector<Node> nodes) { return Node().Screen().Group().Children(std::move(nodes)).Build(); }

TEST(Widgets, AButtonDarkensWhileHeldAndIgnoresTapsWhenSwitchedOff) {
    Handle<Button> button;
    SceneObject* view = Show({Box("Go", Color::Red).With<Button>().Into(button)});
    int clicks = 0;
    button->OnClick += [&] { ++clicks; };

    button->Colors.Highlighted = Color(0.3f, 0.5f, 0.9f);
    Press(ScreenCenterOf(button));
    RunFor(0.2s);
    EXPECT_EQ(button->TargetGraphic->Tint(), button->Colors.Pressed);
    Release();
    // A finger that comes onto it from elsewhere only highlights it.
    Press(ScreenCenterOf(button) + Vector2(0, 200));
    MoveTo(ScreenCenterOf(button));
    RunFor(0.2s);
    EXPECT_EQ(button->TargetGraphic->Tint(), *button->Colors.Highlighted);
    Release();
    Tap("View/Go");
    // The first press and the last tap count; the press that began 200 units away does not,
    // although it was released on the button.
    EXPECT_EQ(clicks, 2);

    button->Interactable = false;
    Tap(button);
    button->Interactable = true;
    // The button itself is switched on again by now, so the next tap is refused on the group's
    // account alone.
    view->GetComponent<CanvasGroup>()->SetInteractable(false);
    Tap(button);
    EXPECT_EQ(clicks, 2);
}

// A widget is drawn in its resting tint from the moment that it comes or comes back, before its first late update: a
// clear tint over a black box was white until then, and the box was drawn black in full in the frame in which it came.
TEST(Widgets, AButtonComesInItsRestingTintBeforeItsFirstUpdate) {
    const WidgetColors clear{.Normal = {1, 1, 1, 0}, .Pressed = {1, 1, 1, 0.1f}, .Disabled = {1, 1, 1, 0}};
    Handle<Button> button;
    SceneObject* view = Show({Box("Shade", Color::Black).With<Button>().Set(&Button::Colors, clear).Into(button)});
    EXPECT_EQ(button->TargetGraphic->Tint(), clear.Normal);
    RunFor(0.2s);
    view->SetActive(false);
    view->SetActive(true);
    // No frame has run since the view came back, so the tint cannot be owed to an update.
    EXPECT_EQ(button->TargetGraphic->Tint(), clear.Normal);
}

TEST(Widgets, AGroupKeepsOneToggleOnAndSilentSetsRaiseNothing) {
    std::vector<Handle<Toggle>> toggles;
    auto* group = Show({Box("A", Color::Red).Offset({-100, 0}).With<Toggle>().Into(toggles),
                        Box("B", Color::Red).Offset({100, 0}).With<Toggle>().Into(toggles)})
                      ->AddComponent<ToggleGroup>();
    std::string changes;
    for (Toggle* toggle : toggles) {
        toggle->SetGroup(group);
        toggle->OnValueChanged +=
            [&changes, toggle](bool isOn) { changes += toggle->ObjectName() + (isOn ? "+" : "-"); };
    }
    for (const char* name : {"A", "B", "B"}) Tap(name);
    toggles[0]->SetIsOnWithoutNotify(true);
    // The second tap on B adds nothing, because the group does not let its last toggle go off. The
    // silent set of A turns B off as well, and that leaves no "B-" either.
    EXPECT_EQ(changes, "A+A-B+");
    EXPECT_FALSE(toggles[1]->IsOn());

    group->AllowSwitchOff = true;
    Tap("A");
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

TEST(Widgets, ASliderFollowsPressesAndDragsInWholeSteps) {
    Handle<Slider> slider;
    Show({Box("Slider", Color::Gray)
              .Size(400, 40)
              .With<Slider>()
              .Into(slider)
              .Children({
                  Box("Fill", Color::Blue).Stretch().Into(&Slider::FillRect),
                  Box("Handle", Color::White).Size(60, 0).Into(&Slider::HandleRect),
              })});
    slider->WholeNumbers = true;
    slider->SetMaxValue(10);
    const Vector2 middle = ScreenCenterOf(slider);

    Tap(middle + Vector2(45, 0));
    // The press lies 245 units into 400, which is 6.125 of 10 and rounds to 6. The fill then
    // covers 6/10 of 400 = 240.
    EXPECT_EQ(slider->Value(), 6);
    EXPECT_NEAR(slider->FillRect->Width(), 240, 0.01f);

    // 25 units from its centre is still on the 60-wide handle. The grip keeps that offset: 80
    // units are two steps of 40, from 6 to 8, while a jump to the pointer would give 345 / 40 =
    // 8.6 and so 9.
    const Vector2 handleEdge = ScreenCenterOf(slider->HandleRect) + Vector2(25, 0);
    Drag(handleEdge, handleEdge + Vector2(80, 0));
    EXPECT_EQ(slider->Value(), 8);

    std::vector<float> values;
    slider->OnValueChanged += [&](float value) { values.push_back(value); };
    slider->SetValueWithoutNotify(99);
    // Lowering the maximum pulls the value down to 4 and reports it; the silent set before it is
    // missing from the list.
    slider->SetMaxValue(4);
    EXPECT_EQ(values, std::vector<float>{4});
}

class Scrolling : public testing::Test {
protected:
    Handle<ScrollView> Strip;
    Handle<Scrollbar> Bar;
    Handle<Button> Card;
    Vector2 Middle;

    Scrolling() {
        Show({ScrollArea(
                  "Strip", Axis::Horizontal,
                  Node("Content").Width(2000).Children({Box("Card", Color::Red).Stretch().With<Button>().Into(Card)}))
                  .Size(400, 200)
                  .Into(Strip),
              ScrollTrack("Bar", Axis::Horizontal, Color::Gray, Color::White)
                  .Size(400, 20)
                  .Offset({0, -150})
                  .Into(Bar)});
        Strip->SetHorizontalScrollbar(Bar);
        Middle = ScreenCenterOf(Strip);
    }

    // The content moves left as the strip scrolls on, so the sign is turned to make progress
    // positive.
    float Scrolled() const { return -Strip->Content->AnchoredPosition().x; }
};

TEST_F(Scrolling, ADragMovesTheContentAlongItsAxisAndClicksNothing) {
    // The card fills the content, so the drag begins on a button and would click it if the scroll
    // view did not take the drag over.
    Card->OnClick += [] { ADD_FAILURE(); };
    Drag(Middle, Middle + Vector2(-315, 40));
    RunFor(1s);
    EXPECT_NEAR(Scrolled(), 300, 3);
    EXPECT_EQ(Strip->Content->AnchoredPosition().y, 0);
    // 300 of the 1600 units of travel; the bar's size is the visible share, 400 / 2000.
    EXPECT_NEAR(Bar->Value(), 300.0f / 1600, 0.01f);
    EXPECT_FLOAT_EQ(Bar->Size(), 0.2f);
}

TEST_F(Scrolling, AFlingCoastsUntilATouchCatchesIt) {
    Fling(Middle, Middle + Vector2(-180, 0));
    const float atRelease = Scrolled();
    RunFor(0.3s);
    EXPECT_GT(Scrolled(), atRelease + 100);
    Press(Middle);
    EXPECT_EQ(Strip->Velocity, Vector2::Zero);
}

TEST_F(Scrolling, AFlingComesToAStopAtExactlyNoSpeed) {
    std::vector<Vector2> positions;
    Strip->OnValueChanged += [&](Vector2 position) { positions.push_back(position); };
    Fling(Middle, Middle + Vector2(-120, 0));
    ASSERT_NE(Strip->Velocity, Vector2::Zero);
    ASSERT_TRUE(RunUntil([&] { return Strip->Velocity == Vector2::Zero; }, 10s));
    const float resting = Scrolled();
    const std::size_t changes = positions.size();
    // A speed that only came close to zero would go on shifting the content and raising events
    // during this second.
    RunFor(1s);
    EXPECT_EQ(Scrolled(), resting);
    EXPECT_EQ(positions.size(), changes);
    EXPECT_GT(changes, 10u);
    EXPECT_FLOAT_EQ(positions.back().x, Strip->HorizontalNormalizedPosition());
}

/// Hears the start and end of drags on its object, beside the scroll view there.
struct DragWatcher final : Component, IBeginDragHandler, IEndDragHandler {
    std::string Heard;

    void OnBeginDrag(PointerEventData&) override { Heard += "begin "; }
    void OnEndDrag(PointerEventData&) override { Heard += "end"; }
};

TEST_F(Scrolling, ItsDragsAlsoReachAnotherHandlerOnItsObject) {
    auto* watcher = Strip->GetSceneObject()->AddComponent<DragWatcher>();
    Drag(Middle, Middle + Vector2(-200, 0));
    EXPECT_EQ(watcher->Heard, "begin end");
    EXPECT_NEAR(Scrolled(), 190, 3);
}

TEST_F(Scrolling, ItsPositionTweensUntilAFreshDragKillsTheTween) {
    Tweens::HorizontalNormalizedPosition(Strip, 0.5f, 0.3f).SetEase(Ease::InOutQuad);
    RunFor(0.15s);
    // InOutQuad is symmetrical, so half the time gives half the way: 0.25 of the 0.5.
    EXPECT_NEAR(Strip->HorizontalNormalizedPosition(), 0.25f, 0.02f);
    RunFor(0.2s);
    EXPECT_FLOAT_EQ(Strip->HorizontalNormalizedPosition(), 0.5f);

    Tweens::HorizontalNormalizedPosition(Strip, 1, 0.3f);
    RunFrames();
    // Only the second tween is left to kill; the first ended within the 0.35 seconds above.
    EXPECT_EQ(Tweens::Kill(Strip), 1);
    const float stopped = Strip->HorizontalNormalizedPosition();
    RunFor(0.5s);
    EXPECT_EQ(Strip->HorizontalNormalizedPosition(), stopped);
}

TEST(VerticalScrolling, OneIsTheTopAndTheWheelScrollsDown) {
    Handle<ScrollView> list;
    Show({ScrollArea("List", Axis::Vertical, Node("Content").Height(1000)).Size(300, 200).Into(list)});
    EventSystem::Create();
    RunFrames();
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1);
    InputInjection::PointerMove(MousePointerId(PointerButton::Left), ScreenCenterOf(list));
    InputInjection::Scroll({0, -2});
    RunFrames();
    // Content 1000 high in a view 200 high leaves 800 units of travel. Two wheel steps take 60 of
    // them, and the value falls because 1 is the top.
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 1 - 60.0f / 800, 1e-4f);
    list->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(list->Content->AnchoredPosition().y, 800, 0.01f);
}

TEST_F(Scrolling, PastItsEndItStretchesAndSpringsBackUnlessClamped) {
    Press(Middle);
    MoveTo(Middle + Vector2(300, 0));
    // The strip follows the 300-unit pull only in part, and a negative value means that it is past
    // its start.
    EXPECT_LT(Scrolled(), -50);
    EXPECT_GT(Scrolled(), -200);
    Release();
    RunFor(2s);
    EXPECT_NEAR(Scrolled(), 0, 0.1f);

    Strip->Movement = ScrollMovement::Clamped;
    Fling(Middle, Middle + Vector2(300, 0));
    EXPECT_NEAR(Scrolled(), 0, 0.1f);
}

TEST_F(Scrolling, TheBarAndTheWheelMoveItToo) {
    RunFrames();
    const Vector2 handle = ScreenCenterOf(Bar->HandleRect);
    // The handle is 0.2 * 400 = 80 wide and has 320 units to travel, so 160 is half the way.
    Drag(handle, handle + Vector2(160, 0));
    EXPECT_NEAR(Strip->HorizontalNormalizedPosition(), 0.5f, 0.001f);

    InputInjection::PointerMove(MousePointerId(PointerButton::Left), Middle);
    InputInjection::Scroll({0, -2});
    RunFrames();
    // Half of 1600 is 800, and two wheel steps add 60. The vertical wheel moves the strip although
    // it scrolls sideways.
    EXPECT_NEAR(Scrolled(), 860, 0.5f);
}

} // namespace
} // namespace Engine
