#include "co-building/launcher/ILauncherControl.h"
#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/party-code/IPartyCodeInputControl.h"
#include "co-building/launcher/party-code/NumericMorvikKeyboard.h"
#include "co-building/launcher/party-code/PartyCodeInputPresentation.h"
#include "co-building/launcher/party-code/PasscodeField.h"
#include "co-building/launcher/party-code/ToyFigureSprites.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "services/audio/IAudioManager.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// How high the bands of a panel are above and below what is drawn on it, clear of its rounded corners, through which
/// the backdrop shows.
std::pair<float, float> BandsAboveAndBelowTheInk(const Bitmap& picture, const Transform* panel) {
    constexpr int CORNER = 32;
    const Rect area = ScreenRectOf(panel);
    const Color paper = MostCommonColorIn(picture, panel);
    std::optional<int> top, bottom;
    for (int y = Math::FloorToInt(area.YMax()) - 1; y > Math::FloorToInt(area.y); --y) {
        for (int x = Math::FloorToInt(area.x) + CORNER; x < Math::FloorToInt(area.XMax()) - CORNER; ++x) {
            if (Color::ContrastRatio(Color(PixelAt(picture, Vector2(float(x), float(y)))), paper) < 3) continue;
            if (!top) top = y;
            bottom = y;
            break;
        }
    }
    // Nothing drawn: as lopsided as can be.
    if (!top) return {area.height, 0};
    return {area.YMax() - static_cast<float>(*top), static_cast<float>(*bottom) - area.y};
}

/// The party-code screen with its sheet shown at the bottom, as the launcher places it, over a real connection manager.
/// The test does what the launcher does with a typed code; the scripted server refuses 111111 and lets every other code
/// in. While `HoldsRefusal` is set, the refusal waits for `Refuse`, so that a test sees the code being checked.
struct PartyCodeInput : GraphicsTest {
    PartyCodeInput() {
        UseCoBuildingScreens(*Host, Sounds);
        Device->Connection->SetConnectionMonitor(false);
        Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action,
                                 const JsonValue& data) {
            if (action != "joinwithpincode") return;
            if (data["Pincode"].AsString() == "111111") {
                if (!HoldsRefusal) Refuse(peer);
                return;
            }
            const std::string me = ServerFrames::Builder("b-2", Device->InstallId, 1);
            const std::string host = ServerFrames::Builder("b-1", "install-host", 0);
            Server.Send(peer, ServerFrames::SessionJoined(ServerFrames::Session("party-1", "Lobby", {host, me}), me));
        };
        Host->Heard += [this](EventArgument& event) {
            if (const auto* state = event.As<LauncherBackButtonSetStateEventArgument>())
                BackButton.push_back(state->Interactable);
            if (const auto* submit = event.As<PartyCodeInputSubmitEventArgument>()) {
                Submitted.push_back(submit->PinCode);
                Device->Manager->SetQueueBuildMessages(true);
                Device->Manager->JoinSessionWithPin(submit->PinCode);
                Screen->ToggleLoading(true);
            }
        };
    }

    void Open() {
        PartyCodeInputControlCreateOptions options;
        options.FranchiseManager = Themes;
        options.ConnectionManager = Device->Manager;
        Screen = Host->Create<IPartyCodeInputControl>(options);
        // As the launcher places it: the phone's sheet along the bottom, the tablet's over the left half.
        PlaceSheetAsTheLauncherDoes(*Screen->GetSheetContent());
        Screen->InitShowSequence(true);
        Screen->Show({});
        RunFor(0.6s);
        View = Host->Root->GetComponentInChildren<PartyCodeInputPresentation>(true);
    }

    void Refuse(const ScriptedCoBuildingServer::Peer& peer) const {
        Server.Send(peer, ServerFrames::Message("wrongorexpiredpincode", R"({"Message":"Pin mismatch"})"));
    }

    void Type(const std::string& code) {
        for (const char digit : code) {
            Tap(FindTappable(std::string("Key") + digit));
            RunFrames(2);
        }
    }

    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-guest");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<SoundRecorder> Sounds = Make<SoundRecorder>();
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    Ref<IPartyCodeInputControl> Screen;
    Handle<PartyCodeInputPresentation> View;
    std::vector<std::string> Submitted;
    std::vector<bool> BackButton;
    bool HoldsRefusal = false;
};

