#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/avatars/FlourishEffects.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/launcher/avatar-editor/AvatarEditorPresentation.h"
#include "co-building/launcher/avatar-editor/IAvatarEditorControl.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "ui-kit/Kit.h"
#include "ui-kit/components/SpeechBubble.h"

#include <gmock/gmock.h>

#include <numbers>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

std::string Someone(const std::string& id, const std::string& install, int index, int avatar) {
    return R"({"Id":")" + id + R"(","Name":"N","InstallId":")" + install + R"(","BuilderIndex":)" +
           std::to_string(index) + R"(,"AvatarIndex":)" + std::to_string(avatar) + "}";
}

/// The chooser over a real connection manager; this device wears avatar 5 and another builder avatar 1.
struct AvatarEditor : GraphicsTest {
    AvatarEditor() { UseCoBuildingScreens(*Host); }

    void Open() {
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        Builders(5, "builderjoinedsession");
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->Session()->Builders().size() == 2; }));
        ShowEditor();
        RunFor(1.2s);
    }
    /// Makes the chooser and shows it, over the session that `Open` joined.
    void ShowEditor() {
        AvatarEditorControlCreateOptions options;
        options.FranchiseManager = Themes;
        options.ConnectionManager = Device->Manager;
        Screen = Host->Create<IAvatarEditorControl>(options);
        View = Host->Root->GetComponentInChildren<AvatarEditorPresentation>(true);
        Screen->InitShowSequence(true);
        Screen->Show({});
    }
    /// Opens the chooser on a phone held upright or on a tablet on its side. A chooser already open is closed first,
    /// and the session that the first `Open` joined is kept for the next.
    void OpenOn(bool tablet) {
        const bool joined = static_cast<bool>(Screen);
        if (joined) {
            Screen->Dispose();
            RunFrames(2);
        }
        Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        Engine::Screen::SetOrientation(tablet ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
        RunFrames(2);
        if (joined)
            ShowEditor();
        else
            Open();
    }
    void Builders(int myAvatar, const std::string& type) {
        const std::string me = Someone("b-1", Device->InstallId, 0, myAvatar);
        const std::string other = Someone("b-2", "install-2", 1, 1);
        Server.Send(Server.Last(),
                    Frames::Message(type, R"({"Session":)" + Frames::Session("party-1", "Started", {me, other}) +
                                              R"(,"Builder":)" + (type == "avatarchanged" ? me : other) + "}"));
    }
    void Available(const std::string& list) {
        Server.Send(Server.Last(), Frames::Message("availableavatars", R"({"AvailableAvatars":[)" + list + "]}"));
    }
    std::vector<AvatarState> States() const {
        std::vector<AvatarState> states;
        for (const auto& bubble : View->Bubbles()) states.push_back(bubble->GetInteractionState());
        return states;
    }
    Sprite* Figure(int avatar) const { return Theme()->GetAvatarsData()->GetIcon(avatar).FullIcon.Get(); }
    const VarnelFranchiseData* Theme() const {
        return dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    }
    void Tap(int avatar) {
        PointerEventData click;
        View->Bubbles()[avatar]->OnPointerClick(click);
    }
    float PictureScale() const { return View->AvatarImage()->GetTransform()->LocalScale().x; }

    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    Ref<IAvatarEditorControl> Screen;
    Handle<AvatarEditorPresentation> View;
};

TEST_F(AvatarEditor, LocksTakenAvatarsAndShowsTheNewOneOnlyOnceTheServerHasConfirmedIt) {
    Open();
    using enum AvatarState;
    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("availableavatars") >= 1; }));
    EXPECT_EQ(States()[5], Selected) << "before any list, from the session alone";
    EXPECT_EQ(States()[1], Locked);
    EXPECT_EQ(States()[0], Unselected);
    EXPECT_EQ(View->AvatarImage()->GetSprite(), Figure(5));

    Available("0,1,2");
    ASSERT_TRUE(Server.WaitFor([&] { return States()[3] == Locked; }));
    EXPECT_THAT(States(), testing::ElementsAre(Unselected, Locked, Unselected, Locked, Locked, Selected, Locked, Locked,
                                               Locked, Locked, Locked, Locked, Locked, Locked, Locked, Locked));

    Tap(1);
    Tap(5);
    RunFrames(2);
    EXPECT_EQ(Server.CountOf("chooseavatar"), 0) << "locked and selected avatars cannot be taken";
    Tap(2);
    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("chooseavatar") == 1; }));
    EXPECT_TRUE(View->IsAvatarHiding());
    RunFor(0.7s);
    EXPECT_TRUE(View->IsSpinnerShown());
    EXPECT_EQ(View->AvatarImage()->GetSprite(), Figure(5)) << "nothing changes before the server's answer";

    // The own change, then another builder's join before the list that follows: the change still counts.
    Builders(2, "avatarchanged");
    Builders(2, "builderjoinedsession");
    Available("0,5");
    ASSERT_TRUE(Server.WaitFor([&] { return View->AvatarImage()->GetSprite() == Figure(2); }));
    EXPECT_FALSE(View->IsSpinnerShown());
    RunFor(0.7s);
    EXPECT_FLOAT_EQ(PictureScale(), 1);
    EXPECT_EQ(States()[2], Selected);
    EXPECT_EQ(States()[5], Unselected);
    SavePicture(Display::Capture(), "avatar-editor-phone");
}

