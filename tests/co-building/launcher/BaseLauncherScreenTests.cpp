#include "co-building/launcher/BaseLauncherScreen.h"
#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/ui/RectTransform.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

// A small screen on the base, under a launcher view that records what the screens ask of it.

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct SampleBackEventArgument : EventArgument {};

// Calls are kept in order, so a list's size tells how often the launcher was asked and its last
// entry what holds now. Requests that no test looks at do nothing. Both transforms are the one
// `Frame`, which the fixture must set before a screen is created.
class RecordingLauncherView final : public Object, public virtual ILauncherPresentation {
public:
    std::vector<LauncherBackgroundOptions> Backgrounds;
    std::vector<bool> FallingBricks;
    std::vector<std::pair<Color, Color>> BrickColors;
    Handle<RectTransform> Frame;

    RectTransform* GetRectTransform() const override { return Frame; }
    RectTransform* GetElementsTransform() const override { return Frame; }
    void ToggleElements(bool) override {}
    void ToggleDevButton(bool) override {}
    void SetBackButtonInteractable(bool) override {}
    void SetBackButtonAction(Action<>) override {}
    void EnableFallingBricksEffect(bool enable) override { FallingBricks.push_back(enable); }
    void SetBackgroundImageProperties(const std::optional<LauncherBackgroundOptions>& options) override {
        // A call without options leaves no entry, so the size of `Backgrounds` counts just the
        // calls that carried a background.
        if (options) Backgrounds.push_back(*options);
    }
    ILocalizationService* GetLocalization() const override { return nullptr; }
    void SetBricksEffectColor(Color light, Color dark) override { BrickColors.emplace_back(light, dark); }
    void SetSheetContent(LauncherSheetContent*) override {}
};

class SamplePresentation final : public BaseLauncherScreenPresentation {
public:
    // The two sheets differ in size so that a test can tell which one is in use: a height of 320
    // means the phone's.
    static Ui::Node Template() {
        return Screen({
            Elements({Kit::Card("Card").Size(300, 200)}),
            PhoneSheet(320, 200, {}),
            TabletSheet(560, 0, {}),
        });
    }
    // Tests compare this with a reading taken after creation, since creating the screen may
    // already have applied a theme.
    int ThemeUpdates = 0;

protected:
    void OnUpdateFranchiseData() override { ++ThemeUpdates; }
};

class SampleScreenControl final : public BaseLauncherScreenControl<SamplePresentation, BaseLauncherScreenAbstraction> {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

protected:
    // The event has a type of its own, so collecting it counts this screen's back actions and no
    // other event.
    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<SampleBackEventArgument>();
    }
};

struct SampleScreenOptions : BaseLauncherControlCreateOptions {};

const Ui::ViewTemplate<SamplePresentation> TEMPLATE{"Presentations/CoBuilding/Tests/SampleScreen"};
// Creation runs through this lambda: the view is made from the request first, because the control
// takes it in its constructor together with the abstraction, the parent, the audio manager and the
// options.
const AgentKind<IBaseLauncherScreenControl, SampleScreenOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<SamplePresentation>(request);
        return Make<SampleScreenControl>(view, Make<BaseLauncherScreenAbstraction>(request.Options), request.Parent,
                                         factory.AudioManager, request.Options);
    });

struct BaseLauncherScreen : GraphicsTest {
    // The new factory is built from the one it replaces, which is held in `platform` while
    // `Host->Factory` is reassigned. The members are initialised before this body runs, so the
    // launcher can take the host's root as its frame.
    BaseLauncherScreen() {
        const Ref<AgentFactory> platform = Host->Factory;
        Host->Factory = Make<VarnelAgentFactory>(*platform);
        Launcher->Frame = Host->Root;
    }