TEST_F(PartyCodeInput, SixTapsSendTheCodeARefusalTurnsTheBoxesRedAndASecondCodeGetsIn) {
    HoldsRefusal = true;
    Open();
    Type("11111");
    EXPECT_EQ(View->FigureSprite(), ToyFigureSprites::Pose(5).Get());
    EXPECT_TRUE(Submitted.empty());
    Type("1");
    ASSERT_EQ(Submitted, std::vector<std::string>{"111111"});
    EXPECT_TRUE(View->IsConnecting());
    EXPECT_TRUE(Screen->IsLoading());
    EXPECT_EQ(BackButton.back(), false);

    // While the code is checked, the keys do nothing.
    View->GetKeyboard()->OnKeyPressed(7);
    View->GetKeyboard()->OnDeletePressed();
    EXPECT_EQ(View->GetPasscodeField()->GetCurrentData(), "111111");

    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("joinwithpincode") == 1; }));
    Refuse(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return View->HasFailedAttempt(); }));
    RunFrames(2);
    SavePicture(Display::Capture(), "party-code-input-refused-phone");
    EXPECT_EQ(BackButton.back(), true);
    EXPECT_FALSE(Screen->IsLoading());
    EXPECT_EQ(View->FigureSprite(), ToyFigureSprites::FailedAttempt().Get());
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"vn_wrong_pin_code"});
    for (const auto& box : View->GetPasscodeField()->Digits())
        EXPECT_EQ(box->OutlineColor(), Colors::Border::Negative::Default);

    // The next key starts a new code of its own.
    Type("2");
    EXPECT_EQ(View->GetPasscodeField()->GetCurrentData(), "2");
    EXPECT_FALSE(View->HasFailedAttempt());
    Type("46810");
    ASSERT_EQ(Submitted.size(), 2u);
    EXPECT_EQ(Submitted.back(), "246810");
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->IsInSession(); }));
    EXPECT_EQ(Server.CountOf("joinwithpincode"), 2);
}

TEST_F(PartyCodeInput, DeleteAfterARefusalLeavesAnEmptyCodeAndHidingGivesTheBackButtonBack) {
    Open();
    Type("111111");
    ASSERT_TRUE(Server.WaitFor([&] { return View->HasFailedAttempt(); }));
    Tap(FindTappable("Delete"));
    RunFrames(2);
    EXPECT_EQ(View->GetPasscodeField()->GetCurrentData(), "");
    EXPECT_TRUE(View->GetPasscodeField()->Digits()[0]->IsOutlined());

    Type("9");
    Screen->ToggleLoading(true);
    BackButton.clear();
    Screen->Hide({});
    EXPECT_EQ(BackButton, std::vector<bool>{true});
    EXPECT_FALSE(Screen->IsLoading());
}

/// Pixels of about that colour in a square around a point of the picture.
int PixelsNear(const Bitmap& picture, Vector2 centre, Color color, int halfSide = 16) {
    int count = 0;
    for (int y = static_cast<int>(centre.y) - halfSide; y <= static_cast<int>(centre.y) + halfSide; ++y)
        for (int x = static_cast<int>(centre.x) - halfSide; x <= static_cast<int>(centre.x) + halfSide; ++x)
            if (AreClose(PixelAt(picture, Vector2(x, y)), Color32(color), 40)) ++count;
    return count;
}

TEST_F(PartyCodeInput, TheDeleteKeyStandsOutOnTheSheetOfEveryTheme) {
    // A theme without colours of its own wears the default's dark sheet; one with colours has its light layer.
    const auto themed =
        Make<VarnelFranchiseData>(FranchiseDataModel{}, nullptr, VarnelFranchiseData::SeasonalThemeColors());
    auto* plain = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    ASSERT_TRUE(plain && !plain->ThemeColorsData());
    for (VarnelFranchiseData* theme : {plain, themed.Get()}) {
        Themes->SetFranchiseData(theme);
        const Color sheet = theme->IdentityColors().Layer->LightColor();
        SceneObject* backdrop = Kit::Backdrop("Backdrop", sheet, sheet).Build(Host->Root);
        Open();
        const Bitmap picture = Display::Capture();
        const Vector2 key = ScreenCenterOf(View->GetKeyboard()->DeleteButton());
        const bool darkSheet = sheet.Grayscale() < 0.5f;
        EXPECT_GT(PixelsNear(picture, key, darkSheet ? Colors::OffWhite : Colors::Black), 60)
            << "the glyph on a " << (darkSheet ? "dark" : "light") << " sheet";
        Screen->Dispose();
        backdrop->Destroy();
        RunFrames(2);
    }
}

