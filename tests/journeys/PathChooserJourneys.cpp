#include "support/host/Journey.h"

#include "engine/core/ScopeExit.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "host/driver/Tour.h"
#include "single-user/cards/BaseCardPresentation.h"
#include "single-user/choose-your-path/ChooseYourPathPresentation.h"
#include "support/engine/Gestures.h"

#include <limits>
#include <set>

namespace Testing {
namespace {

TEST_F(Journey, ThePathChooserOpensItsVideoAndItsElementListAndComesBack) {
    Start(Sku::MODULAR);
    Play("wait-for OnHideLoadingScreen");
    // Until the backdrop has its picture, and the buttons along the top have come in whole where they stay.
    const auto chooser = [] {
        const auto* view = Engine::FindComponent<QudaPlatform::ChooseYourPathPresentation>();
        const Engine::Transform* backdrop = view ? view->GetTransform()->Find("Background") : nullptr;
        const Engine::Image* picture = backdrop ? backdrop->GetSceneObject()->GetComponent<Engine::Image>() : nullptr;
        const auto list = AsDrawn("ElementListButton");
        const auto settings = AsDrawn("CYPSettingsButton");
        using Seen = std::tuple<const Engine::Sprite*, Engine::Rect, std::pair<Engine::Rect, float>,
                                std::pair<Engine::Rect, float>>;
        if (!picture || !picture->GetSprite() || !list || !settings) return std::optional<Seen>();
        return std::optional(Seen{picture->GetSprite(), ScreenRectOf(backdrop), *list, *settings});
    };
    ComesToRest(chooser, "the chooser");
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
// it. The phone's cut-out widens one margin of the screen, and the cards stood 6 pixels to the other side.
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
    ASSERT_LT(std::abs(offMiddle), 1);
    for (const auto [width, height] : {std::pair{1000, 588}, std::pair{1400, 700}}) {
        quda_resize(width, height);
        // Until the row has followed the window, and stood where it is for a quarter of a second of frames.
        float last = middleOfTheCards();
        int still = 0;
        Host().WaitUntil(
            [&] {
                const float now = middleOfTheCards();
                still = now == last && Host().ScreenSize().X == float(width) ? still + 1 : 0;
                last = now;
                return still >= 15;
            },
            "the cards to stand still in the new window", 30);
        EXPECT_NEAR(middleOfTheCards() - float(width) / 2, offMiddle, 1)
            << "in a window of " << width << " by " << height;
    }
}

// The cards greet a path just finished with confetti behind them and clear of the top bar: the bar's buttons let the
// backdrop through, and the bricks that fell behind them showed on them.
class FinishedPathsConfetti : public Journey, public testing::WithParamInterface<bool> {
protected:
    FinishedPathsConfetti() {
        if (GetParam()) Options.Device = quda_simulated_tablet();
    }
};

INSTANTIATE_TEST_SUITE_P(, FinishedPathsConfetti, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(FinishedPathsConfetti, FallsBehindTheCardsAndClearOfTheTopBar) {
    using namespace Engine;
    Start(Sku::CAR);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseWarning");
    QudaHostApp::Tour tour(Host(), Sku::CAR);
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    tour.BuildToEnd();
    Handle<SceneObject> confetti;
    Host().WaitUntil(
        [&] {
            const auto* cards = FindComponent<QudaPlatform::ChooseYourPathPresentation>();
            const Transform* image = cards ? cards->GetTransform()->FindDescendant("Confetti") : nullptr;
            confetti = image && image->GetSceneObject()->ActiveInHierarchy() ? image->GetSceneObject() : nullptr;
            return confetti.Get() != nullptr;
        },
        "the confetti over the cards", 10);
    std::vector<std::pair<std::string, Rect>> buttons;
    for (const char* name : {"BackButton", "CYPResetProgressButton", "ElementListButton", "CYPSettingsButton"}) {
        const SceneObject* button = ScreenSearch::FindTappable(name);
        ASSERT_NE(button, nullptr) << name << " is not on the cards' top bar";
        buttons.emplace_back(name, ScreenRectOf(button));
    }

    // While it falls, the screen with the confetti against the screen without it.
    int drawn = 0;
    std::string onAButton;
    for (int sample = 0; sample < 40 && confetti && confetti->ActiveInHierarchy(); ++sample) {
        const Bitmap with = Screen();
        confetti->SetActive(false);
        const Bitmap without = Screen();
        confetti->SetActive(true);
        for (int y = 0; y < with.Height; ++y) {
            for (int x = 0; x < with.Width; ++x) {
                const Color32 a = with.At(x, y);
                const Color32 b = without.At(x, y);
                if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 4) continue;
                ++drawn;
                for (const auto& [name, place] : buttons)
                    if (onAButton.empty() && place.Contains(Vector2(x + 0.5f, y + 0.5f)))
                        onAButton = fmt::format("sample {}: confetti at {}, {} on {}", sample, x, y, name);
            }
        }
        if (sample == 4) Picture(GetParam() ? "finished-paths-confetti-tablet" : "finished-paths-confetti-phone");
        Play("wait 0.25");
    }
    EXPECT_GT(drawn, 0) << "no confetti was drawn";
    EXPECT_TRUE(onAButton.empty()) << onAButton;
}

// The cards stand as they are in the very frame in which they come back: a card's press shade, clear until it is
// pressed, was drawn in full over the card until its first late update, and the back key on the car's last step, heard
// after that update, showed a black card for a frame. A path that was finished before opens again on its last step,
// and its card comes back beside the survey card.
class CardsAfterTheLastStep : public Journey, public testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    CardsAfterTheLastStep() {
        if (IsTablet()) Options.Device = quda_simulated_tablet();
    }
    bool IsTablet() const { return std::get<0>(GetParam()); }
    bool WasFinished() const { return std::get<1>(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(, CardsAfterTheLastStep, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Tablet" : "Phone") +
                                    (std::get<1>(info.param) ? "OfAFinishedPath" : "");
                         });

TEST_P(CardsAfterTheLastStep, ComeBackUnshadedInTheirFirstFrame) {
    Start(Sku::CAR);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseWarning");
    QudaHostApp::Tour tour(Host(), Sku::CAR);
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    if (WasFinished()) {
        tour.BuildToEnd();
        Host().WaitForObject("PathCard Car");
        ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    }
    tour.BuildToStep(tour.Paths().at(0).StepCount);

    // Each frame from the key until the card can be tapped again: the share of each card's pixels that are black, where
    // the car's cover has no more than its tyres.
    std::vector<std::string> shaded;
    std::set<std::string> judged;
    int frame = 0;
    const Engine::ScopeExit unhook([&] { Host().AfterFrame = nullptr; });
    Host().AfterFrame = [&] {
        ++frame;
        const auto cards = Engine::FindComponents<QudaPlatform::BaseCardPresentation>();
        if (cards.empty()) return;
        const Engine::Bitmap screen = Screen();
        for (const QudaPlatform::BaseCardPresentation* card : cards) {
            const Engine::Rect place = ScreenRectOf(card->GetSceneObject());
            int black = 0;
            int all = 0;
            for (int y = std::max(0, int(place.YMin())); y < std::min(screen.Height, int(place.YMax())); ++y)
                for (int x = std::max(0, int(place.XMin())); x < std::min(screen.Width, int(place.XMax())); ++x) {
                    const Engine::Color32 pixel = screen.At(x, y);
                    black += std::max({pixel.r, pixel.g, pixel.b}) < 40;
                    ++all;
                }
            if (all > 0) judged.insert(card->GetSceneObject()->Name);
            if (all > 0 && black > all / 2)
                shaded.push_back(fmt::format("{} in frame {}: {} of {} pixels black", card->GetSceneObject()->Name,
                                             frame, black, all));
        }
    };
    Host().Key("Escape");
    Host().WaitForObject("PathCard Car");
    Host().AfterFrame = nullptr;
    Picture(fmt::format("cards-after-the-last-step-{}{}", IsTablet() ? "tablet" : "phone",
                        WasFinished() ? "-finished" : ""));
    EXPECT_THAT(shaded, testing::IsEmpty());
    EXPECT_EQ(judged.size(), WasFinished() ? 2u : 1u) << testing::PrintToString(judged);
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
    // Until the built step and its cameras stand, before the back key leaves it for the cards.
    ComesToRest(
        [] {
            const auto close = AsDrawn("TimelineView_CloseButtonId");
            return close ? std::optional(std::pair(*close, CameraPoses())) : std::nullopt;
        },
        "the built step");
    Play("key Escape");
    Host().WaitForObject(GetParam().Card);
    Play("tap CYPResetProgressButton\ntap CYPResetAllProgressButton");
    ComesToRest([] { return AsDrawn("PrimaryButton"); }, "\"Start over?\"");
    Play("tap PrimaryButton");
    // Until the dialog has gone and the cards stand as the reset left them.
    ComesToRest(
        [&] {
            return std::tuple(Host().Has("PrimaryButton"), Host().Has("CYPResetProgressButton"),
                              AsDrawn("CYPResetAllProgressButton"), AsDrawn(GetParam().Card));
        },
        "the cards after \"Start over?\"");
    EXPECT_FALSE(Host().Has("PrimaryButton")) << "\"Start over?\" stayed";
    EXPECT_FALSE(Host().Has("CYPResetProgressButton")) << "offered again once all was reset";
}

INSTANTIATE_TEST_SUITE_P(, StartOver,
                         testing::Values(FirstCard{"Car", Sku::CAR, "PathCard Car"},
                                         FirstCard{"Animals", Sku::ANIMALS, "SubModelCard sm01"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Testing
