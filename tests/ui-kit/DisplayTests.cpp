/*
 * Checks how the interface follows the device: its shape, size and orientation, the insets of its
 * screen, and what a notice holds at the top. The tests describe a simulated device, run frames
 * where a change needs them, and compare layout numbers, recorded events or log lines. Device,
 * orientation handler and events are shared by the whole process and not owned by a test. That
 * makes the order of the Device and Screen calls matter, and tests that subscribe to events put
 * the old subscribers back when they end.
 */
#include "engine/core/ScopeExit.h"
#include "engine/ui/CanvasScaler.h"
#include "ui-kit/KitTest.h"
#include "ui-kit/display/BreakpointActivator.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/InterfaceEvents.h"
#include "ui-kit/display/OrientationManager.h"
#include "ui-kit/display/SafeZones.h"
#include "ui-kit/tokens/Margin.h"

namespace {

using namespace QudaPlatform;
using namespace Kit;
using namespace Testing;
using enum ScreenOrientation;
using testing::ElementsAre;
using DisplayTest = KitTest;

// Takes the simulated phone and replaces its display as a whole. Display values that a caller
// leaves out are therefore the defaults of DisplayFacts, not the phone's.
void UseDisplay(DisplayFacts display) {
    DeviceFacts facts = Device::SimulatedPhone();
    facts.Display = display;
    Device::Describe(facts);
}

TEST_F(DisplayTest, TabletsAreToldByShapeAndSize) {
    // Shape and size both count. At 1080 by 1920 the same shape is a tablet at 280 dpi, 7.9 inches
    // across, and a phone at 400 dpi, 5.5 inches. The last two rows are both about 6.3 inches, and
    // the step from a ratio of 1.61 to 1.6 alone makes the tablet.
    const std::tuple<int, int, float, bool> cases[] = {{1080, 2400, 420, false}, {1600, 2560, 320, true},
                                                       {1080, 1920, 280, true},  {1080, 1920, 400, false},
                                                       {1000, 1610, 300, false}, {1000, 1600, 300, true}};
    for (const auto& [shortSide, longSide, dpi, isTablet] : cases) {
        UseDisplay({.ShortSide = shortSide, .LongSide = longSide, .Dpi = dpi});
        EXPECT_EQ(DisplayUtility::IsTablet(), isTablet) << shortSide << " by " << longSide << " at " << dpi;
    }
    using enum DeviceLayout;
    // Both limits belong to the smaller layout: 480 is still a phone and 768 still a tablet. A
    // negative width has no layout.
    for (const auto& [width, layout] :
         {std::pair{-1, Unknown}, {480, Phone}, {481, Tablet}, {768, Tablet}, {769, Desktop}})
        EXPECT_EQ(BreakpointUtility::GetLayoutForWidth(width), layout) << width;

    // Only the upright portrait counts as portrait.
    EXPECT_EQ(Margin::GetDisplayMargins(Portrait), Margin::TabletPortrait);
    // Until here the device was the last row of the first table, a tablet, which is why the check
    // before expects tablet margins. Reordering that table would break it.
    Device::Describe(Device::SimulatedPhone());
    EXPECT_EQ(Margin::GetDisplayMargins(Portrait), Margin::PhonePortrait);
    EXPECT_EQ(Margin::GetDisplayMargins(PortraitUpsideDown), Margin::PhoneLandscape);
}

TEST_F(DisplayTest, ADeviceChangeIsToldInOrderAndViewsFollowIt) {
    using Layouts = std::vector<DeviceLayout>;
    // An empty Include list admits every layout that Exclude does not name, so the second node
    // below shows on anything but a phone.
    const auto activator = [](std::string name, Layouts include, Layouts exclude) {
        return Node(name).Set(&BreakpointActivator::Include, include).Set(&BreakpointActivator::Exclude, exclude);
    };
    RectTransform* root = Show(Node().Stretch().Children(
        {activator("Phones", {DeviceLayout::Phone}, {}), activator("Others", {}, {DeviceLayout::Phone})}));
    const auto shows = [&](std::string_view name) { return root->Find(name)->GetSceneObject()->ActiveSelf(); };
    EXPECT_TRUE(shows("Phones") && !shows("Others"));
    EXPECT_EQ(root->Size(), Vector2(840, 392));

    // Declared before the scope guard, so that the handlers writing to it are gone before the list
    // is.
    std::vector<std::string> heard;
    // The events are the process's, and this list only the test's.
    const ScopeExit unheard([events = std::tuple(InterfaceEvents::ResolutionChanged, InterfaceEvents::BreakpointChanged,
                                                 InterfaceEvents::OrientationChanged)] {
        std::tie(InterfaceEvents::ResolutionChanged, InterfaceEvents::BreakpointChanged,
                 InterfaceEvents::OrientationChanged) = events;
    });
    InterfaceEvents::ResolutionChanged += [&] { heard.push_back("resolution"); };
    InterfaceEvents::BreakpointChanged += [&] { heard.push_back("breakpoint"); };
    InterfaceEvents::OrientationChanged += [&] { heard.push_back("orientation"); };
    // Device and orientation change together before a frame runs, so the frames report both in one
    // go and in a fixed order.
    Device::Describe(Device::SimulatedTablet());
    Screen::SetOrientation(Portrait);
    RunFrames();
    EXPECT_THAT(heard, ElementsAre("orientation", "breakpoint", "resolution"));
    EXPECT_TRUE(!shows("Phones") && shows("Others"));
    EXPECT_EQ(root->Size(), Vector2(768, 1024));

    heard.clear();
    Screen::SetOrientation(PortraitUpsideDown);
    RunFrames();
    // Upside down the screen keeps its size, so neither the resolution nor the breakpoint is
    // reported.
    EXPECT_THAT(heard, ElementsAre("orientation"));
}

TEST_F(DisplayTest, NestedSafeZonesInsetOnlyOnce) {
    UseDisplay({.ShortSide = 1080, .LongSide = 2400, .Density = 3, .Dpi = 420, .PortraitInsets = {.Top = 132}});
    Screen::SetOrientation(Portrait);
    // The inset of 132 pixels at a density of 3 is 44 points.
    EXPECT_EQ(DisplayUtility::GetSafeAreasAsPoints(), DisplayMargins{44}) << "before any frame has seen the turn";
    const auto zone = [](std::string name, int padding) {
        return Node(name).Stretch().With([=](SafeZonesSimpleComponent& safe) {
            safe.ScreenTopMinMargin = 24;
            safe.ScreenTopInnerPadding = padding;
        });
    };
    auto* outer = Show<BaseSafeZoneComponent>(
        zone("Outer", 8)
            .Children({zone("Inner", 16)
                           .Children({Node("Bleed").Stretch().Set(&SafeZoneLayoutComponent::IgnoreRegion,
                                                                  SafeZoneLayoutComponent::Sides{.Top = true})})}));
    // The distances of the three top edges from their parents' tops. Negative means moved down,
    // positive means reaching above the parent.
    const auto tops = [&] {
        return std::vector{RectOf(outer)->OffsetMax().y, Part(outer, "Inner")->OffsetMax().y,
                           Part(outer, "Inner/Bleed")->OffsetMax().y};
    };
    // The outer zone takes the larger of inset and minimum margin plus its padding: 44 + 8 = 52.
    // The inner one wants 44 + 16 = 60, of which 52 is already taken, so it adds 8. The child that
    // ignores the top region goes back up by all 60.
    EXPECT_THAT(tops(), ElementsAre(-52, -8, 60));

    Screen::SetOrientation(LandscapeLeft);
    RunFrames();
    // Turned to landscape, no inset is left at the top and the minimum margin of 24 applies: 24 +
    // 8 = 32 outside, and 24 + 16 - 32 = 8 inside.
    EXPECT_THAT(tops(), ElementsAre(-32, -8, 40));
    outer->SetApplyAll(false);
    // With the outer zone switched off, the inner one takes over the full 40, without a frame in
    // between.
    EXPECT_THAT(tops(), ElementsAre(0, -40, 40));

    const LogCapture log;
    outer->GetComponentInParent<CanvasScaler>()->UsePhysicalSize(PhysicalUnit::Inches);
    outer->SetApplyAll(true);
    EXPECT_TRUE(log.Has("using unit Inches"));
    // With the canvas in inches the margins no longer count and the paddings alone remain: 8
    // outside, 16 - 8 = 8 inside.
    EXPECT_THAT(tops(), ElementsAre(-8, -8, 16));
}

TEST(OrientationManager, TurnsAPortraitDeviceAndThenAllowsOnlyLandscape) {
    Device::Hold(Portrait);
    const auto manager = Make<OrientationManager>(OrientationManager::Orientations{LandscapeLeft, LandscapeRight});
    Await(manager->WaitForRefreshed());
    EXPECT_EQ(Screen::Orientation(), LandscapeLeft);
    // Both portrait directions are now shut off, so turning the device cannot bring them back.
    EXPECT_EQ(Screen::AutoRotation(), (AutoRotationModes{false, false, true, true}));

    manager->LockOrientation();
    Device::Hold(LandscapeRight);
    // While locked, a refresh leaves the screen as it is even though the device is now held the
    // other way. Unlocking then takes up the turn by itself, with no further call to Refresh.
    manager->Refresh();
    EXPECT_EQ(Screen::Orientation(), LandscapeLeft);
    manager->UnlockOrientation();
    Await(manager->WaitForRefreshed());
    EXPECT_EQ(Screen::Orientation(), LandscapeRight);
}

/// Stays upside down whatever it is asked.
class StuckHandler final : public DefaultOrientationHandler {
public:
    ScreenOrientation GetCurrentOrientation() override { return PortraitUpsideDown; }
    // The request and its time are noted before the failure, so failed attempts are counted as
    // well.
    Task<> SetOrientation(ScreenOrientation orientation) override {
        Requests.emplace_back(orientation, Time::Now());
        if (Fails) throw InvalidOperationException("No window");
        co_return;
    }