    Ref<IBaseLauncherScreenControl> Create() {
        SampleScreenOptions options;
        options.FranchiseManager = Themes;
        options.LauncherBackgroundPresentation = Launcher.Get();
        options.TrackingService = Host->Tracking.Get();
        return Host->Create<IBaseLauncherScreenControl>(options);
    }
    // Accepts screens that come from `Create`: the cast result is used unchecked and must be a
    // `SampleScreenControl`.
    static SamplePresentation* View(const Ref<IBaseLauncherScreenControl>& screen) {
        return dynamic_cast<SampleScreenControl*>(screen.Get())->Presentation;
    }

    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes = Make<FranchiseManager>(Make<VarnelFranchiseFactory>());
    Ref<RecordingLauncherView> Launcher = Make<RecordingLauncherView>();
};

TEST_F(BaseLauncherScreen, ExistsHiddenAndOnlyShowingHandsTheLauncherItsBackAction) {
    // Both collectors exist before the screen does, so an event raised during its creation would
    // be counted too and fail the checks for emptiness.
    const auto actions = Host->Collect<LauncherBackButtonSetActionEventArgument>();
    const auto backs = Host->Collect<SampleBackEventArgument>();
    const Ref<IBaseLauncherScreenControl> screen = Create();
    RunFrames(2);
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_TRUE(screen->IsHidden());
    EXPECT_TRUE(actions->empty());
    EXPECT_EQ(Launcher->FallingBricks, std::vector{true});

    PressKey(KeyCode::Escape);
    EXPECT_TRUE(backs->empty()) << "a hidden screen ignores the back key";

    bool shown = false;
    screen->InitShowSequence(true);
    screen->Show([&] { shown = true; });
    ASSERT_EQ(actions->size(), 1u);
    // The two waits bracket the end of the show sequence: the callback has not run after 0.45 s
    // and has run after 0.55 s.
    RunFor(0.45s);
    EXPECT_FALSE(shown);
    RunFor(0.1s);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(screen->IsShowing()) << "a shown screen stays showing until it hides";

    // The back action is reached in three ways: by the key, by the action handed to the launcher
    // and by a direct call. Each must raise one event and track one click, hence 3 of both.
    PressKey(KeyCode::Escape);
    actions->front().TargetAction();
    screen->InvokeBackAction();
    EXPECT_EQ(backs->size(), 3u);
    const std::vector<JsonValue> clicks = Host->TrackedData("button_click");
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0]["label"].AsString(), "vn-launcher-back-event");
}

TEST_F(BaseLauncherScreen, SlidesInFromTheChosenSideAndOutToTheOther) {
    const Ref<IBaseLauncherScreenControl> screen = Create();
    RunFrames(2);
    RectTransform* elements = View(screen)->GetElementsTransform();
    struct Case {
        bool forward;
        // Anchors are fractions of the parent's width: at 1 the elements start at its right edge,
        // at -1 they lie one full width to the left, and at 0 they fill it.
        float enteringFrom, leavingTo;
    };
    for (const Case& c : {Case{true, 1, -1}, Case{false, -1, 1}}) {
        screen->InitShowSequence(c.forward);
        screen->Show({});
        RunFrames(1);
        EXPECT_NEAR(elements->AnchorMin().x, c.enteringFrom, 0.05f);
        EXPECT_NEAR(View(screen)->GetCanvasGroup()->Alpha(), 0, 0.05f);
        RunFor(0.25s);
        // The wide bounds prove that the slide is under way without tying the test to an easing
        // curve. The end values below are compared exactly, so the sequence must land on them.
        EXPECT_GT(std::abs(elements->AnchorMin().x), 0.05f);
        EXPECT_LT(std::abs(elements->AnchorMin().x), 0.95f);
        RunFor(0.3s);
        EXPECT_EQ(elements->AnchorMin(), Vector2(0, 0));
        EXPECT_EQ(elements->AnchorMax(), Vector2(1, 1));
        EXPECT_EQ(View(screen)->GetCanvasGroup()->Alpha(), 1);

        screen->InitHideSequence(c.forward);
        screen->Hide({});
        // `IsShowing` turns false as soon as hiding begins, while `IsHidden` is checked after the
        // slide has had time to finish.
        EXPECT_FALSE(screen->IsShowing());
        RunFor(0.55s);
        EXPECT_EQ(elements->AnchorMin(), Vector2(c.leavingTo, 0));
        EXPECT_TRUE(screen->IsHidden());
    }
}

