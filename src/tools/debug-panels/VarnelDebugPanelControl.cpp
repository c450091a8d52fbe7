/*
 * Fills a debug menu whose entries send test commands to a local server object, and decides which
 * menu pages are visible in each state. The factory at the end builds the control and then runs
 * Setup, which stores the server, creates the panel as a child and fills it. Menu presses, key
 * releases and go-to-step requests reach the server through WithServer, which drops the command if
 * there is no server. Switches are written straight into the server's own switch set. The
 * reconnect test stands apart: it needs a popup manager and a connection manager, not the server.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/manager/ILocalServerController.h"
#include "co-building/session/ISessionManagerControl.h"
#include "co-building/vocabulary/IVarnelDebugPanelControl.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "framework/agents/DebugRequest.h"
#include "framework/agents/Presentation.h"
#include "tools/debug-panels/DebugReconnectTestHelper.h"
#include "tools/debug-panels/IModularDebugPanelControl.h"
#include "tools/finder/ObjectFinder.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using State = IVarnelDebugPanelControl::State;

/// Keeps a rounded button's corners as round at any height, by scaling its sprite with it.
class LocalServerButtonRoundingScaler final : public Component {
private:
    // The pair is the reference point: at a height of 48 the multiplier is 3. Apply scales it
    // inversely with the height, so 96 gives 3 * (48 / 96) = 1.5 and 24 gives 6.
    static constexpr float STANDARD_HEIGHT = 48;
    static constexpr float SPRITE_STANDARD_MULTIPLIER = 3;

    void OnCreate() override {
        _imageComponent = GetComponent<Image>();
        _layoutRectangle = GetComponent<RectTransform>();
        if (_layoutRectangle) Apply(_layoutRectangle->Height());
    }

    void OnUpdate() override {
        // Only a change of more than 0.1 since the last applied height counts, so tiny layout
        // shifts do not touch the image each frame. A height that goes from 48 to 48.05 changes
        // nothing.
        if (_layoutRectangle && std::abs(_layoutRectangle->Height() - _height) > 0.1f)
            Apply(_layoutRectangle->Height());
    }

    void Apply(float height) {
        _height = height;
        // A height of zero would mean a division by zero, so the old multiplier stays. The height
        // is still remembered, and the next real height is picked up by OnUpdate.
        if (_imageComponent && _height > 0)
            _imageComponent->SetPixelsPerUnitMultiplier(SPRITE_STANDARD_MULTIPLIER * (STANDARD_HEIGHT / _height));
    }

    float _height = 0;
    Handle<Image> _imageComponent;
    Handle<RectTransform> _layoutRectangle;
};

/// Has nothing to show of its own; it hears the keyboard for its control.
class VarnelDebugPanelPresentation final : public Presentation {
public:
    static Ui::Node Template() { return Ui::Node().Screen(); }

    Action<KeyCode> OnKeyUp;

private:
    void OnUpdate() override {
        Presentation::OnUpdate();
        // Only these three keys are reported, on the frame in which they are released, so holding
        // one down does not repeat its command. A key added here also needs a branch in the
        // control's OnKeyUp.
        for (const KeyCode key : {KeyCode::A, KeyCode::H, KeyCode::N})
            if (Input::GetKeyUp(key) && OnKeyUp) OnKeyUp(key);
    }
};

const Ui::ViewTemplate<VarnelDebugPanelPresentation> TEMPLATE{"Presentations/VarnelDebugPanel"};

struct VarnelDebugPanelAbstraction final : Abstraction {
    float Latency = 0;
    int BagIndex = -1;
    bool UseBags = false;
};

/// Which pages each state offers; "ReconnectTest" is always there.
struct PageStates {
    // Must equal the category name under which BuildMenu adds the page's entries, because SetState
    // passes it to the panel as the page to show or hide.
    const char* Page;
    bool SessionOffline, SessionOnline, LobbyOffline;
};
constexpr PageStates PAGE_STATES[] = {
    {"Handover", true, false, true},    {"Session", true, false, true}, {"Users", true, false, true},
    {"Automatic", true, true, false},   {"Steps", true, false, false},  {"Bags", true, false, true},
    {"LocalServer", true, false, true},
};

/// Drives the simulated co-building server from a menu of the modular debug panel, and tests a lost link.
class VarnelDebugPanelControl final : public Control<VarnelDebugPanelPresentation, VarnelDebugPanelAbstraction>,
                                      public virtual IVarnelDebugPanelControl {
public:
    static constexpr auto ActionsTitleType = "Actions";
    static constexpr auto HandoverCategory = "Handover";
    static constexpr auto SessionActionsCategory = "Session";
    static constexpr auto UserActionsCategory = "Users";
    static constexpr auto AutomaticCategory = "Automatic";
    static constexpr auto StepsCategory = "Steps";
    static constexpr auto BagsCategory = "Bags";
    static constexpr auto LocalServerCategory = "LocalServer";
    static constexpr auto ReconnectTestCategory = "ReconnectTest";

    VarnelDebugPanelControl(VarnelDebugPanelPresentation* presentation, VarnelDebugPanelAbstraction* abstraction,
                            IMediator* parent, CreateVarnelDebugPanelOptions options)
        : Control(presentation, abstraction, parent),
          _popupManager(std::move(options.PopupManager)),
          _connectionManager(std::move(options.ConnectionManager)) {}

    void Show() override {
        Presentation->Show({});
        if (_modularPanel) _modularPanel->Show();
    }

    void Hide() override {
        Presentation->Hide({});
        if (_modularPanel) _modularPanel->Hide();
    }

    // Switches just the panel. The presentation, which listens for the keys, is left as it is,
    // unlike in Show and Hide. Before Setup there is no panel, and nothing happens.
    void Toggle() override {
        if (!_modularPanel) return;
        if (_modularPanel->IsShowing()) return _modularPanel->Hide();
        _modularPanel->Show();
    }

    // Walks the whole table and sets each listed page on or off for the state. Going to
    // SessionOnline, for example, leaves Automatic visible and hides the other six; ReconnectTest
    // has no row and is not touched.
    void SetState(State state) override {
        for (const PageStates& row : PAGE_STATES) {
            // A state other than the two session ones reads the LobbyOffline column, so a new
            // State value would behave like the lobby until it gets a column and a branch here.
            const bool on = state == State::SessionOffline  ? row.SessionOffline
                            : state == State::SessionOnline ? row.SessionOnline
                                                            : row.LobbyOffline;
            if (_modularPanel) _modularPanel->SetViewVisibility(row.Page, on);
        }
        _currentState = state;
    }

    void SetSessionManagerControl(Handle<ISessionManagerControl> control) override {
        _sessionManagerControl = std::move(control);
    }
    void SetTimelineViewControl(Handle<IBaseVarnelTimelineViewControl> control) override {
        _timelineViewControl = std::move(control);
    }

    // The server has to be stored before BuildMenu runs, because AddSwitch reads its current
    // switches for the toggles' first positions. A null server is allowed: the menu is still
    // built, with the fallback positions, and its server commands do nothing.
    void Setup(Handle<ILocalServerController> localServer) {
        _localServer = std::move(localServer);
        SceneObject* canvas = ObjectFinder::FindObject(ObjectFinder::By::Path, "//NaturalScalingCanvas");
        RectTransform* root = canvas ? canvas->GetComponent<RectTransform>() : Presentation->GetRectTransform();
        SortOrderArgument sortOrder{.Insert = SortOrderArgument::InsertType::Force, .Index = 9999};
        _modularPanel = CreateChild<IModularDebugPanelControl>(ModularDebugPanelCreateOptions{}, sortOrder, root);
        BuildMenu();
    }

    State CurrentState() const { return _currentState; }

private:
    void Construct() override {
        Control::Construct();
        Abstraction->BagIndex = -1;
        Presentation->OnKeyUp = Bind(this, &VarnelDebugPanelControl::OnKeyUp);
    }

    void OnDispose() override {
        if (_reconnectTestHelper) _reconnectTestHelper->Dispose();
        _reconnectTestHelper = nullptr;
    }

    // Answers one kind of debug request. Any other gets an empty answer; a go-to-step request
    // counts as handled even when no server is there to take the step name.
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override {
        const auto* goToStep = request.As<DebugRequestGoToStep>();
        if (!goToStep) return nullptr;
        WithServer([&](ILocalServerController& server) { server.SetForceNextStep(goToStep->StepName, 0); });
        return Handled();
    }

    // Gives the keyboard the same commands as menu entries: A acknowledges a handover, H sends
    // one, N does what the No Steps button does. It does not ask whether the menu is open.
    void OnKeyUp(KeyCode key) {
        if (key == KeyCode::A)
            return WithServer([](ILocalServerController& s) { s.TestHandoverAcknowledgeMessage(""); });
        if (key == KeyCode::H) return WithServer([](ILocalServerController& s) { s.TestHandoverSend(""); });
        if (key == KeyCode::N) PressNoSteps();
    }

    /// Server actions do nothing without a simulated server.
    template <class Act>
    void WithServer(Act act) {
        // The handle is tested at each call rather than when the menu is built, so the entries
        // stay in place and simply do nothing while it is empty.
        if (_localServer) act(*_localServer);
    }

    // Turns a server method without arguments into a menu action by keeping the member pointer and
    // calling it through WithServer at press time. Commands with arguments need a lambda of their
    // own in BuildMenu.
    Action<> ServerAction(void (ILocalServerController::*action)()) {
        return Bind(this, [this, action] { WithServer([action](ILocalServerController& s) { (s.*action)(); }); });
    }

    /// A switch of the server, shown as it is there, or as `fallback` without a server.
    void AddSwitch(const std::string& page, const std::string& category, const std::string& label,
                   bool LocalServerSwitches::* field, bool fallback) {
        // The start position is read once, while the menu is built. The member pointer lets one
        // helper serve any boolean of LocalServerSwitches.
        const bool current = _localServer ? _localServer->Switches().*field : fallback;
        _modularPanel->AddToggle(page, category, {.Label = label, .defaultValue = current},
                                 Bind(this, [this, field](bool on) {
                                     // The flip is written into the server's own switches through
                                     // the returned reference, which is why there is no separate
                                     // setter call.
                                     WithServer([&](ILocalServerController& s) { s.Switches().*field = on; });
                                 }));
    }

    void BuildMenu() {
        IModularDebugPanelControl& menu = *_modularPanel;
        menu.HideImmediate();

        menu.AddToggle(AutomaticCategory, "Misc", {.Label = "Platform Debug", .defaultValue = false},
                       Bind(this, [](bool on) {
                           if (SceneObject* toggle =
                                   ObjectFinder::FindObject(ObjectFinder::By::Path, "//TogglePanelButton", false))
                               toggle->SetActive(on);
                       }));

        menu.AddButton(UserActionsCategory, ActionsTitleType, {.Label = "Add User"},
                       ServerAction(&ILocalServerController::TestAddUser));
        menu.AddButton(UserActionsCategory, ActionsTitleType, {.Label = "Remove User"},
                       ServerAction(&ILocalServerController::TestRemoveUser));
        menu.AddButton(UserActionsCategory, ActionsTitleType, {.Label = "Change Avatar"},
                       ServerAction(&ILocalServerController::TestChangeAvatar));

        menu.AddButton(HandoverCategory, ActionsTitleType, {.Label = "Send Handover"},
                       Bind(this, [this] { WithServer([](ILocalServerController& s) { s.TestHandoverSend(""); }); }));
        menu.AddButton(HandoverCategory, ActionsTitleType, {.Label = "Receive Handover"}, Bind(this, [this] {
                           WithServer([](ILocalServerController& s) { s.TestHandoverReceive(""); });
                       }));
        menu.AddButton(HandoverCategory, ActionsTitleType, {.Label = "Acknowledge Handover"}, Bind(this, [this] {
                           WithServer([](ILocalServerController& s) { s.TestHandoverAcknowledgeMessage(""); });
                       }));
        menu.AddButton(HandoverCategory, ActionsTitleType, {.Label = "Complete SubBuild"}, Bind(this, [this] {
                           WithServer([](ILocalServerController& s) { s.TestSendCompletedSubBuild(nullptr, nullptr); });
                       }));
        menu.AddToggle(HandoverCategory, "State", {.Label = "Receive from Disconnected"}, Bind(this, [this](bool on) {
                           WithServer([on](ILocalServerController& s) { s.SetTestReceiveSubBuildDisconnected(on); });
                       }));
        menu.AddToggle(HandoverCategory, "State", {.Label = "Receive from Self"}, Bind(this, [this](bool on) {
                           WithServer([on](ILocalServerController& s) { s.SetTestReceiveFromSelf(on); });
                       }));
        AddSwitch(HandoverCategory, "State", "Toggle Send Handovers", &LocalServerSwitches::SendHandoverOnMountingStep,
                  true);
        AddSwitch(HandoverCategory, "State", "Enable No More Steps and ReceiveHandover",
                  &LocalServerSwitches::EnableNoMoreStepsReceiveHandover, false);

        menu.AddButton(SessionActionsCategory, ActionsTitleType, {.Label = "Idle"}, {});
        menu.AddButton(SessionActionsCategory, ActionsTitleType, {.Label = "Error"},
                       ServerAction(&ILocalServerController::TestSendErrorCode));
        menu.AddButton(SessionActionsCategory, ActionsTitleType, {.Label = "Reconnect"},
                       ServerAction(&ILocalServerController::TestReconnect));
        menu.AddButton(SessionActionsCategory, ActionsTitleType, {.Label = "Completed"},
                       ServerAction(&ILocalServerController::TestSendFinished));
        // Bound to the same method as the N key, so that both decide between showing and hiding
        // from the same connection state.
        menu.AddButton(SessionActionsCategory, ActionsTitleType, {.Label = "No Steps"},
                       Bind(this, &VarnelDebugPanelControl::PressNoSteps));
        menu.AddButton(SessionActionsCategory, ActionsTitleType, {.Label = "SendStartBuildMessage"},
                       ServerAction(&ILocalServerController::TestLobbySendStartBuildMessage));
        // Listed among the session's actions, but crashing the app on purpose is nothing a developer panel may do.
        menu.AddButton(SessionActionsCategory, ActionsTitleType, {.Label = "Cause Crash"}, {});

        menu.AddInputField(StepsCategory, ActionsTitleType, {.Label = "Next Step"},
                           Bind(this, [this](const std::string& text) {
                               WithServer([&](ILocalServerController& s) { s.SetForceNextStep(text, 0); });
                           }));
        AddSwitch(StepsCategory, ActionsTitleType, "All Subbuilds", &LocalServerSwitches::TestAllSubbuildsOnBack,
                  false);
        // Both start as the table has them, whatever the server holds.
        menu.AddToggle(StepsCategory, ActionsTitleType, {.Label = "Split Multibuilds", .defaultValue = true},
                       Bind(this, [this](bool on) {
                           WithServer([on](ILocalServerController& s) { s.Switches().SplitMultibuilds = on; });
                       }));
        menu.AddToggle(StepsCategory, ActionsTitleType, {.Label = "StepCompletedBadRequest", .defaultValue = false},
                       Bind(this, [this](bool on) {
                           WithServer(
                               [on](ILocalServerController& s) { s.Switches().TestStepCompletedBadRequest = on; });
                       }));

        AddSwitch(BagsCategory, ActionsTitleType, "Toggle Bags", &LocalServerSwitches::UseBags, true);

        menu.AddValueWidget(LocalServerCategory, "State", {{.Label = "Latency"}, 0, 10, 0, 0.5f},
                            Bind(this, &VarnelDebugPanelControl::OnLatencyChanged));
        AddSwitch(LocalServerCategory, ActionsTitleType, "Toggle Lose Step Complete Package",
                  &LocalServerSwitches::LooseStepCompletePackage, false);

        menu.AddButton(ReconnectTestCategory, ActionsTitleType, {.Label = "Test Reconnect w/ Popup"},
                       Bind(this, &VarnelDebugPanelControl::StartReconnectTest));
    }

    // The widget works in seconds and the server in whole milliseconds: 0.5 becomes 500. The cast
    // drops any fraction of a millisecond.
    void OnLatencyChanged(float seconds) {
        Abstraction->Latency = seconds;
        WithServer([seconds](ILocalServerController& s) { s.SetLatency(static_cast<int>(seconds * 1000)); });
    }

    // Works as a toggle of the no-more-steps message, driven by the connection and not by a flag
    // kept here. When the connection already reports no more steps, the server is told to hide it,
    // otherwise to show it. A missing connection counts as the second case; without a session
    // manager nothing is sent.
    void PressNoSteps() {
        if (!_sessionManagerControl) return;
        const IConnectionManager* connection = _sessionManagerControl->GetConnectionManager();
        const bool noMoreSteps = connection && connection->HasNoMoreSteps();
        WithServer([noMoreSteps](ILocalServerController& s) {
            if (noMoreSteps)
                s.TestSendNoMoreStepsHide();
            else
                s.TestSendNoMoreStepsShow();
        });
    }

    // The helper is made at the first test and kept for later ones, so this check of the two
    // managers is passed just once. If either is missing, only a warning is logged and the helper
    // stays empty, so a later press checks again.
    void StartReconnectTest() {
        if (!_reconnectTestHelper) {
            if (!_popupManager || !_connectionManager)
                return Log::Warning(
                    "[DebugReconnectTest] Cannot initialize test - popup manager or connection manager not available");
            _reconnectTestHelper = Make<DebugReconnectTestHelper>(_popupManager, _connectionManager);
        }
        _reconnectTestHelper->StartTest();
    }

    State _currentState = State::LobbyOffline;
    Handle<ILocalServerController> _localServer;
    Handle<IBaseVarnelTimelineViewControl> _timelineViewControl;
    Handle<ISessionManagerControl> _sessionManagerControl;
    Ref<IModularDebugPanelControl> _modularPanel;
    Ref<DebugReconnectTestHelper> _reconnectTestHelper;
    Handle<IPopupManagerControl> _popupManager;
    Handle<IConnectionManager> _connectionManager;
};

// Tells the factory how to make this control: the view first, then the control with a fresh
// abstraction, then Setup. Setup comes before the return so that the caller gets a control whose
// panel and menu exist.
const AgentKind<IVarnelDebugPanelControl, CreateVarnelDebugPanelOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<VarnelDebugPanelPresentation>(request);
        const Handle<ILocalServerController> localServer = request.Options.LocalServerController;
        auto control =
            Make<VarnelDebugPanelControl>(view, Make<VarnelDebugPanelAbstraction>(), request.Parent, request.Options);
        control->Setup(localServer);
        return control;
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
