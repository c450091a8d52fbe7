/*
 * Tests the co-building debug panel against a simulated server that is reached over a real
 * loopback socket. One fixture places the panel alone over a hosted session, the other runs the
 * whole building phase with the session manager, its hub and the hand-over screen. A press on a
 * panel button goes to the server or the connection, and its effect returns over the socket, so
 * tests wait for a condition with RunUntil where the time is not fixed. Both fixtures open the
 * link and host the session before any screen exists, and take them down in the opposite order.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/handover/HandoverPresentation.h"
#include "co-building/launcher/party-panel/PartyPanelPresentation.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/session/ISessionManagerControl.h"
#include "co-building/vocabulary/IVarnelDebugPanelControl.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/SkuAssetAccessor.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Resources.h"
#include "engine/ui/widgets/InputField.h"
#include "framework/agents/DebugRequest.h"
#include "rendering/TavoRenderPipeline.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/LocalServerBridge.h"
#include "support/co-building/TestEndpoints.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/samples/SampleService.h"
#include "support/timeline/SampleTimeline.h"
#include "tools/debug-panels/ModularDebugPanelPresentation.h"
#include "visualizer/figure/TokkelinResourceProvider.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A link to the server behind the bridge that keeps no watch of its own, so that only a test's button loses it.
Ref<WebSocketConnection> ConnectionThrough(const LocalServerBridge& bridge, Handle<IIdentityHandler> identity,
                                           Handle<VarnelEndpoints> endpoints) {
    // Reconnecting, keep-alive and monitoring are all switched off. With them on, the link could
    // close or return by itself and upset the counts and the disconnected state that the reconnect
    // tests check.
    WebSocketConnectionOptions options;
    options.IdentityHandler = std::move(identity);
    options.VarnelEndpoints = std::move(endpoints);
    options.ApiClient = bridge.Server;
    options.ForceReconnectOnAbnormalClose = false;
    options.EnableKeepAlive = false;
    options.EnableConnectionMonitor = false;
    return Make<WebSocketConnection>(options);
}

/// Pages on until the page of that name shows.
void Open(const std::string& page) {
    // Gives up after eight taps without an error, so a page the current state does not offer shows
    // up as a failure in the step that follows.
    for (int i = 0; i < 8 && SceneObject::Find("Title")->GetComponent<Text>()->GetText() != page; ++i) Tap("Next");
}

// The label of a button is also its element id. The page has to be opened first, because the tap
// goes to the button on screen.
void PressOn(ModularDebugPanelPresentation& menu, const std::string& page, const std::string& label) {
    Open(page);
    Tap(menu.GetElementById(label));
}

/// A device in a session on the simulated server, reached over a real loopback socket, with the panel over it.
struct CoBuildingDebugPanel : GraphicsTest {
    void SetUp() override {
        Connection = ConnectionThrough(Bridge, Identity, Endpoints);
        Manager = Make<ConnectionManager>(Connection, Bridge.Server);
        Manager->HostSession("900107");
        // Hosting is answered over the socket, so the session appears some frames later. The
        // pointer is tested before its id, since there may be no session yet.
        ASSERT_TRUE(RunUntil([&] { return Manager->Session() && !Manager->Session()->Id.empty(); }));

        Host = Make<ServicesHost>();
        UseCoBuildingScreens(*Host);
        Popups = Host->Create<IPopupManagerControl>(CreatePopupManagerOptions{});
        // The panel gets plain pointers to the server, the popups and the manager, so the fixture
        // has to keep those alive as long as the panel.
        Panel = Host->Create<IVarnelDebugPanelControl>(
            CreateVarnelDebugPanelOptions{.LocalServerController = Bridge.Server.Get(),
                                          .PopupManager = Popups.Get(),
                                          .ConnectionManager = Manager.Get()});
        Menu = Host->Root->GetComponentInChildren<ModularDebugPanelPresentation>();
        // The state decides which pages the panel offers. The tests that use Users, Handover,
        // LocalServer or ReconnectTest start from this one.
        Panel->SetState(IVarnelDebugPanelControl::State::SessionOffline);
        Panel->Show();
        RunFrames(2);
    }

    void TearDown() override {
        // The manager works on the connection, so it goes first. Both are created before the first
        // assertion in SetUp and thus exist even when that assertion fails.
        Manager->Dispose();
        Connection->Dispose();
    }

    void Press(const std::string& page, const std::string& label) { PressOn(*Menu, page, label); }

    SampleService Service;
    // Declared before Endpoints, whose initial value reads the bridge's addresses. Members are
    // destroyed in reverse order, so the panel and the manager also go before the server they use.
    LocalServerBridge Bridge;
    Ref<ManualIdentityHandler> Identity = Make<ManualIdentityHandler>("", "", "Builder", true, "install-7");
    Ref<VarnelEndpoints> Endpoints = EndpointsAt(Bridge.RestUrl(), Bridge.SocketUrl());
    Ref<WebSocketConnection> Connection;
    Ref<ConnectionManager> Manager;
    Ref<ServicesHost> Host;
    Ref<IPopupManagerControl> Popups;
    Ref<IVarnelDebugPanelControl> Panel;
    ModularDebugPanelPresentation* Menu = nullptr;
    LogCapture Log;
};

TEST_F(CoBuildingDebugPanel, ItsButtonsAddABuilderAndSendAHandoverThroughTheSimulatedServer) {
    // The count is taken before the press, so the test does not depend on how many builders a
    // hosted session starts with.
    const std::size_t builders = Manager->Session()->Builders().size();
    Press("Users", "Add User");
    EXPECT_TRUE(RunUntil([&] { return Manager->Session()->Builders().size() == builders + 1; }));

    std::vector<std::string> subBuildMessages;
    // Subscribed before the button is pressed, so that the first message of the hand-over is the
    // one recorded.
    Manager->OnSubBuildMessage += [&](const std::string& type, const auto&) { subBuildMessages.push_back(type); };
    Press("Handover", "Send Handover");
    EXPECT_TRUE(RunUntil([&] { return !subBuildMessages.empty(); }));
    EXPECT_EQ(subBuildMessages.front(), "handoversubbuild");
    SavePicture(Display::Capture(), "co-building-debug-panel-phone");
}

TEST_F(CoBuildingDebugPanel, SetsTheServersLatencyInMillisecondsAndAnswersAJumpToAStep) {
    Open("LocalServer");
    auto* latency = static_cast<ValueWidgetElement*>(Menu->GetElementById("Latency"));
    // The field takes seconds and the server keeps milliseconds: 2.5 becomes 2500. An entry of 12
    // would be 12,000 but is held at 10,000.
    latency->ValueInputField->SetText("2.5");
    EXPECT_EQ(Bridge.Server->GetLatency(), 2500);
    latency->ValueInputField->SetText("12");
    EXPECT_EQ(Bridge.Server->GetLatency(), 10'000);
    EXPECT_NE(Panel->HandleDebugRequest(DebugRequestGoToStep{"Step 4"}), nullptr);
}

TEST_F(CoBuildingDebugPanel, OffersItsPagesByState) {
    Panel->SetState(IVarnelDebugPanelControl::State::SessionOnline);
    std::vector<std::string> pages;
    // Three titles are read although this state has two pages, so the third shows that Next wraps
    // round to the first.
    for (int i = 0; i < 3; ++i) {
        pages.push_back(SceneObject::Find("Title")->GetComponent<Text>()->GetText());
        Tap("Next");
    }
    EXPECT_THAT(pages, testing::ElementsAre("Automatic", "ReconnectTest", "Automatic"));
    Panel->SetState(IVarnelDebugPanelControl::State::LobbyOffline);
    // No tap is needed here: changing the state moves the panel to a page of the new state at
    // once.
    EXPECT_EQ(SceneObject::Find("Title")->GetComponent<Text>()->GetText(), "Users");
}

TEST_F(CoBuildingDebugPanel, TheReconnectTestClosesTheRealLinkAndOpensANewOneWhenAsked) {
    ASSERT_EQ(Bridge.Links, 1);
    Press("ReconnectTest", "Test Reconnect w/ Popup");
    // Leaves time for the test sequence to close the link and bring up its popup, which must both
    // have happened before the next checks.
    RunFor(0.6s);
    EXPECT_FALSE(Manager->IsConnected());
    EXPECT_TRUE(Popups->HasActivePopup());
    // The page is still open, so the button is tapped directly. A second start while one test runs
    // is refused with a warning.
    Tap(Menu->GetElementById("Test Reconnect w/ Popup"));
    EXPECT_THAT(Log.Warnings(), testing::Contains(testing::HasSubstr("Test already in progress")));

    Tap("PrimaryButton");
    EXPECT_TRUE(RunUntil([&] { return Manager->IsConnected(); }));
    // The server hears of the link on a later frame than the device.
    EXPECT_TRUE(RunUntil([&] { return Bridge.Links == 2; }));
    RunFor(1.1s);
    EXPECT_TRUE(Log.Has("Test sequence complete"));
}

TEST_F(CoBuildingDebugPanel, ATestStartedAfterAClosedPopupIsTheOnlyOneRunning) {
    Press("ReconnectTest", "Test Reconnect w/ Popup");
    RunFor(0.6s);
    // Closes the popup without its PrimaryButton, the way out that leads to a new connection in
    // the test above.
    Popups->ClosePopup();
    RunFrames(2);
    // The closed popup ended the test, so a new one starts and cancels the one still waiting.
    Tap(Menu->GetElementById("Test Reconnect w/ Popup"));
    RunFrames(2);
    EXPECT_TRUE(Log.Has("Test sequence cancelled"));
    Tap(Menu->GetElementById("Test Reconnect w/ Popup"));
    EXPECT_THAT(Log.Warnings(), testing::Contains(testing::HasSubstr("Test already in progress")))
        << "the cancelled run must not end the new one";
}

/// The building phase of the co-building sample as the experience runs it: a session on the simulated server, reached
/// over a real loopback socket, the real session manager with its hub, step views and hand-over screen, and the panel
/// handed to the session manager as the experience hands over its slot.
struct PanelOverTheHub : GraphicsTest {
    void SetUp() override {
        // The device is described before any screen is created, so that the screens are laid out
        // for the tablet from the start.
        if (OnTablet) Device::Describe(Device::SimulatedTablet());
        Connection = ConnectionThrough(Bridge, Identity, Endpoints);
        Manager = Make<ConnectionManager>(Connection, Bridge.Server);
        std::vector<std::string> messages;
        // Subscribed before hosting, so the answer cannot be missed. The handler holds a reference
        // to the local list, which ties it to this method.
        Manager->OnSessionMessage +=
            [&](const std::string& type, const auto&, const auto&) { messages.push_back(type); };
        Manager->HostSession(Sku::CO_BUILDING);
        ASSERT_TRUE(RunUntil([&] { return std::ranges::count(messages, "sessionjoined") > 0; }));
        // The call is not awaited. Instead, the wait below for buildstarted shows that the server
        // has taken it, and it may be sent only after the session is joined.
        Manager->ActionsHandler().SendStartBuilding().Forget();
        ASSERT_TRUE(RunUntil([&] { return std::ranges::count(messages, "buildstarted") > 0; }));
        // Removes the handler before its list goes out of scope. It clears every subscriber, so it
        // has to run before the session manager is created and can add its own.
        Manager->OnSessionMessage.Clear();

        Sample.Product.LoadMedia();
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
        // Bound before the session manager is created, so that the container can already supply
        // the resources when the hub is built.
        Host->Factory->Container->Bind<ITokkelinResourceProvider>(
            Make<StaticResourceProvider>(Host->Factory->AudioManager));
        UseCoBuildingScreens(*Host);
        Popups = Host->Create<IPopupManagerControl>(CreatePopupManagerOptions{});
        // Screens ask for a popup by raising an event. This passes the request to the same popup
        // manager that the panel uses, so a test sees both kinds in one place.
        Host->Heard += [this](EventArgument& event) {
            if (auto* request = event.As<PopupEventArgument>()) Popups->ShowPopup(request->PopupArguments);
        };
        Panel = Host->Create<IVarnelDebugPanelControl>(
            CreateVarnelDebugPanelOptions{.LocalServerController = Bridge.Server.Get(),
                                          .PopupManager = Popups.Get(),
                                          .ConnectionManager = Manager.Get()});
        Menu = Host->Root->GetComponentInChildren<ModularDebugPanelPresentation>();
        Session = Host->Create<ISessionManagerControl>(SessionManagerCreateOptions{
            .FranchiseManager = Themes,
            .AppSettings = std::make_shared<QudaAppSettings>(),
            .ConnectionManager = Manager.Get(),
            .AppSettingsController = Host->Factory->PlatformAppSettingsController,
            .LocalizationService = Host->Factory->LocalizationService,
            .PopupManager = Popups,
            .LocalServerController = Bridge.Server.Get(),
            .VarnelDebugPanelControl = Panel,
            .SkuInfo = Sample.Product.Accessor->SkuInfo,
            .SubModelInfo = Sample.SubModel,
            .TimelineContext = Sample.Context,
            .UISortingManager = Host->Sorting,
            .OldScalingRootCanvas = Host->Root,
            .NaturalScaleRootCanvas = Host->Root,
        });
        ASSERT_NE(Session, nullptr);
        // Tells the session manager that loading is over. The time that follows lets the hub
        // appear before the panel is shown over it.
        Session->LoadingFinished(true, {});
        RunFor(1.5s);
        Panel->Show();
        RunFrames(2);
    }

    void TearDown() override {
        // The session manager uses the connection manager, so it is disposed first. It is still
        // null when an assertion in SetUp failed earlier, because TearDown runs in that case too.
        if (Session) Session->Dispose();
        Manager->Dispose();
        Connection->Dispose();
    }

    void Press(const std::string& page, const std::string& label) { PressOn(*Menu, page, label); }
    // Searched anew on each call, so it follows a panel that is rebuilt. It gives null while there
    // is none, which the hub test rules out before it counts bubbles.
    PartyPanelPresentation* PartyPanel() const { return Host->Root->GetComponentInChildren<PartyPanelPresentation>(); }

    bool OnTablet = false;
    LogCapture Log;
    SampleTimeline Sample{Sku::CO_BUILDING};
    LocalServerBridge Bridge;
    Ref<ManualIdentityHandler> Identity = Make<ManualIdentityHandler>("", "", "Builder", true, "install-7");
    Ref<VarnelEndpoints> Endpoints = EndpointsAt(Bridge.RestUrl(), Bridge.SocketUrl());
    Ref<WebSocketConnection> Connection;
    Ref<ConnectionManager> Manager;
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    Ref<IPopupManagerControl> Popups;
    Ref<IVarnelDebugPanelControl> Panel;
    Ref<ISessionManagerControl> Session;
    ModularDebugPanelPresentation* Menu = nullptr;
};

TEST_F(PanelOverTheHub, ItsButtonsBringABuilderOntoTheHubAndAHandoverOverIt) {
    ASSERT_NE(PartyPanel(), nullptr);
    const std::size_t bubbles = PartyPanel()->Bubbles().size();
    Press("Users", "Add User");
    // A bubble more on the party panel shows that the new builder came back from the server and
    // reached the screen, not just the session data.
    EXPECT_TRUE(RunUntil([&] { return PartyPanel()->Bubbles().size() == bubbles + 1; }));
    RunFor(1s);
    Press("Handover", "Send Handover");
    EXPECT_TRUE(RunUntil([&] {
        auto* handover = Host->Root->GetComponentInChildren<HandoverPresentation>();
        // The hand-over screen may not exist during the first frames of the wait, so null counts
        // as not showing yet.
        return handover && handover->IsShowing();
    }));
    RunFor(1s);
    SavePicture(Display::Capture(), "co-building-debug-panel-hub-phone");
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

struct PanelOverTheHubOnATablet : PanelOverTheHub {
    // The constructor runs before SetUp, which reads this flag at its very start. Setting it any
    // later would give the phone layout.
    PanelOverTheHubOnATablet() { OnTablet = true; }
};

TEST_F(PanelOverTheHubOnATablet, TheReconnectTestClosesTheRealSocketAndTheHubGoesOnOverANewOne) {
    ASSERT_EQ(Bridge.Links, 1);
    Press("ReconnectTest", "Test Reconnect w/ Popup");
    ASSERT_TRUE(RunUntil([&] { return Popups->HasActivePopup(); }));
    EXPECT_FALSE(Manager->IsConnected());
    // The socket server's thread sees the close as soon as a busy machine lets it, and then drops the link from its
    // list and closes the simulated server's end.
    EXPECT_TRUE(RunUntil([&] { return Bridge.Sockets->Connections(LocalServerBridge::PATH).empty(); }))
        << "the server's end of the link is closed too";
    EXPECT_NE(Bridge.Server->WebSocket->State(), WebSocketState::Open) << "the simulated server's end is open still";
    // Taken before the tap below, while the popup is still up over the hub.
    SavePicture(Display::Capture(), "co-building-debug-panel-reconnect-tablet");

    Tap("PrimaryButton");
    ASSERT_TRUE(RunUntil([&] { return Manager->IsConnected(); }));
    // Links counts the links opened so far and does not fall when one closes. Going from 1 to 2
    // therefore means a second socket.
    EXPECT_TRUE(RunUntil([&] { return Bridge.Links == 2; })) << "a new socket, not the old one";
    EXPECT_TRUE(RunUntil([&] { return Log.Has("Test sequence complete"); }));
    // The session goes on over the new link: the server's next builder reaches the hub.
    const std::size_t bubbles = PartyPanel()->Bubbles().size();
    // The bubbles are counted just before this press, after the reconnect, so the extra one must
    // have come over the new link.
    Press("Users", "Add User");
    EXPECT_TRUE(RunUntil([&] { return PartyPanel()->Bubbles().size() == bubbles + 1; }));
    RunFor(1s);
    SavePicture(Display::Capture(), "co-building-debug-panel-hub-tablet");
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
