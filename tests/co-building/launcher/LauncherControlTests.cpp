#include "co-building/avatars/AvatarLayoutPresentation.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/experience/VarnelExperience.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/launcher/build-selector/BuildSelectorControl.h"
#include "co-building/launcher/host-or-join/IHostOrJoinControl.h"
#include "co-building/launcher/party-code/IPartyCodeInputControl.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/ILocalServerController.h"
#include "co-building/manager/VarnelExperienceFactory.h"
#include "co-building/manager/VarnelManager.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/protocol/ResponseMessage.h"
#include "co-building/protocol/Session.h"
#include "co-building/simulated-server/LocalServer.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SubModelInfo.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/input/ScreenSearch.h"
#include "engine/storage/Resources.h"
#include "services/audio/AudioLibrary.h"
#include "services/events/PlatformDebugRequests.h"
#include "support/co-building/ExperienceKeeper.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/samples/SampleService.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// The whole co-building experience over the simulated server, for the launcher's answers to what the connection
/// says. The funfair has three sub-models, so that its host chooses one.
struct Launcher : testing::Test {
    Launcher() {
        VarnelExperienceLoadArgs args;
        args.SkuId = Sku::FUNFAIR;
        args.TavoUserGuid = "offline";
        args.SessionIdPrefix = "Builder_VNTest";
        const auto settings = std::make_shared<QudaAppSettings>();
        settings->SetDefaultRenderPipelineAsset = false;
        Manager = Make<VarnelManager>(args, settings, Server);
        Manager->ExperienceExitEndEvent += [this](const ExitExperienceArguments&) {
            ++Exits;
            return Task<>();
        };
        Manager->StartExperienceAsync().Forget();
        EXPECT_TRUE(RunUntil([&] { return Experience && Experience->Launcher() && Has("HostCardButton"); }));
        RunFor(0.6s);
    }
    ~Launcher() override { Manager->DestroyImmediate(); }

    static bool Has(std::string_view name) { return FindTappable(name) != nullptr; }
    void TapWhenThere(std::string_view name) {
        ASSERT_TRUE(RunUntil([&] { return Has(name); })) << name;
        RunFor(0.6s);
        Tap(FindTappable(name));
        RunFrames(2);
    }
    std::string PopupDescription() const {
        return DebugRequestResult<std::string>::In(
            Experience->HandleDebugRequest(DebugRequestActivePopupDescription()));
    }
    bool HasPopup() const {
        return DebugRequestResult<bool>::In(Experience->HandleDebugRequest(DebugRequestHasActivePopup()));
    }
    /// Hosts, or continues the session that an earlier host left stored.
    void Host() {
        ASSERT_TRUE(RunUntil([&] { return OnHostOrJoin(); }));
        TapWhenThere(Has("HostCardButton") ? "HostCardButton" : "ContinueCardButton");
        ASSERT_TRUE(RunUntil([&] { return InSession(); }));
    }
    static bool OnHostOrJoin() { return Has("HostCardButton") || Has("ContinueCardButton"); }
    static bool InSession() { return Has("ReadyButton") || Has("StartButton"); }

    const VarnelExperienceFactory::Registration Keeper = KeepExperienceIn(Experience);
    SampleService Content;
    LogCapture Log;
    const Ref<ILocalServerController> Server = LocalServerFactory::Create();
    Ref<VarnelManager> Manager;
    Handle<VarnelExperience> Experience;
    int Exits = 0;
};