    std::vector<std::pair<ScreenOrientation, double>> Requests;
    bool Fails = false;
};

TEST(OrientationManager, AsksTwiceForTheSiblingAndOutlivesFailures) {
    const auto handler = Make<StuckHandler>();
    DisplayUtility::SetOrientationHandler(handler);
    const auto manager = Make<OrientationManager>(OrientationManager::Orientations{LandscapeLeft, Portrait});
    manager->Refresh();
    Await(manager->WaitForRefreshed());
    // The handler reports upside down, so the upright portrait is asked for although LandscapeLeft
    // stands first in the list. As the handler never obeys, one more attempt follows a quarter of
    // a second later. Key compares the orientation and leaves out the time.
    ASSERT_THAT(handler->Requests, ElementsAre(testing::Key(Portrait), testing::Key(Portrait)));
    EXPECT_NEAR(handler->Requests[1].second - handler->Requests[0].second, 0.25, 0.02);

    const LogCapture log;
    // An empty list is refused with an error and nothing is asked of the handler. The next list
    // starts a refresh by itself, and its failure is logged and must not leave the manager marked
    // as refreshing.
    manager->SetPhoneOrientations({});
    handler->Fails = true;
    manager->SetPhoneOrientations({Portrait});
    EXPECT_THAT(log.Errors(),
                ElementsAre("No orientations given to manager, aborting", testing::HasSubstr("No window")));
    EXPECT_FALSE(manager->IsRefreshing());
}

} // namespace

