/*
 * Each test builds a small tree of views, lets simulated frames or seconds pass, and compares what
 * the component did with exact numbers. The trees come from the node builder and hang under a
 * canvas root that belongs to the fixture, so one test's views do not reach the next. Layout is
 * rebuilt as a tree is added, while tweens, scrolling and particles need frames to run before
 * their results can be read. Where a test leaves time between an action and its check, that wait
 * is part of the test. Many expected values follow from the sizes given in the tree, so changing a
 * size means working its numbers out again.
 */
#include "co-building/ui/ColorTables.h"
#include "co-building/ui/HappyBagElement.h"
#include "co-building/ui/LayoutComponents.h"
#include "co-building/ui/LoadingAnimations.h"
#include "co-building/ui/OnboardingAnimations.h"
#include "co-building/ui/ParticleOverlay.h"
#include "co-building/ui/ScrollViewUtilities.h"
#include "co-building/ui/VNProgressBar.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/layout/Layout.h"
#include "support/engine/Frames.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/InterfaceEvents.h"

#include <gtest/gtest.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// Builds views under a root of its own, which it takes away at the end.
struct InterfaceKit : testing::Test {
    ~InterfaceKit() override { Root->Destroy(); }

    // Builds the node under the root and returns either the built object or the first T found in
    // it. The search covers the object itself as well as its descendants: the snap component sits
    // on the list it is asked of, the clamp on a child.
    template <class T = SceneObject>
    T* Add(Ui::Node node) {
        SceneObject* object = node.Build(Root->GetTransform());
        // Rebuilding here makes sizes valid at once, so a test may call Apply() on a component
        // directly after Add without running a frame.
        Layout::RebuildImmediate(Root->GetComponent<RectTransform>());
        if constexpr (std::is_same_v<T, SceneObject>)
            return object;
        else
            return object->GetComponentInChildren<T>(true);
    }

    Handle<SceneObject> Root = Kit::RootCanvas().Build();
};