TEST_F(Launcher, TheHostChoosesTheSubModelOnTheCarouselAndTheServerIsToldTheFocusedOne) {
    Host();
    TapWhenThere("ReadyButton");
    ASSERT_TRUE(
        RunUntil([&] { return Has("SubModelCard_" + Experience->SkuDataLoader()->GetAllSubModels()->at(1)->VxId); }));
    RunFor(1s);
    const std::string booth = Experience->SkuDataLoader()->GetAllSubModels()->at(1)->VxId;
    TapWhenThere("SubModelCard_" + booth);
    RunFor(0.5s);
    TapWhenThere("ConfirmButton");
    EXPECT_TRUE(RunUntil(
        [&] { return Log.Has(R"({"action":"changesubmodel",)") && Log.Has(R"("SubModelId":")" + booth + "\"}}"); }));
    EXPECT_TRUE(RunUntil([&] { return Experience->Connection()->Session()->SubModelId == booth; }));
    EXPECT_TRUE(RunUntil([&] { return !Has("ConfirmButton"); })) << "the launcher moves on once the server agrees";
}

TEST_F(Launcher, TheLobbysRingShowsTheProductsBoxPictureInPlaceOfItsSpinner) {
    Host();
    TapWhenThere("ReadyButton");
    TapWhenThere("ConfirmButton");
    TapWhenThere("AvatarEditorReadyButton");
    ASSERT_TRUE(RunUntil([&] { return Has("StartButton"); }));
    RunFor(1s);
    EXPECT_TRUE(ScreenSearch::FindActive("BoxImageLoadingSpinner").empty()) << "the picture replaces the spinner";
    const std::vector<SceneObject*> pictures = ScreenSearch::FindActive("BoxImage");
    ASSERT_EQ(pictures.size(), 1u);
    const auto* ring = pictures.front()->GetComponentInParent<AvatarLayoutPresentation>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsBoxImageShown());
}

TEST_F(Launcher, APartyThatGrowsPastTheRecommendedSizeIsToldSoOnce) {
    Host();
    RunFor(1s);
    ASSERT_FALSE(HasPopup()) << "two builders are fewer than the three recommended";
    const auto server = DebugRequestResult<Handle<ILocalServerController>>::In(
        Manager->HandleDebugRequest(LocalServerDebugRequestInstance()));
    ASSERT_NE(server, nullptr);
    const auto builders = [&] { return Experience->Connection()->Session()->Builders().size(); };
    for (const std::size_t party : {3u, 4u}) {
        server->TestAddUser();
        ASSERT_TRUE(RunUntil([&] { return builders() == party; }));
        RunFor(0.2s);
        EXPECT_EQ(HasPopup(), party == 4) << party << " builders";
    }
    EXPECT_EQ(PopupDescription(), "Popups/RecommendedBuildersPopup/Description");
    Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
    server->TestAddUser();
    ASSERT_TRUE(RunUntil([&] { return builders() == 5; }));
    RunFor(0.5s);
    EXPECT_FALSE(HasPopup()) << "once is enough";
}

TEST_F(Launcher, ACardTappedWhileTheScreenSlidesInLeavesTheHiddenCardsAlone) {
    TapWhenThere("JoinCardButton");
    ASSERT_TRUE(RunUntil([&] { return Has("Key1"); }));
    RunFor(0.6s);
    PressKey(KeyCode::Escape);
    // The host card can be tapped before the screen has come to rest, and the cards then make way for the spinner.
    ASSERT_TRUE(RunUntil([&] { return Has("HostCardButton"); }));
    Tap(FindTappable("HostCardButton"));
    RunFor(1s);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return InSession(); }));
}

TEST_F(Launcher, TurningTheDeviceWhileTheChoiceLoadsKeepsTheCardsBehindTheSpinner) {
    // The cards stand one above the other in portrait and side by side in landscape; a second tap on either would
    // connect again under the first.
    Tap(FindTappable("HostCardButton"));
    Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    RunFrames(1);
    EXPECT_FALSE(Has("HostCardButton"));
    EXPECT_FALSE(Has("JoinCardButton"));
    ASSERT_TRUE(RunUntil([&] { return InSession(); }));
}

TEST_F(Launcher, AClientTooOldForTheServerIsAskedToUpdate) {
    Host();
    Experience->Connection()->OnErrorEvent("wrong-client-version");
    ASSERT_TRUE(RunUntil([&] { return HasPopup(); }));
    EXPECT_EQ(PopupDescription(), "Popups/NeedUpgradePopup/Description");
    Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
    EXPECT_TRUE(RunUntil([&] { return !HasPopup() && OnHostOrJoin() && !InSession(); }))
        << "back to hosting or joining";
}

