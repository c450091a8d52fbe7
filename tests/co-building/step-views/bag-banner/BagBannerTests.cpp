/*
 * Plays the bag change banner on a real control inside a graphics host and checks which label it
 * picks, when its action runs and what the captured pixels look like. `BagStep` supplies the bags,
 * the parts and the bags to open, while the fixture builds the screens, a backdrop and the banner.
 * `Decide` shows one change and plays it to its end, so a test can chain steps. The banner
 * remembers the last bags between calls, so the order of calls in a test is part of its
 * expectations.
 */
#include <optional>

#include "co-building/protocol/BuildStep.h"
#include "co-building/step-views/IBagChangeNotificationControl.h"
#include "co-building/step-views/bag-banner/BagChangeNotificationPresentation.h"
#include "co-building/timeline/VnExperienceData.h"
#include "co-building/ui/HappyBagElement.h"
#include "engine/device/Device.h"
#include "engine/graphics/Display.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/engine/Pixels.h"
#include "timeline-data/core/CoreBiStep.h"
#include "timeline/data/BiStep.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A step with bag numbers, with or without parts to show, that may ask for bags to be opened.
class BagStep final : public BiStep {
public:
    BagStep(std::vector<int> bags, bool hasParts, std::vector<int> toOpen = {})
        : BiStep(std::make_shared<QudaPlatform::CoreBiStep>()), _hasParts(hasParts) {
        CoreBiStep->Bags = std::move(bags);
        // With nothing to open, the step gets no experience data at all, rather than data holding
        // an empty list.
        if (toOpen.empty()) return;
        auto step = std::make_shared<BuildStep>();
        step->BagsToOpen = std::make_shared<std::vector<int>>(std::move(toOpen));
        ExperienceData = std::make_shared<VnExperienceData>(step, nullptr);
    }
    bool HasEopContent() const override { return _hasParts; }

private:
    bool _hasParts;
};

// The screens are registered with the host before the banner is created from it, and the view is
// then looked up under the host's root. Each test gets a new fixture, and so a banner with an
// empty memory.
struct BagBanner : GraphicsTest {
    BagBanner() {
        UseCoBuildingScreens(*Host);
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        Banner = Host->Create<IBagChangeNotificationControl>();
        View = Host->Root->GetComponentInChildren<BagChangeNotificationPresentation>(true);
    }

    /// The label shown, or none; the action has run by the banner's end either way.
    std::optional<std::string> Decide(BiStep* from, BiStep* to) {
        // The action captures this local by reference, so it has to run before the function
        // returns. With no element on show, no time passes before the check below, which means the
        // action must have run inside the call itself.
        bool done = false;
        Banner->ShowBagChangeNotification(from, to, [&done] { done = true; });
        std::optional<std::string> label;
        if (HappyBagElement* element = View->Element()) {
            label = element->GetSceneObject()->GetComponentInChildren<Text>(true)->GetText();
            EXPECT_FALSE(done) << "the action waits for the banner";
            // Just past the 2.8 seconds a banner lasts, so the next call starts with no banner
            // left over.
            RunFor(2.9s);
        }
        EXPECT_TRUE(done);
        return label;
    }

    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<IBagChangeNotificationControl> Banner;
    Handle<BagChangeNotificationPresentation> View;
};

// The rows share one banner, so moving or removing a row changes what later rows expect. After {1,
// 2}, the bags {4, 3} have nothing in common with the memory and read "3-4", lowest first; {4, 5}
// shares the 4 and stays silent; {7} shares nothing with {4, 5} and reads "7". The 9 shown by
// nobody still counts, as {9, 10} is silent after it.
TEST_F(BagBanner, NamesTheNewBagsOnlyWhenAStepWithPartsMovesOnToOthers) {
    struct Case {
        const char* What;
        std::vector<int> Bags;
        bool HasParts;
        std::vector<int> ToOpen;
        std::optional<std::string> Label;
    };
    // One journey through the memory of the last bags: each row follows the one before it.
    const Case cases[] = {
        {"on to 3 and 4", {4, 3}, true, {}, "3-4"},
        {"overlapping", {4, 5}, true, {}, std::nullopt},
        {"on to 7 alone", {7}, true, {}, "7"},
        {"disjoint without parts: remembered, not shown", {9}, false, {}, std::nullopt},
        {"9 remembered", {9, 10}, true, {}, std::nullopt},
        {"bags the server opens: remembered, not shown", {11}, true, {11}, std::nullopt},
        {"a range names its ends", {7, 2}, true, {}, "2-7"},
        {"no bags", {}, true, {}, std::nullopt},
    };
    const Ref<BagStep> first = Make<BagStep>(std::vector<int>{1, 2}, true);
    EXPECT_EQ(Decide(nullptr, first), std::nullopt) << "the first step, with nothing remembered";
    Ref<BagStep> previous = first;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.What);
        const Ref<BagStep> step = Make<BagStep>(test.Bags, test.HasParts, test.ToOpen);
        EXPECT_EQ(Decide(previous, step), test.Label);
        // Keeps the step passed as the origin the one really shown before, as in a played
        // timeline.
        previous = step;
    }
    // After a step with no bags the memory is empty, so it is refilled from the previous step, which had none.
    EXPECT_EQ(Decide(previous, Make<BagStep>(std::vector<int>{5}, true)), std::nullopt);
    // There is no previous step here, so the 5 that 8 is compared with can only come from the
    // memory, filled by a call that showed nothing itself.
    EXPECT_EQ(Decide(nullptr, Make<BagStep>(std::vector<int>{8}, true)), "8") << "5 was remembered";
}

