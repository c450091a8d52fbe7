#include "support/host/Journey.h"

#include "engine/scene/SceneObject.h"
#include "single-user/cards/BaseCardPresentation.h"
#include "support/engine/Gestures.h"

#include <limits>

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

// A row of cards shorter than the screen stands in its middle, and stays there when the window changes its size under
// it.
TEST_F(Journey, TheCardsStandInTheMiddleOfAWindowThatChangesSize) {
    Start(Sku::CAR);
    Play("wait-for OnHideLoadingScreen\ntap CloseWarning");
    Host().WaitForObject("PathCard Car");
    const auto middleOfTheCards = [] {
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (const QudaPlatform::BaseCardPresentation* card :
             Engine::FindComponents<QudaPlatform::BaseCardPresentation>()) {
            const Engine::Rect place = ScreenRectOf(card->GetSceneObject());
            left = std::min(left, place.XMin());
            right = std::max(right, place.XMax());
        }
        return (left + right) / 2;
    };
    const float offMiddle = middleOfTheCards() - float(Host().ScreenSize().X) / 2;
    ASSERT_LT(std::abs(offMiddle), 8);
    for (const auto [width, height] : {std::pair{1000, 588}, std::pair{1400, 700}}) {
        quda_resize(width, height);
        Play("wait 2");
        EXPECT_NEAR(middleOfTheCards() - float(width) / 2, offMiddle, 1)
            << "in a window of " << width << " by " << height;
    }
}

/// A product and the card that a child taps first on its card stack.
struct FirstCard {
    const char* Name;
    std::string Product;
    std::string Card;
};

void PrintTo(const FirstCard& card, std::ostream* out) { *out << card.Name; }

class StartOver : public Journey, public testing::WithParamInterface<FirstCard> {};

TEST_P(StartOver, IsOfferedOnceSomethingHasBeenBuiltAndNotBefore) {
    Start(GetParam().Product);
    Play("wait-for OnHideLoadingScreen\ntap CloseWarning");
    Host().WaitForObject(GetParam().Card);
    EXPECT_FALSE(Host().Has("CYPResetProgressButton")) << "offered on a product that was never started";

    Host().Tap(GetParam().Card);
    BuildPastTheFirstStep();
    Play("wait 1\nkey Escape");
    Host().WaitForObject(GetParam().Card);
    Play("tap CYPResetProgressButton\ntap CYPResetAllProgressButton\ntap PrimaryButton\nwait 2");
    EXPECT_FALSE(Host().Has("CYPResetProgressButton")) << "offered again once all was reset";
}

INSTANTIATE_TEST_SUITE_P(, StartOver,
                         testing::Values(FirstCard{"Car", Sku::CAR, "PathCard Car"},
                                         FirstCard{"Animals", Sku::ANIMALS, "SubModelCard sm01"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Testing