// The typed digits stand out of their boxes on a theme's light sheet as on the default's dark one: white on the
// darkened light sheet, they could hardly be read.
TEST_F(PartyCodeInput, TheTypedDigitsCanBeReadOnTheSheetOfEveryTheme) {
    auto* plain = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    const Ref<VarnelFranchiseData> coloured = ColouredCoBuildingTheme();
    ASSERT_TRUE(plain);
    for (VarnelFranchiseData* theme : {plain, coloured.Get()}) {
        Themes->SetFranchiseData(theme);
        const Color sheet = theme->IdentityColors().Layer->LightColor();
        SceneObject* backdrop = Kit::Backdrop("Backdrop", sheet, sheet).Build(Host->Root);
        for (const bool tablet : {false, true}) {
            Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
            Screen::SetOrientation(tablet ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
            Open();
            Type("480");
            RunFor(0.5s);
            const Bitmap picture = Display::Capture();
            SavePicture(picture, std::string("party-code-digits-") + (theme == plain ? "dark-" : "light-") +
                                     (tablet ? "tablet" : "phone"));
            const auto& boxes = View->GetPasscodeField()->Digits();
            for (std::size_t box = 0; box < 3; ++box) {
                const Transform* digit = boxes[box]->GetTransform()->FindDescendant("Digit");
                EXPECT_GT(StrongestContrastIn(picture, digit, MostCommonColorIn(picture, digit)), 4.5f)
                    << "box " << box << " on the " << (theme == plain ? "dark" : "light") << " sheet, "
                    << (tablet ? "tablet" : "phone");
            }
            Screen->Dispose();
            RunFrames(2);
        }
        backdrop->Destroy();
        RunFrames(2);
    }
}

TEST_F(PartyCodeInput, ItsTextsCanBeReadAboveTheSheetWhetherTheThemeHasColoursOfItsOwnOrNot) {
    // A theme with colours has dark text for its light sheets; the backdrop around the sheet stays dark.
    Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
    for (const bool withColours : {false, true}) {
        if (withColours) Themes->SetFranchiseData(ColouredCoBuildingTheme());
        for (const bool tablet : {false, true}) {
            Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
            Screen::SetOrientation(tablet ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
            Open();
            const Bitmap picture = Display::Capture();
            for (const char* name : {"Header", "Feedback"}) {
                const Text* text = View->GetTransform()->FindDescendant(name)->GetSceneObject()->GetComponent<Text>();
                EXPECT_GT(StrongestContrastIn(picture, text, MostCommonColorIn(picture, text)), 4.5f)
                    << name << (withColours ? ", a theme with colours" : ", the default colours")
                    << (tablet ? ", tablet" : ", phone");
            }
            Screen->Dispose();
            RunFrames(2);
        }
    }
}

TEST_F(PartyCodeInput, LooksFinishedOnAPhoneInPortraitAndOnATablet) {
    Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
    for (const bool tablet : {false, true}) {
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        Screen::SetOrientation(tablet ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
        Open();
        Type("425");
        RunFor(1s);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, tablet ? "party-code-input-tablet" : "party-code-input-phone");
        EXPECT_FALSE(
            View->GetTransform()->FindDescendant("Header")->GetSceneObject()->GetComponent<Text>()->GetText().empty());
        EXPECT_TRUE(View->IsFigureShown());
        EXPECT_EQ(View->FigureSprite(), ToyFigureSprites::Pose(3).Get());
        EXPECT_GT(CountPixels(picture, Colors::White, 10), 2000) << "the keys";
        // The heading and the hint stand in the middle of their panel's height: the hint once touched its bottom edge
        // while the heading kept a wide band above it. (On a tablet this stage lets the keys cover the panel.)
        if (!tablet) {
            const Transform* panel = View->GetTransform()->FindDescendant("Texts");
            const auto [above, below] = BandsAboveAndBelowTheInk(picture, panel);
            EXPECT_NEAR(above, below, ScreenRectOf(panel).height * 0.06f) << above << " above the texts, " << below;
        }
        Screen->Dispose();
        RunFrames(2);
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