// The times add up around the end of the banner: 1.7 s and 1.0 s make 2.7 s, when the action is
// still waiting, and 0.2 s more make 2.9 s, when it has run and the element is gone.
TEST_F(BagBanner, TheRangeDropsInForTwoPointEightSecondsOverTheDarkenerAndANewBannerEndsTheOldOne) {
    const Ref<BagStep> oneTwo = Make<BagStep>(std::vector<int>{1, 2}, true);
    const Ref<BagStep> threeFour = Make<BagStep>(std::vector<int>{3, 4}, true);
    const Ref<BagStep> five = Make<BagStep>(std::vector<int>{5}, true);
    // Counters rather than flags, so an action that ran twice would show.
    int firstDone = 0, secondDone = 0;
    Banner->ShowBagChangeNotification(oneTwo, threeFour, [&firstDone] { ++firstDone; });
    ASSERT_TRUE(View->Element());
    EXPECT_TRUE(View->Element()->GetSceneObject()->Name.starts_with("MultiBag"));
    RunFor(1.7s);
    EXPECT_TRUE(View->IsDarkenerActive());
    EXPECT_NEAR(View->Element()->GetRectTransform()->AnchoredPosition().y, 0, 2) << "dropped to the middle";
    SavePicture(Display::Capture(), "bag-banner-phone");
    RunFor(1.0s);
    EXPECT_EQ(firstDone, 0);
    RunFor(0.2s);
    EXPECT_EQ(firstDone, 1);
    EXPECT_FALSE(View->Element());

    // A banner cut short: its action runs at once, and its darkener's fade no longer switches the new one off.
    Banner->ShowBagChangeNotification(oneTwo, threeFour, [&firstDone] { ++firstDone; });
    RunFor(0.5s);
    Banner->ShowBagChangeNotification(threeFour, five, [&secondDone] { ++secondDone; });
    // No time has passed since the second call, so the first action ran within it, 0.5 s into its
    // banner.
    EXPECT_EQ(firstDone, 2);
    ASSERT_TRUE(View->Element());
    EXPECT_TRUE(View->Element()->GetSceneObject()->Name.starts_with("SingleBag"));
    RunFor(0.5s);
    EXPECT_TRUE(View->IsDarkenerActive());
    // The active flag alone would miss a darkener that is still on but already half faded by the
    // old banner.
    EXPECT_GT(View->DarkenerAlpha(), 0.9f);
    RunFor(2.5s);
    EXPECT_EQ(secondDone, 1);
    EXPECT_FALSE(View->IsDarkenerActive());
}

/// The smallest box around the pixels close to the colour, counted from the bottom left.
Engine::Rect BoxOf(const Engine::Bitmap& picture, Engine::Color color, int tolerance) {
    // The edges start inside out so that the first match sets all four. Without a match the size
    // comes out negative: a picture of 100 by 50 gives {100, 50, -100, -50}.
    int left = picture.Width, right = -1, bottom = picture.Height, top = -1;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            if (!AreClose(picture.At(x, y), Color32(color), tolerance)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    // Both edges are pixels that matched, hence the one added: columns 3 to 5 are 3 wide.
    return {float(left), float(bottom), float(right - left + 1), float(top - bottom + 1)};
}

TEST_F(BagBanner, LooksFinishedOnATablet) {
    Engine::Device::Describe(Engine::Device::SimulatedTablet());
    RunFrames(2);
    // Taken before the banner appears, as the measure for the darkening at the end.
    const Bitmap backdrop = Display::Capture();
    Banner->ShowBagChangeNotification(Make<BagStep>(std::vector<int>{1, 2}, true),
                                      Make<BagStep>(std::vector<int>{3, 4}, true), {});
    RunFor(1.8s);
    const Bitmap shown = Display::Capture();
    SavePicture(shown, "bag-banner-tablet");
    ASSERT_TRUE(View->Element());

    // Dropped in and grown to its full size, wholly opaque, in the middle of the screen.
    const float scale = View->Element()->GetComponentInParent<Canvas>()->ScaleFactor();
    // The rect's size is in canvas units, and the scale factor turns it into the pixels of the
    // capture.
    const Engine::Vector2 size = View->Element()->GetRectTransform()->Size() * scale;
    // The narrow tolerance makes this a test of opacity too, since a pill that let the purple
    // through would not match white.
    const Engine::Rect pill = BoxOf(shown, Color::White, 3);
    EXPECT_NEAR(pill.width, size.x, 2);
    EXPECT_NEAR(pill.height, size.y, 2);
    EXPECT_NEAR(pill.x + pill.width / 2, shown.Width / 2.0f, 2);
    EXPECT_NEAR(pill.y + pill.height / 2, shown.Height / 2.0f, 2);

    // The bag and the range drawn inside it, none of their ink outside.
    const Text* label = View->Element()->GetSceneObject()->GetComponentInChildren<Text>(true);
    EXPECT_EQ(label->GetText(), "3-4");
    const Engine::Rect ink = BoxOf(shown, label->GetColor(), 40);
    // Needed beside the check below, which an empty box would pass: its x is the picture's width
    // and its x plus width is 0.
    EXPECT_GT(CountPixels(shown, label->GetColor(), 40), 500);
    EXPECT_TRUE(ink.x > pill.x && ink.x + ink.width < pill.x + pill.width && ink.y > pill.y &&
                ink.y + ink.height < pill.y + pill.height)
        << "ink at " << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height;

    // Over the darkened screen.
    const Color32 before = backdrop.At(5, 5);
    // A pixel near the corner, away from the pill. Each channel must lose more than a fifth, so
    // 100 has to end below 80; a channel that was 0 before could not pass.
    const Color32 after = shown.At(5, 5);
    EXPECT_TRUE(after.r < before.r * 0.8f && after.g < before.g * 0.8f && after.b < before.b * 0.8f);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