TEST_F(Launcher, AFullPartyALostLinkAndAnUnreadableAnswerLeadBackToHostingOrJoiningWithTheirPopups) {
    struct Case {
        const char* Name;
        std::function<void(ConnectionManager&)> Inject;
        const char* Description;
    };
    const Case cases[] = {
        {"full", [](ConnectionManager& connection) { connection.OnSimpleMessage("maxbuildersreached"); },
         "Popups/MaxBuildersPopup/Description"},
        {"lost", [](ConnectionManager& connection) { connection.OnErrorEvent("connection-error"); },
         "Popups/ConnectionErrorPopup/Description"},
        // The server answered, in a form that could not be taken: no word of the internet.
        {"unreadable", [](ConnectionManager& connection) { connection.OnErrorEvent("message-parsing-error"); },
         "Popups/UnreadableAnswerPopup/Description"},
    };
    for (const Case& test : cases) {
        Host();
        test.Inject(*Experience->Connection());
        ASSERT_TRUE(RunUntil([&] { return HasPopup(); })) << test.Name;
        EXPECT_EQ(PopupDescription(), test.Description) << test.Name;
        Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
        EXPECT_TRUE(RunUntil([&] { return !HasPopup() && OnHostOrJoin() && !InSession(); })) << test.Name;
        RunFor(0.6s);
    }
    EXPECT_EQ(Exits, 0);
}

// The server refuses to host the party, or to let the builder in by its code: it was heard, and said no, which the
// launcher says once, and not that the link was lost.
TEST_F(Launcher, ARefusedHostingOrJoinByCodeSaysThatTheServerSaidNo) {
    const std::pair<const char*, std::function<void()>> starts[] = {
        {"code",
         [&] {
             PartyCodeInputSubmitEventArgument submit;
             submit.PinCode = "274163";
             Experience->Launcher()->Notify(submit);
         }},
        // Last: the simulated server hosts the party all the same, which comes in late once the link is gone.
        {"host", [&] { TapWhenThere("HostCardButton"); }},
    };
    for (const auto& [name, start] : starts) {
        ASSERT_TRUE(RunUntil([&] { return OnHostOrJoin() && !HasPopup(); })) << name;
        Server->SetLatency(3000);
        start();
        Experience->Connection()->OnErrorEvent(std::string(ResponseMessage::BadRequest));
        Experience->Connection()->OnJoinRefused(404);
        ASSERT_TRUE(RunUntil([&] { return HasPopup(); })) << name;
        EXPECT_EQ(PopupDescription(), "Popups/RefusedPartyPopup/Description") << name;
        EXPECT_FALSE(Experience->Connection()->IsConnected()) << name;
        Server->SetLatency(0);
        Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
        EXPECT_TRUE(RunUntil([&] { return !HasPopup() && OnHostOrJoin() && !InSession(); })) << name;
        RunFrames(30);
        EXPECT_FALSE(HasPopup()) << name << ": told again, as a lost link";
    }

    EXPECT_EQ(Exits, 0);
}