TEST_F(AvatarEditor, ARefusalOrFiveSecondsWithoutAnAnswerBringTheOldAvatarBack) {
    Open();
    Available("0,2,3,4,5");
    ASSERT_TRUE(Server.WaitFor([&] { return View->Bubbles()[1]->GetInteractionState() == AvatarState::Locked; }));
    Tap(3);
    RunFor(0.2s);
    Server.Send(Server.Last(), Frames::Message("avatarnotavailable", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return !View->IsAvatarHiding(); }));
    EXPECT_FLOAT_EQ(PictureScale(), 1);
    EXPECT_EQ(View->AvatarImage()->GetSprite(), Figure(5));

    Tap(4);
    RunFor(4.8s);
    EXPECT_TRUE(View->IsAvatarHiding());
    RunFor(0.3s);
    EXPECT_FALSE(View->IsAvatarHiding());
    EXPECT_FALSE(View->IsSpinnerShown());
    EXPECT_FLOAT_EQ(PictureScale(), 1);
    EXPECT_EQ(View->AvatarImage()->GetSprite(), Figure(5));
}

TEST_F(AvatarEditor, StartRaisesReadyAndShowingMakesTheBackButtonUsable) {
    const auto ready = Host->Collect<AvatarEditorReadyEventArgument>();
    const auto backState = Host->Collect<LauncherBackButtonSetStateEventArgument>();
    Open();
    ASSERT_FALSE(backState->empty());
    EXPECT_TRUE(backState->back().Interactable);
    View->StartButton()->OnClick();
    EXPECT_EQ(ready->size(), 1u);
}

TEST_F(AvatarEditor, TheTitleCanBeReadWhetherTheThemeHasColoursOfItsOwnOrNot) {
    // A theme with colours has dark text for its light sheets; the backdrop behind the chooser stays dark.
    for (const bool withColours : {false, true}) {
        if (withColours) {
            Screen->Dispose();
            RunFrames(2);
            Themes->SetFranchiseData(ColouredCoBuildingTheme());
        }
        Open();
        const Bitmap picture = Display::Capture();
        SavePicture(picture, withColours ? "avatar-editor-title-coloured" : "avatar-editor-title-default");
        const Text* title = nullptr;
        for (const Text* text : View->GetSceneObject()->GetComponentsInChildren<Text>(false))
            if (text->ObjectName() == "Title") title = text;
        ASSERT_TRUE(title) << "the title of the layout that shows";
        EXPECT_GT(StrongestContrastIn(picture, title, MostCommonColorIn(picture, title)), 4.5f)
            << (withColours ? "a theme with colours" : "the default colours");
    }
}

TEST_F(AvatarEditor, LooksFinishedOnAPhoneInPortraitAndOnATablet) {
    for (const bool tablet : {false, true}) {
        OpenOn(tablet);
        Available("0,2,3,4,6,7,8,9,10,11,12,13,14,15");
        RunFor(2.5s);
        EXPECT_EQ(View->IsPortrait(), !tablet);
        EXPECT_TRUE(View->NameBubble()->GetSceneObject()->ActiveSelf());
        EXPECT_EQ(View->NameBubble()->GetOptions().text, Theme()->GetAvatarsData()->GetIcon(5).Name);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, tablet ? "avatar-editor-tablet" : "avatar-editor-phone-portrait");
        // A phone's selector holds three rows and a part of the fourth, which fades into the panel at its edge
        // rather than being cut by it, so that it can be seen to scroll. The panel's rounded corners lie outside.
        const Rect panel = ScreenRectOf(View->GetTransform()->FindDescendant("AvatarSelector"));
        const Rect scroll = ScreenRectOf(View->GetTransform()->FindDescendant("AvatarScroll"));
        const Color32 background = PixelAt(picture, {panel.Center().x, panel.YMin() + 3});
        int cut = 0;
        for (float x = scroll.XMin(); x < scroll.XMax(); ++x)
            cut += AreClose(PixelAt(picture, {x, scroll.YMin() - 2}), background, 12) &&
                   !AreClose(PixelAt(picture, {x, scroll.YMin() + 1}), background, 12);
        EXPECT_EQ(cut, 0) << "tablet " << tablet;
        // Beside the avatar, the panel is as high as its rows: one of the screen's height left a third of it empty.
        if (tablet) {
            const Rect rows = ScreenRectOf(View->GetTransform()->FindDescendant("AvatarContent"));
            EXPECT_LE(panel.height, rows.height * 1.1f);
            EXPECT_GE(panel.YMin(), 0);
            EXPECT_LE(panel.YMax(), static_cast<float>(Engine::Screen::Height()));
        }
    }
}

