/*
 * Shows buttons on a simulated screen and checks their pixels, sizes, animations and events under
 * presses, holds and taps. ShowButton builds a button from its options and counts its clicks in
 * Clicks; the tests then change options or state, let time run and look at the result. Two of the
 * events used are static and shared by the whole process, so the tests that subscribe to them put
 * the former handlers back on leaving.
 */
#include "engine/core/ScopeExit.h"
#include "engine/storage/Resources.h"
#include "ui-kit/KitTest.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

namespace {

using namespace QudaPlatform;
using namespace Kit;
using namespace Testing;
using Types::Appearance;
using Types::ButtonState;

class ButtonTest : public KitTest {
protected:
    ConfigurableButton* ShowButton(const ButtonOptions& options) {
        auto* button = Show<ConfigurableButton>(ActionButton("Button", options));
        button->OnClick += [this] { ++Clicks; };
        return button;
    }

    int Clicks = 0;
};

TEST_F(ButtonTest, DrawsItselfFromOptionsAndFollowsItsCaption) {
    // The white sheet behind the button gives the rounded corner and the shadow a known background
    // to be measured against.
    Show(Box("Paper", Color::White).Stretch());
    ConfigurableButton* button = ShowButton({.text = "Build", .icon = Types::Icon::MediaPauseSolid});
    const Text* caption = button->GetComponentInChildren<Text>();
    EXPECT_EQ(RectOf(button)->Size(), Vector2(caption->PreferredWidth() + 32 + 12 + 2 * 32, 56));
    EXPECT_EQ(caption->RenderedFontSize(), 18);
    EXPECT_THAT(PixelOf(button, Align::Left, {10, 0}), IsColor(Colors::Yellow200));
    EXPECT_THAT(PixelOf(button, Align::Bottom, {0, 3}), IsColor(BandColorOf(Colors::Yellow200, 1)));
    EXPECT_THAT(PixelOf(button, Align::TopLeft, {1, 2}), IsColor(Color::White));
    EXPECT_LT(PixelOf(button, Align::Bottom, {0, -1}).r, 245) << "the shadow";
    EXPECT_THAT(PixelOf(Part(button, "State/Content/Icon"), Align::Center, {6, 0}), IsColor(Color::Black));

    // Options that are not named fall back to their defaults, so this call also takes away the
    // caption and the icon.
    button->SetOptions({.hasPadding = false});
    EXPECT_EQ(RectOf(button)->Size(), Vector2(56, 56));
    button->SetIconOrientation(90);

    RectOf(button)->SetWidth(120);
    button->SetOptions({.text = "A rather long caption", .fitMinWidth = false});
    RectOf(button)->SetWidth(160);
    // The width is now fixed at 160 and the padding takes 32 on each side, which leaves 96. The
    // long caption has to shrink below its size of 18 to fit.
    EXPECT_EQ(caption->GetRectTransform()->Width(), 160 - 2 * 32);
    EXPECT_LT(caption->RenderedFontSize(), 18);

    Device::Describe(Device::SimulatedTablet());
    // The anchors span the parent's full width, so a width of 0 in SizeDelta means exactly as wide
    // as the parent. Only the height of 72 is the button's own.
    RectOf(button)->SetAnchors({0, 0}, {1, 0});
    button->SetOptions({.autoSizeWithBreakpoints = true});
    EXPECT_EQ(RectOf(button)->SizeDelta(), Vector2(0, 72));
}

TEST_F(ButtonTest, ElevatedSinksAndComesBack) {
    ConfigurableButton* button = ShowButton({.text = "Go"});
    const auto bezel = [&] {
        return Part(button, "State/Background")->OffsetMax().y * DisplayUtility::GetDisplayScaleFactor();
    };
    const float content = Part(button, "State/Content")->OffsetMin().y;
    int ticks = 0;
    // The broadcaster lives as long as the process, and this count only as long as the test.
    const ScopeExit ticksEnd([before = AnimationEventBroadcaster::OnAnimationUpdate] {
        AnimationEventBroadcaster::OnAnimationUpdate = before;
    });
    AnimationEventBroadcaster::OnAnimationUpdate += [&] { ++ticks; };

    Press(ScreenCenterOf(button));
    RunFor(0.05s);
    // At rest the value is 6 and fully pressed it is 2. After 0.05 seconds it must lie strictly
    // between, which shows a movement and not a jump.
    EXPECT_THAT(bezel(), testing::AllOf(testing::Gt(2.1f), testing::Lt(5.9f)));
    RunFor(0.12s);
    EXPECT_NEAR(bezel(), 2, 1e-3f);
    // The content sinks by the same 6 - 2 = 4 as the background.
    EXPECT_NEAR(Part(button, "State/Content")->OffsetMin().y, content - 4, 1e-3f);
    Release();
    // The second tap comes before the button has had time to rise again. It must count as a click
    // and still end at the resting position.
    Tap(button);
    RunFor(0.2s);
    EXPECT_NEAR(bezel(), 6, 1e-3f);
    EXPECT_NEAR(Part(button, "State/Content")->OffsetMin().y, content, 1e-3f);
    EXPECT_EQ(Clicks, 2);
    EXPECT_GT(ticks, 0);
}

TEST_F(ButtonTest, FlatOnesShrinkAndEndInTheStyleThatTheirClickChose) {
    ConfigurableButton* button = ShowButton({});
    button->OnClick += [=] { button->SetColorStyle(Types::ColorStyle::Accent); };
    for (const auto& [text, scale] : {std::pair{"", 0.9f}, {"Wide", 0.95f}}) {
        // The style is not named here, so it falls back to the default. That is why the second
        // round, too, starts with the primary colour after the first one ended in Accent.
        button->SetOptions({.appearance = Appearance::Round, .text = text, .hasPadding = false});
        Press(ScreenCenterOf(button));
        RunFor(0.25s);
        EXPECT_FLOAT_EQ(Part(button, "State")->LocalScale().x, scale);
        EXPECT_THAT(PixelOf(button, Align::Left, {10, 0}), IsColor(Colors::Action::Primary::Pressed));
        Release();
        RunFor(0.25s);
        // The click changes the style during the release, so the animation has to end in the new
        // style's colour and not in the one it started from.
        EXPECT_THAT(PixelOf(button, Align::Left, {10, 0}), IsColor(Colors::Accent::Enabled));
    }
}

TEST_F(ButtonTest, HoldingRepeatsEverFasterUntilTheFingerSlidesOff) {
    ConfigurableButton* button = ShowButton({});
    std::vector<float> repeats;
    std::vector<float> holds;
    int stops = 0;
    Press(ScreenCenterOf(button));
    const double start = Time::Now();
    button->OnRepeat += [&] { repeats.push_back(Time::Now() - start); };
    button->OnHold += [&] { holds.push_back(Time::Now() - start); };
    button->OnRepeatStopped += [&] { ++stops; };
    RunFor(1.85s);
    MoveTo({1, 1}, 1);
    RunFor(1s);

    EXPECT_THAT(repeats,
                testing::Pointwise(testing::FloatNear(0.04f), {0.75f, 1.05f, 1.3f, 1.5f, 1.65f, 1.75f, 1.8f, 1.85f}));
    EXPECT_THAT(holds, testing::ElementsAre(testing::FloatNear(0.8f, 0.04f)));
    EXPECT_EQ(button->State(), ButtonState::Pressed);
    // The button is switched off in the middle of a press. The release must still bring it out of
    // the pressed state.
    button->GetComponent<CanvasGroup>()->SetInteractable(false);
    Release();
    EXPECT_EQ(button->State(), ButtonState::Enabled);
    // Sliding off ended the repeats; the release does not report it a second time.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Clicks, 0);
}

TEST_F(ButtonTest, WaitingSpinsAndOnlyALockSilencesIt) {
    ConfigurableButton* button = ShowButton({.text = "Join"});
    int heard = 0;
    const ScopeExit unheard([before = ConfigurableButtonEvents::GlobalButtonClicked] {
        ConfigurableButtonEvents::GlobalButtonClicked = before;
    });
    ConfigurableButtonEvents::GlobalButtonClicked += [&] { ++heard; };
    button->SetWaiting(true);
    // Changing the text while waiting must not bring the caption back.
    button->SetText("Joining");
    RunFor(0.5s);
    EXPECT_EQ(button->GetComponentInChildren<Text>(), nullptr);
    // A turn of 100 degrees in half a second is 200 degrees per second; the 4 leaves room for
    // about one frame.
    EXPECT_NEAR(Part(button, "State/Content/Spinner")->LocalEulerAngles().z, 100, 4);
    Tap(button);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(IsTappable(button)) << "a tap on a waiting button is heard";

    button->SetWaiting(false);
    EXPECT_FALSE(Part(button, "State/Content/Spinner")->GetSceneObject()->ActiveSelf());
    button->SetLocked(true);
    EXPECT_FALSE(IsTappable(button)) << "a locked button looks as it did, and a tap on it is lost";
    EXPECT_EQ(FindTappable("Button"), nullptr);
    Press(ScreenCenterOf(button));
    EXPECT_EQ(button->State(), ButtonState::Enabled);
    Release();
    EXPECT_EQ(heard, 1);
    // The tap on the waiting button raised only the global event, so the button's own count is
    // still zero.
    EXPECT_EQ(Clicks, 0);
    // Click reaches the button directly, and the lock does not hold it back as it does a tap.
    Click(button->GetSceneObject());
    EXPECT_EQ(Clicks, 1);
    button->SetLocked(false);
    EXPECT_EQ(FindTappable("Button"), button->GetSceneObject());
}

TEST_F(ButtonTest, ProgressIsClippedByItsMask) {
    ConfigurableButton* button = ShowButton({.text = "Downloading", .showProgress = true});
    button->SetProgress(0.5f);
    RunFrames();
    // At a half the bar ends at the middle, so the points 3 to the left and 3 to the right of it
    // fall on different colours.
    EXPECT_THAT(PixelOf(button, Align::Top, {-3, -3}), IsColor(Colors::Progress::Primary));
    EXPECT_THAT(PixelOf(button, Align::Top, {3, -3}), IsColor(Colors::Yellow200));
}

TEST_F(ButtonTest, ClonesItselfAndMayBeDestroyedByItsOwnClick) {
    // The tap comes before the count, so that objects which a first tap may create are already
    // included.
    Tap(Vector2::Zero);
    const int objects = LiveObjectCount();
    ConfigurableButton* original = ShowButton({.text = "Again", .icon = Types::Icon::Restart});
    ConfigurableButton* copy = CloneObjectOf(original, original->GetTransform()->Parent());
    RunFrames(2);
    // Inactive parts are counted too. A copy that built its parts again on top of the cloned ones
    // would have more.
    EXPECT_EQ(copy->GetComponentsInChildren<Transform>(true).size(),
              original->GetComponentsInChildren<Transform>(true).size());

    // Destroys the whole screen, the clicked button included, while that button is still raising
    // its click.
    copy->OnClick += [=] { copy->GetTransform()->Root()->GetSceneObject()->DestroyImmediate(); };
    Tap(copy);
    // Shared resources are let go before the last count, as they would otherwise be taken for
    // objects left behind by the buttons.
    MorvikResources::Dispose();
    Resources::ReleaseUnused();
    RunFrames(2);
    EXPECT_EQ(LiveObjectCount(), objects);
}

} // namespace