// Three dots give six different looks: three while the bar fills, two while it empties from the
// left, and one with no dot. The seventh look is the first again, which shows that the wave loops.
TEST_F(InterfaceKit, TheProgressBarFillsFromTheLeftThenEmptiesFromTheLeft) {
    auto* bar = Add<VNProgressBar>(VNProgressBar::Template(3));
    RunFrames(1);
    // Each look as it comes, whatever the pace of the template.
    std::vector<std::vector<int>> seen{bar->Wave()};
    // Only changes are recorded, so the test does not depend on how many frames a look lasts. The
    // limit of 2000 frames turns a bar that stands still into a failed comparison instead of an
    // endless loop.
    for (int frame = 0; frame < 2000 && seen.size() < 7; ++frame) {
        RunFrames(1);
        if (bar->Wave() != seen.back()) seen.push_back(bar->Wave());
    }
    const std::vector<std::vector<int>> expected{{1, 0, 0}, {1, 2, 0}, {1, 2, 3}, {0, 2, 3},
                                                 {0, 0, 3}, {0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(seen, expected);

    while (bar->Wave() == expected.front()) RunFrames(1);
    // The loop above has waited until the first look was gone, so finding it again one frame later
    // shows the reset at work and not a bar that had yet to move.
    bar->Reset();
    RunFrames(1);
    EXPECT_EQ(bar->Wave(), expected.front()) << "a reset starts at the first step";
    bar->Stop();
    // The second call checks that stopping a bar that already stands still is accepted and leaves
    // the dots alone.
    bar->Stop();
    RunFor(3s);
    EXPECT_EQ(bar->Wave(), expected.front()) << "a stopped bar keeps its dots";
}

TEST_F(InterfaceKit, ASlowingListSnapsToTheNearestChildAndAFastFlickCancelsTheSnap) {
    std::vector<Ui::Node> items;
    for (int item = 0; item < 6; ++item)
        items.push_back(Ui::Box("Item" + std::to_string(item), Color::White).Size(200, 100));
    // The content grows with its row to 6 * 200 = 1200 units in a view of 400, so 800 units can
    // scroll and one item is 200 / 800 = 0.25 of the normalized range. Into() hands the built
    // content to the list's scroll view, which has to know what it scrolls.
    auto* snap = Add<HorizontalScrollSnap>(Ui::Node("List")
                                               .Size(400, 100)
                                               .Set(&ScrollView::Vertical, false)
                                               .With<HorizontalScrollSnap>()
                                               .Children({Ui::Node("Content")
                                                              .Anchors({0, 0}, {0, 1})
                                                              .Pivot({0, 0.5f})
                                                              .Row()
                                                              .FitWidth()
                                                              .Into(&ScrollView::Content)
                                                              .Children(std::move(items))}));
    ScrollView& scroll = *snap->GetSceneObject()->GetComponent<ScrollView>();
    RunFrames(2);
    // 0.32 * 800 = 256 units, which lies between the second child's edge at 200 and the third's at
    // 400. The second is nearer, by 56 against 144, so a correct snap has one clear target.
    scroll.SetHorizontalNormalizedPosition(0.32f);
    // A speed of 40 counts as slowing down and starts the snap, while the 500 used below counts as
    // a flick. The velocity is set after the position so that the frame that follows sees both.
    scroll.Velocity = {-40, 0};
    RunFrames(1);
    EXPECT_TRUE(snap->IsSnapping());
    scroll.Velocity = {-500, 0};
    RunFrames(1);
    // Kill returns how many tweens it ended for this scroll view. Zero means that the component
    // had already dropped its snap by itself in the frame before.
    EXPECT_EQ(Tweens::Kill(&scroll), 0) << "a fast flick wins over the snap";
    // What is left of the flick has to go before the second try, or the list would not begin from
    // the same place and speed as the first time.
    scroll.StopMovement();
    scroll.SetHorizontalNormalizedPosition(0.32f);
    scroll.Velocity = {-40, 0};
    RunFor(1s);
    // The content's pivot is at its left, so a child's left edge is its reference: 0.25 puts the second at the left.
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.25f, 0.01f);
}

// The first list has nothing to scroll and the second has 800 units, so the two cover both sides
// of the rule that arrows and focus work within the scrollable range.
TEST_F(InterfaceKit, ArrowsAndFocusRespectTheEndsOfTheList) {
    auto* list = Add(Ui::Node("Narrow")
                         .Size(400, 100)
                         .Set(&ScrollView::Vertical, false)
                         .Children({
                             Ui::Node("Content").Size(300, 100).Into(&ScrollView::Content),
                             Ui::Node("Left").Size(40).With<Button>(),
                             Ui::Node("Right").Size(40).With<Button>(),
                         }));
    auto* arrows = list->AddComponent<ScrollRectHorizontalArrowNavigation>();
    // The buttons are found by name and assigned by hand before a frame runs, so the component
    // already has them when it decides which arrows can be pressed.
    arrows->_leftArrow = list->GetTransform()->FindDescendant("Left")->GetSceneObject()->GetComponent<Button>();
    arrows->_rightArrow = list->GetTransform()->FindDescendant("Right")->GetSceneObject()->GetComponent<Button>();
    ScrollView& scroll = *list->GetComponent<ScrollView>();
    RunFrames(2);
    // The content is 300 wide in a view of 400. There is nowhere to go in either direction, so
    // both arrows are off, where a longer list would leave at least one of them on.
    EXPECT_FALSE(arrows->_leftArrow->Interactable);
    EXPECT_FALSE(arrows->_rightArrow->Interactable) << "content narrower than its view";
    const float before = scroll.HorizontalNormalizedPosition();
    // With no room to scroll, the calculation gives back the present position unchanged. A
    // division by the scrollable width would have no meaning here, as the content is narrower than
    // the view.
    EXPECT_EQ(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(scroll, Vector2{250, 50}).x, before);

    // The content is 1200 wide in a view of 400, which leaves 800 units to scroll. Its single
    // child of 300 is there to give the arrow navigation the width of one step.
    auto* wide = Add(Ui::Node("Wide")
                         .Size(400, 100)
                         .Set(&ScrollView::Vertical, false)
                         .Children({
                             Ui::Node("Content")
                                 .Anchors({0, 0}, {0, 1})
                                 .Pivot({0, 0.5f})
                                 .Width(1200)
                                 .Into(&ScrollView::Content)
                                 .Children({Ui::Node("Item").Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Width(300)}),
                         }));
    ScrollView& long_ = *wide->GetComponent<ScrollView>();
    // The two ends of the content give exactly 0 and 1, not values beyond them, although neither
    // end could be brought to the middle of the view. The middle of the content gives 0.5: the
    // view then shows 400 to 800, with 600 at its centre.
    EXPECT_EQ(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(long_, Vector2{0, 50}).x, 0);
    EXPECT_EQ(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(long_, Vector2{1200, 50}).x, 1);
    EXPECT_NEAR(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(long_, Vector2{600, 50}).x, 0.5f, 1e-4f);
    ScrollViewFocusFunctions::FocusAtPoint(long_, Vector2{600, 50}, 0.5f);
    RunFor(0.6s);
    EXPECT_NEAR(long_.HorizontalNormalizedPosition(), 0.5f, 1e-3f);

    // This component is given no buttons, so the frames that follow and the calls to Navigate have
    // to work without any.
    auto* navigation = wide->AddComponent<ScrollRectHorizontalArrowNavigation>();
    RunFrames(2);
    long_.SetHorizontalNormalizedPosition(0.5f);
    navigation->Navigate(true);
    RunFor(0.6s);
    // One step is the item's width over the scrollable width: 300 / 800 = 0.375, which takes the
    // list from 0.5 to 0.875.
    EXPECT_NEAR(long_.HorizontalNormalizedPosition(), 0.5f + 300.0f / 800, 1e-3f) << "one item on";
    navigation->Navigate(true);
    RunFor(0.6s);
    // Another full step would end at 0.875 + 0.375 = 1.25. The target is held at 1, and the
    // comparison is exact, so the list has to land on the end and not just near it.
    EXPECT_EQ(long_.HorizontalNormalizedPosition(), 1) << "and no further than the right end";
}

// Four layout components are checked in turn, each with sizes chosen so that its result differs
// from the size the node was built with.
TEST_F(InterfaceKit, LayoutComponentsSizeTheirRectangles) {
    using Fitter = BackwardsPanelContentFitter;
    auto* panel = Add(Ui::Node("Panel")
                          .Size(1000, 80)
                          .With<Fitter>()
                          .Into(&Fitter::parentPanel)
                          .Children({
                              Ui::Node("Left").Size(100, 80).Into(&Fitter::leftArrowRect),
                              Ui::Node("Right").Size(100, 80).Into(&Fitter::rightArrowRect),
                              Ui::Node("Row")
                                  .Size(10, 10)
                                  .Row({.Spacing = 20, .ControlWidth = false})
                                  .Into(&Fitter::horizontalLayoutGroup)
                                  .Children({Ui::Node("Picture").Size(150, 80).Into(&Fitter::subBuildImage)}),
                          }));
    const auto rect = [&](const char* name) {
        return panel->GetTransform()->FindDescendant(name)->GetSceneObject()->GetComponent<RectTransform>();
    };
    RectTransform* picture = rect("Picture");
    RunFrames(2);
    EXPECT_EQ(picture->Width(), 150);
    // The row holds one picture but makes room for four: 4 * 150 + 3 * 20 = 660, the 20 being the
    // spacing between neighbours. The picture itself keeps its width of 150.
    EXPECT_EQ(rect("Row")->Width(), 660) << "four pictures";
    // The arrows share what the row leaves of the panel: (1000 - 660) / 2 = 170 for each, in place
    // of the 100 they were built with.
    EXPECT_EQ(rect("Left")->Width(), 170);
    EXPECT_EQ(rect("Right")->Width(), 170);

    auto* clamp = Add<RectTransformClamp>(Ui::Node("Wide").Size(1000, 300).Children({
        Ui::Node("Clamped").With<RectTransformClamp>(),
    }));
    clamp->Apply();
    // The parent is 1000 by 300, and the clamped rectangle takes 300 both ways. It sits in the
    // middle, so its left edge is at (1000 - 300) / 2 = 350 and its lower edge at 0.
    EXPECT_EQ(clamp->GetRectTransform()->Size(), (Vector2{300, 300}));
    EXPECT_EQ(clamp->GetRectTransform()->OffsetMin(), (Vector2{350, 0}));

    auto* fitted = Add<CustomContentSizeFitter>(
        Ui::Node("Fitted")
            .Size(10, 10)
            .With([](CustomContentSizeFitter& fitter) {
                fitter.widthPadding = 8;
                fitter.fitHeight = false;
            })
            .Children({
                Ui::Node("A").Anchors({0, 0}, {0, 0}).Pivot({0, 0}).Size(40, 20).Offset({10, 0}),
                Ui::Node("B").Anchors({0, 0}, {0, 0}).Pivot({0, 0}).Size(30, 50).Offset({70, 5}),
            }));
    RunFrames(1);
    // A spans 10 to 50 and B spans 70 to 100, so the children together cover 100 - 10 = 90. The
    // gap between them counts, but the empty 10 units before A do not.
    EXPECT_EQ(fitted->GetRectTransform()->Width(), 90 + 8) << "from the left of A to the right of B, and the padding";
    EXPECT_EQ(fitted->GetRectTransform()->Height(), 10) << "the height is not fitted";

    auto* icon = Add<ScaleWithReferenceResolution>(Ui::Node("Icon").Size(10).With<ScaleWithReferenceResolution>());
    // With the reference set to the screen's own resolution the scale is one, so the expected 72
    // holds on whatever screen the tests run. It replaces the 10 the node was built with.
    icon->referenceResolution = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    icon->Apply();
    EXPECT_EQ(icon->GetRectTransform()->Size(), (Vector2{72, 72}));
}

TEST_F(InterfaceKit, ADeviceActivatorFollowsTheClassOfTheDevice) {
    Device::Describe(Device::SimulatedPhone());
    RunFrames(2);
    auto* onlyTablets = Add(Ui::Node("TabletsOnly"));
    auto* activator = onlyTablets->AddComponent<DeviceTypeActivator>();
    activator->activateOnPhones = false;
    // Refresh applies the rule at once. As the object carrying the activator is also the one it
    // switches, the activator has now made itself inactive.
    activator->Refresh();
    EXPECT_FALSE(onlyTablets->ActiveSelf());
    Device::Describe(Device::SimulatedTablet());
    // The activator has to hear this event while its object is inactive. A subscription that ended
    // with the deactivation would leave the object hidden for good once the device changes.
    InterfaceEvents::ResolutionChanged(Screen::CurrentResolution());
    EXPECT_TRUE(onlyTablets->ActiveSelf()) << "even though it was inactive";
}

TEST_F(InterfaceKit, ColourTablesAndPresetsAreFixed) {
    EXPECT_EQ(ButtonColors::GetColor(CTAButtonColor::Green).normalColor, Color(0, 0.69f, 0.3f, 1));
    // A number cast to the enum is expected to give the same normal colour as Green instead of
    // failing the lookup.
    EXPECT_EQ(ButtonColors::GetColor(static_cast<CTAButtonColor>(7)).normalColor, Color(0, 0.69f, 0.3f, 1));
    EXPECT_EQ(ButtonColors::GetColor(CTAButtonColor::RedInverted).textColor, Color(0.87f, 0.1f, 0.13f, 1));

    const ColorDataManager colours;
    // The table has to be complete before its entries are dereferenced below, so a wrong count
    // ends the test here. Sixteen entries take the indices 0 to 15, which makes 16 the first one
    // without a colour.
    ASSERT_EQ(colours.GetColorsData().size(), 16u);
    EXPECT_EQ(colours.GetColorData(12)->NameStringId, "Magenta");
    EXPECT_EQ(colours.GetColorData(12)->Color, Color(1, 0, 1, 1));
    EXPECT_EQ(colours.GetColorData(2)->NameStringId, "Blue");
    EXPECT_FALSE(colours.HasColorForIndex(16));

    using ColorExtensionMethods::FromHtmlString;
    // Eight digits are read with alpha first: 80 is the alpha, 128 / 255, and FF0000 the colour.
    // Six digits mean full alpha, and the leading sign may be missing or doubled.
    EXPECT_EQ(FromHtmlString("#80FF0000"), Color(1, 0, 0, 128.0f / 255));
    EXPECT_EQ(FromHtmlString("FF0000"), Color(1, 0, 0, 1));
    EXPECT_EQ(FromHtmlString("##00FF00"), Color(0, 1, 0, 1));
    // Five digits fit neither form and G is no hexadecimal digit. Both are refused with an
    // exception, so no half-read colour comes back.
    EXPECT_THROW(FromHtmlString("#12345"), FormatException);
    EXPECT_THROW(FromHtmlString("#GG0000"), FormatException);

    // A preset is handed out as a value of its own. Changing the text and size of this copy must
    // not show in the next button built from the same preset.
    ButtonOptions copy = ButtonVariants::BuildButton();
    copy.text = "Go";
    copy.size = Types::Size::Small;
    EXPECT_EQ(ButtonVariants::BuildButton().text, "");
    EXPECT_EQ(ButtonVariants::BuildButton().size, Types::Size::Large);
    EXPECT_TRUE(ButtonVariants::DebugButton().overwriteIconSpriteData.Sprite) << "the bug icon";
    EXPECT_EQ(ButtonVariants::WaitButton().icon, Types::Icon::Hourglass);
    EXPECT_FALSE(ButtonVariants::BuildButton().colorizeIcon);
}

TEST_F(InterfaceKit, WaitingAnimationsLoopAtTheirPace) {
    auto* hammer = Add<LoadingHammerAnimation>(LoadingHammerAnimation::Template());
    // A looping animation has a finite length only for a single pass, and that is the pace checked
    // here.
    EXPECT_NEAR(hammer->GetSequence().Duration(false), 1.2f, 1e-4f);
    // No frame has run since the hammer was added, so the angle and the height of the brick are
    // the pose the animation starts from.
    EXPECT_NEAR(hammer->_hammer->LocalEulerAngles().z, 60, 1e-3f);
    EXPECT_NEAR(hammer->_smallBrick->AnchoredPosition().y, 27.5f, 1e-3f);

    auto* spinner = Add<VnSpinnerAnimation>(VnSpinnerAnimation::Template());
    EXPECT_NEAR(spinner->GetSequence().Duration(false), 3.17f, 1e-3f);

    auto* spin = Add<LoadingAnimation>(Ui::Node("Spin").Size(32).With<LoadingAnimation>());
    RunFor(0.5s);
    EXPECT_GT(std::abs(spin->GetTransform()->LocalEulerAngles().z), 1);
    // Switching off and on with no frame in between isolates the restart: the angle has to be back
    // at zero through the enabling itself.
    spin->SetEnabled(false);
    spin->SetEnabled(true);
    EXPECT_NEAR(spin->GetTransform()->LocalEulerAngles().z, 0, 1e-3f) << "it starts again from the start";
}

TEST_F(InterfaceKit, TheConfirmButtonWaitsWithItsSpinner) {
    // One call to SetWaiting drives two things that must stay opposite: the spinner shows exactly
    // while the button is disabled. Both directions are checked.
    auto* button = Add<BuildSelectorConfirmButton>(BuildSelectorConfirmButton::Template("Confirm", {}));
    RunFrames(2);
    button->SetWaiting(true);
    EXPECT_TRUE(button->Spinner()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(button->IsEnabled());
    button->SetWaiting(false);
    EXPECT_FALSE(button->Spinner()->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(button->IsEnabled());
}

TEST_F(InterfaceKit, TheConfettiCameraKeepsItsTextureAndSkipsEmptySlots) {
    auto* object = Add(Ui::Node("Overlay"));
    auto* overlay = object->AddComponent<ParticleOverlayCameraVarnel>();
    overlay->_camera = Ui::Node("Camera").Build(object->GetTransform())->AddComponent<Camera>();
    // Slots 0 and 3 get a system and the slots between them stay empty, so whatever walks through
    // the slots has to pass over the gaps.
    for (const int slot : {0, 3}) {
        auto* system =
            Ui::Node("Confetti" + std::to_string(slot)).Build(object->GetTransform())->AddComponent<ParticleSystem>();
        system->StartDelay = slot == 0 ? 0.5f : 0;
        system->Duration = 2;
        system->StartLifetime = 1.5f;
        // The distance of 10 puts the system in front of the camera, where projecting it to the
        // viewport gives usable coordinates.
        system->GetTransform()->SetLocalPosition({0, 0, 10});
        overlay->_fullscreenConfetti[slot] = system;
    }
    overlay->SetRenderTextureSize(256, 128);
    // This plain pointer owns nothing and serves only for comparing identity after the second call
    // with the same size.
    const RenderTexture* first = overlay->RenderTexture;
    overlay->SetRenderTextureSize(256, 128);
    EXPECT_EQ(overlay->RenderTexture.Get(), first) << "the same size keeps the texture";
    EXPECT_EQ(overlay->_camera->TargetTexture.Get(), first);
    // A system lasts for its delay, its duration and the lifetime of its last particle: 0.5 + 2 +
    // 1.5 = 4 for slot 0 and 0 + 2 + 1.5 = 3.5 for slot 3. The longest counts, not the sum.
    EXPECT_FLOAT_EQ(overlay->GetFullscreenEffectsDuration(), 4);
    overlay->PlayFullscreenConfetti();
    EXPECT_TRUE(overlay->_fullscreenConfetti[0]->IsPlaying());
    const Vector3 lowLeft =
        overlay->_camera->WorldToViewportPoint(overlay->_fullscreenConfetti[0]->GetTransform()->Position());
    // Once played, slot 0 stands at a quarter of the view both ways and slot 3 at three quarters,
    // which are the centres of the lower left and upper right quarters.
    EXPECT_NEAR(lowLeft.x, 0.25f, 1e-3f);
    EXPECT_NEAR(lowLeft.y, 0.25f, 1e-3f);
    const Vector3 highRight =
        overlay->_camera->WorldToViewportPoint(overlay->_fullscreenConfetti[3]->GetTransform()->Position());
    EXPECT_NEAR(highRight.x, 0.75f, 1e-3f);
    EXPECT_NEAR(highRight.y, 0.75f, 1e-3f);
}

TEST_F(InterfaceKit, AControlledShowerFreezesAfterItsDelayAndASecond) {
    auto* object = Add(Ui::Node("Shower"));
    auto* system = object->AddComponent<ParticleSystem>();
    // The delay has to be set before the controller is added, because the controller's total is
    // checked straight after: 0.5 + 1 = 1.5 seconds.
    system->StartDelay = 0.5f;
    auto* controller = object->AddComponent<ParticleSystemController>();
    EXPECT_FLOAT_EQ(controller->freezeTimerTotal, 1.5f);
    system->Play();
    // The two waits enclose the freeze at 1.5 seconds: after 1.4 the system still runs, and after
    // 1.6 it is paused.
    RunFor(1.4s);
    EXPECT_FALSE(system->IsPaused());
    RunFor(0.2s);
    EXPECT_TRUE(system->IsPaused());
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    EXPECT_FLOAT_EQ(controller->freezeTimer, 1.5f) << "enabled again, it runs again";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