TEST_F(BaseLauncherScreen, ABuiltShowSequenceFlattensTheBackgroundToTheSecondColourAtOnce) {
    const Ref<IBaseLauncherScreenControl> screen = Create();
    RunFrames(2);
    // Creation may have sent backgrounds already; without them the size of 1 below counts what
    // building the sequence sent.
    Launcher->Backgrounds.clear();
    screen->InitShowSequence(true);
    ASSERT_EQ(Launcher->Backgrounds.size(), 1u);
    // Read before `Show`, which appends to the recorded list and could move the entry this may
    // refer to.
    const GradientBackgroundOptions& flat = GradientOf(Launcher->Backgrounds.back());
    EXPECT_EQ(flat.Color1, flat.Color2);
    EXPECT_EQ(View(screen)->GetCanvasGroup()->Alpha(), 0);

    screen->Show({});
    RunFor(0.6s);
    // `get_if` yields null for any other kind of background, so the assertion must come before the
    // fields are read.
    const auto* full = std::get_if<RadialGradientBackgroundOptions>(&Launcher->Backgrounds.back());
    ASSERT_NE(full, nullptr) << "a phone's background is radial";
    EXPECT_NE(full->Color1, full->Color2);
    EXPECT_EQ(full->GradientEnd, 0.32f);
    EXPECT_EQ(full->GradientSize, Vector2(1.0821f, 0.5f));
}

TEST_F(BaseLauncherScreen, WithoutAThemeTheBackgroundIsTheDefaultPurple) {
    const Ref<IBaseLauncherScreenControl> screen = Create();
    View(screen)->SetFranchiseData(nullptr);
    const auto options = View(screen)->GetBackgroundOptions();
    EXPECT_EQ(GradientOf(options).Color1, Color(Colors::Purple1000));
    EXPECT_EQ(GradientOf(options).Color2, Color(Colors::Purple1200));
}

TEST_F(BaseLauncherScreen, ThemeChangesRecolourUntilTheScreenIsDisposed) {
    const Ref<IBaseLauncherScreenControl> screen = Create();
    SamplePresentation* view = View(screen);
    // The later checks expect exactly one more update than this, both after the first theme and
    // after the one applied once the screen is disposed.
    const int before = view->ThemeUpdates;
    Themes->ApplyFranchiseData(Themes->CurrentFranchiseData()->WithModel({}).Get());
    EXPECT_EQ(view->ThemeUpdates, before + 1);
    EXPECT_EQ(Launcher->BrickColors.size(), 1u);

    screen->Dispose();
    Themes->ApplyFranchiseData(Themes->CurrentFranchiseData()->WithModel({}).Get());
    EXPECT_EQ(view->ThemeUpdates, before + 1) << "a disposed screen hears no more themes";
    EXPECT_EQ(Launcher->BrickColors.size(), 1u);
}

TEST_F(BaseLauncherScreen, LoadingIsAFlagOfItsOwnAndThePhoneGetsThePhoneSheet) {
    const Ref<IBaseLauncherScreenControl> screen = Create();
    // The screen has not been shown at this point, so the loading flag must work without a show
    // sequence.
    EXPECT_FALSE(screen->IsLoading());
    screen->ToggleLoading(true);
    EXPECT_TRUE(screen->IsLoading());
    ASSERT_NE(screen->GetSheetContent(), nullptr);
    EXPECT_EQ(screen->GetSheetContent()->PreferredHeight(), 320);
    EXPECT_EQ(screen->GetMiscContent(), nullptr);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
