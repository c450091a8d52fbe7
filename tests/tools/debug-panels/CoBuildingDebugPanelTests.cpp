#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/connection/WebSocketConnection.h"
#include "co-building/connection/WebSocketMessageBroadcast.h"
#include "co-building/experience/IVarnelDebugPanelControl.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelConfiguration.h"
#include "co-building/manager/VarnelEndpoints.h"
#include "engine/device/Device.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/InputField.h"
#include "framework/agents/DebugRequest.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/LocalServerBridge.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/samples/SampleService.h"
#include "tools/debug-panels/ModularDebugPanelPresentation.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A device in a session on the simulated server, reached over a real loopback socket, with the panel over it.
struct CoBuildingDebugPanel : GraphicsTest {
    void SetUp() override { Start(); }

    void Start(bool onTablet = false) {
        if (onTablet) Device::Describe(Device::SimulatedTablet());
        VarnelJsonConfiguration document{.Version = "1.0"};
        document.SembraServices = std::vector<ServiceForEnvironment>{{"production", Bridge.RestUrl()}};
        document.SembraSocketServices = std::vector<ServiceForEnvironment>{{"production", Bridge.SocketUrl()}};
        Configuration = Make<VarnelConfiguration>(document);
        Endpoints = Make<VarnelEndpoints>(ServiceBackend::PRODUCTION, *Configuration);
        WebSocketConnectionOptions options;
        options.IdentityHandler = Identity;
        options.VarnelEndpoints = Endpoints;
        options.ApiClient = Bridge.Server;
        options.ForceReconnectOnAbnormalClose = false;
        options.EnableKeepAlive = false;
        options.EnableConnectionMonitor = false;
        Connection = Make<WebSocketConnection>(options);
        Manager = Make<ConnectionManager>(Connection, Bridge.Server);
        Manager->HostSession("900107");
        ASSERT_TRUE(RunUntil([&] { return Manager->Session() && !Manager->Session()->Id.empty(); }));

        Host = Make<ServicesHost>();
        UseCoBuildingScreens(*Host);
        Popups = Host->Create<IPopupManagerControl>(CreatePopupManagerOptions{});
        Panel = Host->Create<IVarnelDebugPanelControl>(
            CreateVarnelDebugPanelOptions{.LocalServerController = Bridge.Server.Get(),
                                          .PopupManager = Popups.Get(),
                                          .ConnectionManager = Manager.Get()});
        Menu = Host->Root->GetComponentInChildren<ModularDebugPanelPresentation>();
        Panel->SetState(IVarnelDebugPanelControl::State::SessionOffline);
        Panel->Show();
        RunFrames(2);
    }

    void TearDown() override {
        Manager->Dispose();
        Connection->Dispose();
    }

    /// Pages on until the page of that name shows.
    void Open(const std::string& page) {
        for (int i = 0; i < 8 && SceneObject::Find("Title")->GetComponent<Text>()->GetText() != page; ++i) Tap("Next");
    }

    void Press(const std::string& page, const std::string& label) {
        Open(page);
        Tap(Menu->GetElementById(label));
    }

    SampleService Service;
    LocalServerBridge Bridge;
    Ref<ManualIdentityHandler> Identity = Make<ManualIdentityHandler>("", "", "Builder", true, "install-7");
    Ref<VarnelConfiguration> Configuration;
    Ref<VarnelEndpoints> Endpoints;
    Ref<WebSocketConnection> Connection;
    Ref<ConnectionManager> Manager;
    Ref<ServicesHost> Host;
    Ref<IPopupManagerControl> Popups;
    Ref<IVarnelDebugPanelControl> Panel;
    ModularDebugPanelPresentation* Menu = nullptr;
    LogCapture Log;
};

TEST_F(CoBuildingDebugPanel, ItsButtonsAddABuilderAndSendAHandoverThroughTheSimulatedServer) {
    const std::size_t builders = Manager->Session()->Builders().size();
    Press("Users", "Add User");
    EXPECT_TRUE(RunUntil([&] { return Manager->Session()->Builders().size() == builders + 1; }));

    std::vector<std::string> subBuildMessages;
    Manager->OnSubBuildMessage += [&](const std::string& type, const auto&) { subBuildMessages.push_back(type); };
    Press("Handover", "Send Handover");
    EXPECT_TRUE(RunUntil([&] { return !subBuildMessages.empty(); }));
    EXPECT_EQ(subBuildMessages.front(), "handoversubbuild");
    SavePicture(Display::Capture(), "co-building-debug-panel-phone");
}

TEST_F(CoBuildingDebugPanel, SetsTheServersLatencyInMillisecondsAndAnswersAJumpToAStep) {
    Open("LocalServer");
    auto* latency = static_cast<ValueWidgetElement*>(Menu->GetElementById("Latency"));
    latency->ValueInputField->SetText("2.5");
    EXPECT_EQ(Bridge.Server->GetLatency(), 2500);
    latency->ValueInputField->SetText("12");
    EXPECT_EQ(Bridge.Server->GetLatency(), 10'000);
    EXPECT_NE(Panel->HandleDebugRequest(DebugRequestGoToStep{"Step 4"}), nullptr);
}

TEST_F(CoBuildingDebugPanel, OffersItsPagesByState) {
    Panel->SetState(IVarnelDebugPanelControl::State::SessionOnline);
    std::vector<std::string> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(SceneObject::Find("Title")->GetComponent<Text>()->GetText());
        Tap("Next");
    }
    EXPECT_THAT(pages, testing::ElementsAre("Automatic", "ReconnectTest", "Automatic"));
    Panel->SetState(IVarnelDebugPanelControl::State::LobbyOffline);
    EXPECT_EQ(SceneObject::Find("Title")->GetComponent<Text>()->GetText(), "Users");
}

TEST_F(CoBuildingDebugPanel, TheReconnectTestClosesTheRealLinkAndOpensANewOneWhenAsked) {
    ASSERT_EQ(Bridge.Links, 1);
    Press("ReconnectTest", "Test Reconnect w/ Popup");
    RunFor(0.6s);
    EXPECT_FALSE(Manager->IsConnected());
    EXPECT_TRUE(Popups->HasActivePopup());
    Tap(Menu->GetElementById("Test Reconnect w/ Popup"));
    EXPECT_THAT(Log.Warnings(), testing::Contains(testing::HasSubstr("Test already in progress")));

    Tap("PrimaryButton");
    EXPECT_TRUE(RunUntil([&] { return Manager->IsConnected(); }));
    EXPECT_EQ(Bridge.Links, 2);
    RunFor(1.1s);
    EXPECT_TRUE(Log.Has("Test sequence complete"));
}

TEST_F(CoBuildingDebugPanel, ATestStartedAfterAClosedPopupIsTheOnlyOneRunning) {
    Press("ReconnectTest", "Test Reconnect w/ Popup");
    RunFor(0.6s);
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

} // namespace
} // namespace QudaPlatform::CoBuilding