// A joining phone's chooser opened while the sheet that said it was in still took the bottom of the screen, and kept
// the rows that fitted then once the screen was its own: twelve of the sixteen, the fourth row behind a scroll.
TEST_F(AvatarEditor, APhonesSelectorFollowsTheScreenThatGrowsAsItOpens) {
    const Handle<RectTransform> screen = Host->Root;
    auto* content = Ui::Node("Content").Build(screen)->GetComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, screen->Size().y * 0.7f});
    Host->Root = content;
    OpenOn(false);
    const auto selectorHeight = [&] {
        return ScreenRectOf(View->GetTransform()->FindDescendant("AvatarSelector")).height;
    };
    const float whileShort = selectorHeight();
    content->SetSizeDelta({0, screen->Size().y});
    RunFrames(3);
    const float grown = selectorHeight();
    SavePicture(Display::Capture(), "avatar-editor-phone-grown");

    OpenOn(false);
    RunFor(1s);
    EXPECT_GT(grown, whileShort);
    EXPECT_NEAR(grown, selectorHeight(), 1) << "as high as the selector of a chooser that opens on the whole screen";
    Host->Root = screen;
}

// The stars that twinkle round the chosen figure keep to the room between the title and the selector: they flew
// over both. Behind the figure the screen shows through the sunburst's middle: a pale disc stood there, grey over the
// theme's colours.
TEST_F(AvatarEditor, TheFiguresStarsKeepOffTheTitleAndTheSelectorAndNoDiscStandsBehindIt) {
    for (const bool tablet : {false, true}) {
        const std::string device = tablet ? "tablet" : "phone";
        OpenOn(tablet);
        RunFor(2.5s);
        const auto rect = [&](std::string_view name) {
            return ScreenRectOf(View->GetTransform()->FindDescendant(name));
        };
        const Rect title = rect("TitlePanel");
        const Rect selector = rect("AvatarSelector");
        int seen = 0;
        for (int look = 0; look < 40; ++look) {
            RunFrames(5);
            for (const Image* star : View->Flourish()->GetComponentsInChildren<Image>()) {
                if (star->ObjectName() != "Star" || star->GetColor().a < 0.05f) continue;
                ++seen;
                const Rect at = ScreenRectOf(star);
                EXPECT_FALSE(at.Overlaps(title)) << device << ": a star over the title";
                EXPECT_FALSE(at.Overlaps(selector)) << device << ": a star over the selector";
            }
        }
        EXPECT_GT(seen, 0) << device;

        // Without its stars, within the sunburst's middle and beside the figure, the backdrop shows as it is.
        for (Image* star : View->Flourish()->GetComponentsInChildren<Image>())
            if (star->ObjectName() == "Star") star->GetSceneObject()->SetActive(false);
        RunFrames(2);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, "avatar-editor-behind-the-figure-" + device);
        const Rect flourish = ScreenRectOf(View->Flourish());
        // The sunburst's rays begin at a little over half its radius.
        const float reach = flourish.width / 2 * 0.5f;
        int backdrop = 0;
        for (int step = 0; step < 16; ++step) {
            const float angle = static_cast<float>(step) * std::numbers::pi_v<float> / 8;
            const Vector2 point = flourish.Center() + Vector2{std::cos(angle), std::sin(angle)} * reach;
            backdrop += AreClose(PixelAt(picture, point), PixelAt(picture, {4, point.y}), 8);
        }
        EXPECT_GE(backdrop, 3) << device << ": of the points round the figure, so many show the backdrop";
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