// A notice holds the top of the screen through an object of its own: the screens are told when what it holds changes,
// and only then, and it gives the top back when it ends, whatever ends it.
TEST_F(DisplayTest, AHoldOnTheTopOfTheScreenTellsEachChangeOnceAndGivesItBackAsItEnds) {
    int told = 0;
    const ScopeExit untold([event = InterfaceEvents::SafeAreaChanged] { InterfaceEvents::SafeAreaChanged = event; });
    InterfaceEvents::SafeAreaChanged += [&] { ++told; };
    const float height = DisplayUtility::GetDeviceSafeArea().height;
    // Measured against the device's own safe area, so the simulated screen's insets drop out of
    // the result.
    const auto held = [&] { return height - DisplayUtility::GetSafeArea().height; };

    Ref<TopOfScreenHold> first = Make<TopOfScreenHold>();
    EXPECT_EQ(told, 0) << "nothing was held before it";
    // Each row gives the pixels set, what is held then, and how many times the screens are told.
    // Negative values count as zero, so going from 25.5 to -5 is a change, while -5 to -1 is not.
    const std::tuple<float, float, int> cases[] = {{0, 0, 0},  {40, 40, 1}, {40, 40, 0}, {25.5f, 25.5f, 1},
                                                   {-5, 0, 1}, {-1, 0, 0},  {30, 30, 1}};
    for (const auto& [pixels, holds, tells] : cases) {
        const int before = told;
        first->SetPixels(pixels);
        EXPECT_EQ(DisplayUtility::HeldTopOfScreen(), holds) << pixels;
        EXPECT_EQ(held(), holds) << pixels;
        EXPECT_EQ(told - before, tells) << pixels;
    }

    told = 0;
    Ref<TopOfScreenHold> later = Make<TopOfScreenHold>();
    EXPECT_EQ(told, 1) << "a later hold takes over, and the top that the first held is given back";
    EXPECT_EQ(held(), 0);
    first->SetPixels(60);
    EXPECT_EQ(told, 1) << "the first no longer counts";
    EXPECT_EQ(held(), 0);
    later->SetPixels(12);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(held(), 12);

    // Letting go of the last reference ends the hold, and the frames let that happen.
    later = nullptr;
    RunFrames();
    EXPECT_EQ(told, 3) << "let go of by its owner, it gave the top back as it ended";
    // The first hold does not come back into force, although it still lives and was last set to
    // 60.
    EXPECT_EQ(held(), 0);
    first->Destroy();
    RunFrames();
    EXPECT_EQ(told, 3) << "one that did not count has nothing to give back";
}
