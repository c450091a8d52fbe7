/*
 * Runs the hub's home screen: lays out its buttons, shows the session's progress on the build
 * button and answers clicks, connection events and child agents. Clicks go from the buttons
 * through presentation events to the control, which raises arguments for them, and Notify handles
 * those that concern settings, the party code window and leaving. Progress comes the other way,
 * from sub-build messages through the abstraction to the control and on to the presentation. The
 * no-more-steps state is held by both control and presentation, so changes go through the
 * control's SetNoMoreSteps, which also tells the party panel. Handlers are attached in Construct
 * and taken off in OnDispose.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/connection/LeavingParty.h"
#include "co-building/hub/HomeDuzeScreenPresentation.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/hub/IHomeDuzeScreenControl.h"
#include "co-building/launcher/party-code/PartyCodeScreenControl.h"
#include "co-building/launcher/party-panel/IPartyPanelControl.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/ui/ColorTables.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "engine/async/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "services/localization/LocalizationService.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto CLOSE_NO_MORE_STEPS_POPUP = "CloseNoMoreStepsPopup";

/// The session's progress in percent; 0 when the session says nothing.
float SessionProgress(const IConnectionManager* connection) {
    // The local shared pointer keeps the session alive between the null test and the read. A
    // missing connection gives 0 as well.
    const std::shared_ptr<Session> session = connection ? connection->Session() : nullptr;
    return session ? float(session->Progress.value_or(0)) : 0;
}

ButtonOptions BuildButtonLook() { return ButtonVariants::BuildButton(); }
ButtonOptions WaitButtonLook() { return ButtonVariants::WaitButton(); }

/// Raises the session's progress on every sub-build message.
class HomeDuzeScreenAbstraction final : public BaseDuzeScreenAbstraction {
public:
    // The base class is initialised first and gets a copy, so moving the options into the member
    // afterwards is harmless to it.
    explicit HomeDuzeScreenAbstraction(CreateHomeDuzeScreenOptions options)
        : BaseDuzeScreenAbstraction(options), _homeOptions(std::move(options)) {}

    // Carries percent, the unit SetProgress takes, not a fraction.
    Event<float> OnProgressUpdate;

    // Kept apart from the constructor so that the control can subscribe to OnProgressUpdate before
    // messages start to arrive. Without a connection it does nothing.
    void Listen() {
        if (IConnectionManager* connection = ConnectionManager())
            connection->OnSubBuildMessage += Bind(this, &HomeDuzeScreenAbstraction::OnSubBuildMessage);
    }
    void Dispose() override {
        if (IConnectionManager* connection = ConnectionManager())
            connection->OnSubBuildMessage -= Bind(this, &HomeDuzeScreenAbstraction::OnSubBuildMessage);
    }

private:
    // The message serves just as a signal: its content is ignored and the value is read from the
    // session as it stands at that moment.
    void OnSubBuildMessage(const std::string&, const std::shared_ptr<SubbuildData>&) {
        if (OnProgressUpdate.HasSubscribers()) OnProgressUpdate(SessionProgress(ConnectionManager()));
    }

    CreateHomeDuzeScreenOptions _homeOptions;
};

} // namespace

Ui::Node HomeDuzeScreenPresentation::Template() {
    using namespace Kit;
    using Self = HomeDuzeScreenPresentation;
    // The signs in the At calls turn this margin inward from each corner: with 16, the top left
    // panel sits at (16, -16) and the bottom right one at (-16, 16).
    const float margin = ByDevice(16, 24);
    // clang-format off
        // The containers draw nothing, so drags reach the model between the buttons; a group that passed touches
        // would pass the buttons' own too.
        return Node().Screen().Children({
            SafeArea().Children({
                Node("TopLeftPanel").At(Align::TopLeft, {margin, -margin}).Row({.Spacing = 8}).Fit()
                    .Into(&Self::_topLeftPanel).Children({
                    RoundButton("BackButton", Types::Icon::ArrowLeft).Into(&Self::_backButton),
                    RoundButton("DevButton", Types::Icon::Wrench).Into(&Self::_devButton),
                }),
                Node("TopRightPanel").At(Align::TopRight, {-margin, -margin}).Row({.Spacing = 8}).Fit()
                    .Into(&Self::_topRightPanel).Children({
                    RoundButton("ElementListButton", Types::Icon::ElementList).Into(&Self::_elementListButton),
                    RoundButton("SettingsButton", Types::Icon::Gear).Into(&Self::_settingsButton),
                }),
                Node("BottomLeftPanel").At(Align::BottomLeft, {margin, margin}).Row().Fit()
                    .Into(&Self::_bottomLeftPanel).Children({
                    Node("PartyPanelParent").Fit().Row().Into(&Self::_partyPanelParent),
                }),
                Node("BottomRightPanel").At(Align::BottomRight, {-margin, margin}).Row().Fit()
                    .Into(&Self::_bottomRightPanel).Children({
                    ActionButton("BuildButton", BuildButtonLook()).Into(&Self::_buildButton),
                }),
            }),
        });
    // clang-format on
}

// The flag is stored before the button is tested, so the state is kept even while there is no
// button, and before ButtonText is called, which chooses its words by it.
void HomeDuzeScreenPresentation::SetNoMoreSteps(bool noMoreSteps) {
    _noMoreSteps = noMoreSteps;
    if (!_buildButton) return;
    // Read before the options are replaced and put back at the end, so the new look shows the same
    // progress. The field is a fraction and SetProgress takes percent: 0.4 goes back as 40.
    const float progress = _progress;
    ButtonOptions look = noMoreSteps ? WaitButtonLook() : BuildButtonLook();
    look.text = ButtonText();
    _buildButton->SetOptions(look);
    // While waiting, the button cannot be used to continue.
    _buildButton->SetEnabled(!noMoreSteps);
    SetProgress(progress * 100);
}

// The flag is remembered, so later look changes keep the choice. While there are no more steps,
// the wait text wins over it.
void HomeDuzeScreenPresentation::ShowBuildText(bool show) {
    _showsBuildText = show;
    if (_buildButton) _buildButton->SetText(ButtonText());
}

// Hides or shows the four corner panels together while another window lies over the screen.
// Calling it twice with the same value changes nothing.
void HomeDuzeScreenPresentation::SetCovered(bool covered) {
    for (RectTransform* panel :
         {_topLeftPanel.Get(), _topRightPanel.Get(), _bottomLeftPanel.Get(), _bottomRightPanel.Get()}) {
        if (!panel) continue;
        // The group is added on the first call and reused afterwards.
        auto* group = panel->GetSceneObject()->GetOrAddComponent<CanvasGroup>();
        group->SetAlpha(covered ? 0 : 1);
        // Alpha 0 just makes the buttons invisible; without this and the next line they would
        // still take touches meant for the window on top.
        group->SetInteractable(!covered);
        group->SetBlocksRaycasts(!covered);
    }
}

// A disabled hourglass alone does not tell a child why nothing happens.
std::string HomeDuzeScreenPresentation::ButtonText() const {
    // Waiting comes first, then the build text if it was asked for, else an empty label. Without a
    // localization service the label is empty too.
    ILocalizationService* localization = GetLocalizationService();
    if (!localization) return {};
    if (_noMoreSteps) return localization->GetString(TermsCollection::SembraWaitAction, true);
    return _showsBuildText ? localization->GetString(TermsCollection::SembraBuildAction, true) : std::string();
}

void HomeDuzeScreenPresentation::OnCreate() {
    BaseDuzeScreenPresentation::OnCreate();
    SetDevButtonActive(false);
    const std::pair<MorvikButton*, Event<>*> wiring[] = {{_backButton, &BackButtonClickedEvent},
                                                         {_settingsButton, &SettingsButtonClickedEvent},
                                                         {_elementListButton, &ElementListButtonClickedEvent},
                                                         {_devButton, &DevButtonClickedEvent},
                                                         {_buildButton, &ContinueButtonClickedEvent}};
    // Each handler copies the pointer to its event, so it outlives the local array and reaches
    // subscribers added after this point. The events are members of this object, so the pointers
    // hold as long as it does.
    for (const auto& [button, event] : wiring)
        if (button) button->OnClick += Bind(this, [event] { (*event)(); });
}

void HomeDuzeScreenPresentation::OnLateUpdate() {
    BaseDuzeScreenPresentation::OnLateUpdate();
    // Ties the device's back key to the back button, so the key takes the same route as a tap,
    // including the question before leaving.
    if (_backButton) ClickOnBackKey(_backButton->GetSceneObject());
}

namespace {

const Ui::ViewTemplate<HomeDuzeScreenPresentation> TEMPLATE{"Presentations/CoBuilding/HomeDuzeScreen"};

/// The hub's home: from here the builder goes back to building, leaves, changes settings, opens the parts list or
/// invites one more builder.
class HomeDuzeScreenControl final : public BaseDuzeScreenControl<HomeDuzeScreenPresentation, HomeDuzeScreenAbstraction>,
                                    public virtual IHomeDuzeScreenControl {
public:
    using BaseDuzeScreenControl::BaseDuzeScreenControl;

    void Show(Action<> onComplete) override {
        // Stamped before the base class shows the screen, so the time spent includes the showing
        // itself.
        _homeScreenEnteredTime = Time::Real();
        // State and progress may have changed while the screen was away, so both are put on the
        // button before it appears.
        Presentation->SetNoMoreSteps(_noMoreSteps);
        Presentation->SetProgress(SessionProgress(Abstraction->ConnectionManager()));
        BaseDuzeScreenControl::Show(Bind(this, [this, onComplete = std::move(onComplete)] {
            if (IConnectionManager* connection = Abstraction->ConnectionManager())
                connection->ActionsHandler().SendRequestBuildersInSession().Forget();
            if (onComplete) onComplete();
        }));
    }
    // Restarts the clock as Show does, but leaves the button as it was last set and requests no
    // builders.
    void ShowImmediate(Action<> onComplete) override {
        _homeScreenEnteredTime = Time::Real();
        BaseDuzeScreenControl::ShowImmediate(std::move(onComplete));
    }

    // The control keeps its own copy so that Show can apply it again. The party panel is told as
    // well, since a builder without steps counts as idle there.
    void SetNoMoreSteps(bool noMoreSteps) override {
        _noMoreSteps = noMoreSteps;
        Presentation->SetNoMoreSteps(noMoreSteps);
        if (_partyPanel) _partyPanel->SetUserIdle(noMoreSteps);
    }
    bool IsNoMoreStepsActive() const override { return _noMoreSteps; }
    void ShowBuildText(bool show) override { Presentation->ShowBuildText(show); }

    void Notify(EventArgument& event) override {
        if (event.Is<PartyPanelPinCodeButtonClickedEventArgument>()) {
            OpenPartyCodeScreen();
            RaiseToParent(PartyPanelAddUserButtonClickedTrackingEventArgument{});
        } else if (event.Is<HideSettingsPanelEventArgument>()) {
            if (_settingsPanel) _settingsPanel->HideImmediate();
            // The flag has to change before UpdateCovered, which reads it.
            _showsSettings = false;
            UpdateCovered();
        } else if (event.Is<PartyCodeScreenDismissedEventArgument>()) {
            ClosePartyCodeScreen();
        } else if (event.Is<ShowSettingsPanelEventArgument>()) {
            if (_settingsPanel) _settingsPanel->ShowImmediate();
            // Stays false without a panel; otherwise the buttons would vanish with nothing on top
            // to bring them back.
            _showsSettings = _settingsPanel != nullptr;
            UpdateCovered();
        } else if (event.Is<DuzeBackButtonClickedEventArgument>()) {
            // A back click does not leave at once: it opens a popup, and the exit is raised from
            // that popup's callback.
            AskToQuit();
        }
        // The base class gets every event, also those handled above.
        BaseDuzeScreenControl::Notify(event);
    }

protected:
    void Construct() override {
        BaseDuzeScreenControl::Construct();
        // The child agents come before the subscriptions, so a handler that reaches for the panels
        // finds them already created.
        CreateAgents();
        Presentation->BackButtonClickedEvent += Bind(this, [this] { Raise(DuzeBackButtonClickedEventArgument{}); });
        Presentation->SettingsButtonClickedEvent += Bind(this, [this] { Raise(ShowSettingsPanelEventArgument{}); });
        Presentation->ElementListButtonClickedEvent +=
            Bind(this, [this] { Raise(DuzeElementsListButtonClickedArgument{}); });
        Presentation->ContinueButtonClickedEvent += Bind(this, &HomeDuzeScreenControl::OnContinue);
        if (IConnectionManager* connection = Abstraction->ConnectionManager()) {
            connection->OnNoMoreStepsEnded += Bind(this, &HomeDuzeScreenControl::OnNoMoreStepsEnded);
            connection->OnSessionCompleted += Bind(this, &HomeDuzeScreenControl::OnSessionCompleted);
        }
        Abstraction->OnProgressUpdate += Bind(this, &HomeDuzeScreenControl::OnProgressUpdate);
        // Comes after the subscription above, so no progress message finds the event without its
        // listener.
        Abstraction->Listen();
    }

    void OnDispose() override {
        // These events belong to this screen's own presentation and can be emptied whole. The
        // connection may have other listeners, so there just this control's handlers are removed.
        Presentation->BackButtonClickedEvent.Clear();
        Presentation->SettingsButtonClickedEvent.Clear();
        Presentation->ElementListButtonClickedEvent.Clear();
        Presentation->ContinueButtonClickedEvent.Clear();
        if (IConnectionManager* connection = Abstraction->ConnectionManager()) {
            connection->OnNoMoreStepsEnded -= Bind(this, &HomeDuzeScreenControl::OnNoMoreStepsEnded);
            connection->OnSessionCompleted -= Bind(this, &HomeDuzeScreenControl::OnSessionCompleted);
        }
        Abstraction->OnProgressUpdate -= Bind(this, &HomeDuzeScreenControl::OnProgressUpdate);
    }

private:
    void CreateAgents() {
        _settingsPanel = CreateChild<ISettingsPanelControl>(
            CreateSettingsPanelOptions{.FranchiseData = Abstraction->VarnelFranchiseData(),
                                       .SettingsController = Abstraction->PlatformAppSettingsController(),
                                       .IsInNaturalCanvas = true},
            SortOrderArgument::Above(GetUIPresentationSortOrder()));
        // Unlike the settings panel, this one is given a parent inside the presentation, so it
        // sits among the screen's own panels.
        _partyPanel = CreateChild<IPartyPanelControl>(
            PartyPanelOptions{Abstraction->VarnelFranchiseData(), Abstraction->ConnectionManager()},
            SortOrderArgument::Above(GetUIPresentationSortOrder()), Presentation->GetPartyPanelParent());
    }

    // Counts from the latest Show or ShowImmediate: shown at 100 and asked at 130, it gives 30.
    double SecondsOnScreen() const { return Time::Real() - _homeScreenEnteredTime; }

    void OnContinue() {
        DuzeContinueButtonClickedEventArgument event;
        event.TimeSpent = SecondsOnScreen();
        Raise(std::move(event));
    }

    void OnProgressUpdate(float progress) { Presentation->SetProgress(progress); }

    // The popup tells the child to tap the button by its words, so the button carries them, also on a hub that came
    // without them.
    void OnNoMoreStepsEnded(const std::shared_ptr<Session>&, const std::shared_ptr<BuildStep>&) {
        // Whatever popup is up is closed first, so it does not stay beside the one raised next.
        if (IPopupManagerControl* popups = Abstraction->PopupManagerControl(); popups && popups->HasActivePopup())
            popups->ClosePopup();
        Raise(PopupEventArgument(PopupArguments{.PopupName = CLOSE_NO_MORE_STEPS_POPUP}));
        // The order matters little to the eye but both calls are needed: while the wait state
        // holds, this one just stores the flag and the label still says wait;
        // SetNoMoreSteps(false) then rebuilds the button with the build text.
        Presentation->ShowBuildText(true);
        SetNoMoreSteps(false);
    }

    // With no popup up the state stays: the hub closes its own popup when the celebration starts.
    void OnSessionCompleted(const std::shared_ptr<Session>&) {
        IPopupManagerControl* popups = Abstraction->PopupManagerControl();
        // The wait state is part of the test so that a popup opened for another reason, such as
        // the question before leaving, is not closed when nobody is waiting.
        if (!popups || !popups->HasActivePopup() || !_noMoreSteps) return;
        popups->ClosePopup();
        SetNoMoreSteps(false);
    }

    void AskToQuit() {
        const IConnectionManager* connection = Abstraction->ConnectionManager();
        // The session is passed as a plain pointer, null without a connection or session, and that
        // pointer does not keep it alive.
        Raise(PopupEventArgument(LeavingParty::Popup(connection ? connection->Session().get() : nullptr,
                                                     Abstraction->LocalizationService(), Bind(this, [this] {
                                                         DuzeHomeExitEventArgument event;
                                                         // Measured when the callback runs, so the time spent
                                                         // looking at the popup counts too.
                                                         event.TimeSpent = SecondsOnScreen();
                                                         Raise(std::move(event));
                                                     }))));
    }

    // Worked out from both windows each time, so closing one leaves the buttons hidden while the
    // other is still open. Call it after any change to either field.
    void UpdateCovered() { Presentation->SetCovered(_showsSettings || _partyCodeScreen); }

    void OpenPartyCodeScreen() {
        // A window that is already open is shown again instead of being created twice; the buttons
        // are covered by then.
        if (_partyCodeScreen) return _partyCodeScreen->ShowImmediate();
        CreatePartyCodeScreenOptions options{.ConnectionManager = Abstraction->ConnectionManager(),
                                             .SkuDataLoader = Abstraction->SkuDataLoader(),
                                             .LocalizationService = Abstraction->LocalizationService(),
                                             .VarnelFranchiseData = Abstraction->VarnelFranchiseData()};
        RectTransform* canvas = Abstraction->OldScaleCanvas();
        // The canvas is optional; without one the window is created with no explicit parent.
        // Either way it takes the top sort order.
        _partyCodeScreen = canvas ? CreateChild<IPartyCodeScreenControl>(options, SortOrderArgument::Top(), canvas)
                                  : CreateChild<IPartyCodeScreenControl>(options, SortOrderArgument::Top());
        if (_partyCodeScreen) _partyCodeScreen->ShowImmediate();
        // Runs after the assignment because it tests the pointer: if no window was created, the
        // buttons stay visible.
        UpdateCovered();
    }

    // Runs inside the window's own event; its memory goes at the end of the frame.
    void ClosePartyCodeScreen() {
        // Emptying the field first makes a second dismissal during the steps below return early,
        // and lets UpdateCovered see the window as gone. The local reference keeps the window
        // alive until this method ends.
        const Ref<IPartyCodeScreenControl> screen = std::exchange(_partyCodeScreen, nullptr);
        if (!screen) return;
        // Taken out of the children before it is disposed, so this control no longer lists a dead
        // child.
        RemoveChild(screen.Get());
        screen->HideImmediate();
        screen->Dispose();
        UpdateCovered();
    }

    Ref<ISettingsPanelControl> _settingsPanel;
    Ref<IPartyPanelControl> _partyPanel;
    // Null unless the window is open; UpdateCovered relies on that.
    Ref<IPartyCodeScreenControl> _partyCodeScreen;
    bool _noMoreSteps = false;
    bool _showsSettings = false;
    // Real time in seconds at the latest showing; the base for each TimeSpent.
    double _homeScreenEnteredTime = 0;
};

// Describes how a home screen is put together on request: the factory supplies the view, a new
// abstraction takes the request's options, and the control joins both under the request's parent.
const AgentKind<IHomeDuzeScreenControl, CreateHomeDuzeScreenOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<HomeDuzeScreenPresentation>(request);
        return Make<HomeDuzeScreenControl>(view, Make<HomeDuzeScreenAbstraction>(request.Options), request.Parent);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