// A rejoin of the stored party may end before the server answers it: the link goes, or the party is full. A refusal
// that comes later, of a new party say, is not the stored party's, which stays for the next try.
TEST_F(Launcher, ARejoinCutShortLeavesTheStoredPartyToALaterRefusal) {
    const std::pair<const char*, std::function<void(ConnectionManager&)>> ends[] = {
        {"lost", [](ConnectionManager& connection) { connection.OnErrorEvent("connection-error"); }},
        {"full", [](ConnectionManager& connection) { connection.OnSimpleMessage("maxbuildersreached"); }},
    };
    for (const auto& [name, end] : ends) {
        Manager->SettingsController()->AddSession(Sku::FUNFAIR, "party-kept");
        Server->SetLatency(3000);
        ContinueRequestedEventArgument resume;
        Experience->Launcher()->Notify(resume);
        end(*Experience->Connection());
        ASSERT_TRUE(RunUntil([&] { return HasPopup(); })) << name;
        Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
        ASSERT_TRUE(RunUntil([&] { return !HasPopup() && OnHostOrJoin(); })) << name;
        Server->SetLatency(0);
        RunFor(3.5s);

        Experience->Connection()->OnErrorEvent(std::string(ResponseMessage::BadRequest));
        RunFrames(2);
        EXPECT_EQ(Manager->SettingsController()->GetSessionId(Sku::FUNFAIR), "party-kept") << name;
    }
}

// A refused action of a builder who is in the party, with no lost link that it answers, is no word that the party is
// over: the builder stays in it, and the party stays stored.
TEST_F(Launcher, ARefusalInThePartyLeavesTheBuilderInIt) {
    Host();
    const std::string party = Experience->Connection()->Session()->Id;
    Manager->SettingsController()->AddSession(Sku::FUNFAIR, party);
    Experience->Connection()->OnErrorEvent(std::string(ResponseMessage::BadRequest));
    RunFor(1s);
    EXPECT_FALSE(HasPopup()) << PopupDescription();
    EXPECT_TRUE(InSession());
    EXPECT_EQ(Manager->SettingsController()->GetSessionId(Sku::FUNFAIR), party);
}

// The link to the party is lost, and the launcher tries to get back in while its word stands. The child answers the
// word while a try is under way, which then brings the device back into the party that the child has left: it leaves
// the party again, and the child stays at hosting or joining, with no word of a link that it no longer has.
TEST_F(Launcher, ATryThatGetsBackAfterTheChildLeftTheLostPartyLeavesItAgain) {
    Host();
    Await(Experience->Connection()->LetLinkGoAsync());
    Experience->Connection()->OnErrorEvent(std::string(ResponseMessage::ConnectionError));
    ASSERT_TRUE(RunUntil([&] { return HasPopup(); }));
    EXPECT_EQ(PopupDescription(), "Popups/ConnectionErrorPopup/Description");
    ASSERT_TRUE(RunUntil([&] { return Experience->Connection()->IsReconnecting(); }, 10s)) << "no try";
    const int leaves = Log.CountOf(R"({"action":"leavesession")");
    Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
    EXPECT_TRUE(RunUntil([&] { return Log.CountOf(R"({"action":"leavesession")") > leaves; }, 10s));
    RunFor(2s);
    EXPECT_TRUE(OnHostOrJoin());
    EXPECT_FALSE(InSession());
    EXPECT_FALSE(HasPopup()) << PopupDescription();
    EXPECT_FALSE(Experience->Connection()->IsConnected());
}

TEST_F(Launcher, LeavingThePartyAfterTheQuestionTellsTheServer) {
    Host();
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(RunUntil([&] { return HasPopup(); }));
    EXPECT_EQ(PopupDescription(), "Popups/QuitSembraPopup/Description");
    EXPECT_FALSE(Log.Has(R"({"action":"leavesession")"));
    Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
    EXPECT_TRUE(RunUntil([&] { return Log.Has(R"({"action":"leavesession")"); }));
    EXPECT_TRUE(RunUntil([&] { return !HasPopup() && OnHostOrJoin() && !InSession(); }));
}

/// The launcher on a tablet held sideways, described before the experience starts.
struct OnATablet {
    OnATablet() {
        Engine::Device::Describe(Engine::Device::SimulatedTablet());
        Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    }
};
struct TabletLauncher : OnATablet, Launcher {};

