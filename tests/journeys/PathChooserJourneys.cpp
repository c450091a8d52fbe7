#include "support/host/Journey.h"

namespace Testing {
namespace {

TEST_F(Journey, ThePathChooserOpensItsVideoAndItsElementListAndComesBack) {
    Start(Sku::MODULAR);
    Play("wait-for OnHideLoadingScreen\nwait 3");
    Picture("chooser");
    // The backdrop's sun stands clear of the buttons along the top, also where a wide phone crops the picture.
    for (const std::string button : {"ElementListButton", "CYPSettingsButton"}) EXPECT_EQ(SunAround(button, 16), 0);
    Play("tap PlayVideo\nwait 1");
    Picture("chooser-video");
    Play("tap CloseButton\ntap ElementListButton\nwait 3");
    Picture("chooser-element-list");
    EXPECT_FALSE(Host().Has("PathCard Left"));
    Play("tap Back\nwait 2");
    Host().WaitForObject("PathCard Left");
    Play("tap CYPSettingsButton\nwait 1");
    Picture("chooser-settings");
}

} // namespace
} // namespace Testing
