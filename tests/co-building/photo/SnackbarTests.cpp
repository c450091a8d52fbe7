/*
 * Drives the snackbar through its control interface and watches the view that the control creates
 * under the host's root. Time is advanced by hand, and the bar's height and its container's active
 * state tell whether it is arriving, resting, leaving or gone. The slide takes about one second
 * and the rest three, and the waits are chosen to fall just before or after those moments. The
 * last test captures the screen on both devices.
 */
#include "co-building/photo/snackbar/ISnackbarControl.h"
#include "co-building/photo/snackbar/SnackbarPresentation.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/device/Device.h"
#include "engine/graphics/Display.h"
#include "engine/ui/RectTransform.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

// The host is a member initializer, so it exists before the constructor body describes the device.
// The backdrop and the bar are built afterwards and see the right one.
struct Snackbar : GraphicsTest {
    explicit Snackbar(bool tablet = false) {
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        // Built from the host's present factory and then put in its place, before Create asks for
        // the control.
        Host->Factory = Make<VarnelAgentFactory>(*Host->Factory);
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        Bar = Host->Create<ISnackbarControl>(CreateSnackbarOptions{});
        // Can only be found after Create, which puts the view under the root.
        View = Host->Root->GetComponentInChildren<SnackbarPresentation>(true);
    }

    // The resting place endY is lower than startY, so a value above endY means the bar is on its
    // way in or out.
    float Y() const { return View->Bar()->AnchoredPosition().y; }
    bool ContainerOn() const {
        return View->Bar()->GetSceneObject()->GetTransform()->Parent()->GetSceneObject()->ActiveSelf();
    }
    // Gives an empty string while no icon is shown, so a comparison fails instead of dereferencing
    // null.
    std::string Icon() const { return View->ShownIcon() ? View->ShownIcon()->Name : ""; }

    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<ISnackbarControl> Bar;
    Handle<SnackbarPresentation> View;
};

// The slide in ends at about 1 s and the rest at 4 s. The checks fall at 1.05 s, 3.95 s (still
// resting), 4.15 s (leaving) and 5.15 s (container off).
TEST_F(Snackbar, AMessageSlidesInStaysThreeSecondsAndSlidesOut) {
    EXPECT_TRUE(View->GetSceneObject()->ActiveSelf()) << "the view is on from the start";
    Bar->ShowNotification("Photo saved", "ICON_SUCCESS", false);
    EXPECT_EQ(Icon(), "icon_success") << "the id is matched ignoring case";
    EXPECT_FLOAT_EQ(Y(), View->startY);
    RunFor(1.05s);
    EXPECT_FLOAT_EQ(Y(), View->endY);
    RunFor(2.9s);
    EXPECT_FLOAT_EQ(Y(), View->endY) << "three seconds after it arrived";
    RunFor(0.2s);
    EXPECT_GT(Y(), View->endY) << "leaving";
    // The message stops counting as showing when the bar starts to leave, not when it is gone.
    EXPECT_FALSE(View->IsMessageShowing());
    RunFor(1s);
    EXPECT_FALSE(ContainerOn());
}

TEST_F(Snackbar, ASecondMessageReplacesTheFirstAndCountsItsOwnTime) {
    Bar->ShowNotification("first", "icon_success", false);
    RunFor(0.5s);
    Bar->ShowNotification("second", "icon_error", false);
    EXPECT_FLOAT_EQ(Y(), View->startY) << "the bar restarts from the top";
    EXPECT_EQ(Icon(), "icon_error");
    // The second slide starts at 0.5 s, so this check falls at 4.45 s. Had the first message's
    // timer survived, the bar would have started leaving at 4 s.
    RunFor(1.05s + 2.9s);
    EXPECT_FLOAT_EQ(Y(), View->endY) << "the auto hide counts from the end of the second slide";
    RunFor(1.4s);
    EXPECT_FALSE(ContainerOn());
}

TEST_F(Snackbar, InstantUnknownIconsAndHidingMidway) {
    Bar->ShowNotification("instant", "no_such_icon", true);
    EXPECT_FLOAT_EQ(Y(), View->endY);
    EXPECT_EQ(Icon(), "icon_success") << "the first icon stands in";
    // Without a slide the three seconds count from the call itself.
    RunFor(3.1s);
    EXPECT_GT(Y(), View->endY);

    Bar->ShowNotification("arriving", "icon_success", false);
    RunFor(0.5s);
    const float midway = Y();
    Bar->HideNotification(false);
    RunFrames(1);
    // Not below midway rules out a jump to the resting place, and below startY rules out a jump to
    // the top.
    EXPECT_GE(Y(), midway) << "it slides out from where it is";
    EXPECT_LT(Y(), View->startY);
    RunFor(1.1s);
    EXPECT_FALSE(ContainerOn());

    Bar->ShowNotification("gone at once", "icon_error", false);
    // No frame runs between showing and hiding, so the container must go off within the call.
    Bar->HideNotification(true);
    EXPECT_FALSE(ContainerOn());
}

struct SnackbarLook : Snackbar, testing::WithParamInterface<bool> {
    // GetParam is static in GoogleTest, so it can be used here although the parameter base is
    // constructed after Snackbar.
    SnackbarLook() : Snackbar(GetParam()) {}
};

TEST_P(SnackbarLook, ReadsOnPhoneAndTablet) {
    Bar->ShowNotification("Photo saved", SnackbarPresentation::IconSuccess, true);
    RunFrames(2);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, GetParam() ? "snackbar-tablet" : "snackbar-phone");
    EXPECT_THAT(PixelAtFraction(picture, 0.5f, 0.5f), testing::Not(IsColor(Color::White))) << "only the top is covered";
    EXPECT_GT(CountPixels(picture, Color::White), 1000) << "the white bar";
    EXPECT_GT(CountPixels(picture, Colors::Green500, 8), 100) << "the success badge";
}

// Bool yields false and then true, so the picture is taken for the phone and the tablet.
INSTANTIATE_TEST_SUITE_P(Devices, SnackbarLook, testing::Bool());

} // namespace
} // namespace QudaPlatform::CoBuilding