// The keypad's card and the avatar chooser's panel are as high as what they hold, in the middle of the screen's
// height, and clear of the back button and the simulated server's wrench.
TEST_F(TabletLauncher, ItsCardsAreAsHighAsWhatTheyHoldAndClearOfItsButtons) {
    const auto rect = [](std::string_view name) {
        const SceneObject* object = SceneObject::Find(std::string(name));
        return object ? ScreenRectOf(object->GetTransform()) : Rect();
    };
    const auto screenHeight = static_cast<float>(Engine::Screen::Height());
    TapWhenThere("JoinCardButton");
    ASSERT_TRUE(RunUntil([&] { return Has("Key0"); }));
    RunFor(1s);
    SavePicture(Display::Capture(), "launcher-party-code-tablet");
    const Rect card = rect("SheetBackground");
    const Rect keys = rect("KeypadHolder");
    const Rect back = rect("BackButtonTablet");
    EXPECT_LE(card.height, (keys.YMax() - keys.YMin()) * 1.5f) << "the card holds the boxes and the keys";
    EXPECT_GE(keys.YMin() - card.YMin(), 0);
    EXPECT_NEAR(card.Center().y, screenHeight / 2, screenHeight * 0.05f);
    EXPECT_FALSE(card.Overlaps(back));

    Tap(FindTappable("BackButtonTablet"));
    Host();
    TapWhenThere("ReadyButton");
    TapWhenThere("ConfirmButton");
    ASSERT_TRUE(RunUntil([&] { return Has("AvatarEditorReadyButton"); }));
    RunFor(1s);
    SavePicture(Display::Capture(), "launcher-avatar-chooser-tablet");
    const Rect selector = rect("AvatarSelector");
    const Rect wrench = rect("DevButtonTablet");
    ASSERT_GT(wrench.width, 0) << "the simulated server's wrench shows";
    EXPECT_FALSE(selector.Overlaps(wrench));
    EXPECT_LE(selector.height, rect("AvatarContent").height * 1.1f);
}

// Before and after the avatars, the host's card holds the party code and its button in its middle: at the card's top
// they left more than half of it empty.
TEST_F(TabletLauncher, ThePartyCodesCardsHoldTheirPartsInTheirMiddle) {
    const auto rect = [](std::string_view name) {
        const SceneObject* object = SceneObject::Find(std::string(name));
        return object ? ScreenRectOf(object->GetTransform()) : Rect();
    };
    const auto expectInTheMiddle = [&](std::string_view first, std::string_view last, const char* screen) {
        const Rect card = rect("SheetBackground");
        const float above = card.YMax() - rect(first).YMax();
        const float below = rect(last).YMin() - card.YMin();
        EXPECT_GT(above, 0) << screen;
        EXPECT_GT(below, 0) << screen;
        EXPECT_NEAR(above, below, card.height * 0.1f) << screen << ": " << above << " above, " << below << " below";
    };
    Host();
    ASSERT_TRUE(RunUntil([&] { return Has("ReadyButton"); }));
    RunFor(1s);
    SavePicture(Display::Capture(), "launcher-pre-lobby-tablet");
    expectInTheMiddle("PinViewerPanel", "ReadyButton", "pre-lobby");

    TapWhenThere("ReadyButton");
    TapWhenThere("ConfirmButton");
    TapWhenThere("AvatarEditorReadyButton");
    ASSERT_TRUE(RunUntil([&] { return Has("StartButton"); }));
    RunFor(1s);
    SavePicture(Display::Capture(), "launcher-lobby-tablet");
    expectInTheMiddle("RecommendedBuildersTag", "StartButton", "lobby");
}

TEST(LauncherSounds, EverySoundOfTheJoiningScreensIsInTheLibrary) {
    const Ref<AudioLibrary> library = Resources::Load<AudioLibrary>(AudioLibrary::VARNEL);
    ASSERT_TRUE(library);
    for (const char* id : {"vn_standard_button", "vn_back_button", "vn_reset_session", "vn_wrong_pin_code",
                           "vn_celebration", "vn_builder_joining", "vn_builder_leaving"})
        EXPECT_TRUE(library->HasAudio(id)) << id;
}

} // namespace
} // namespace QudaPlatform::CoBuilding
