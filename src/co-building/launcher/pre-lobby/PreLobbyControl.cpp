/*
 * Ties the pre-lobby screen to the connection's session. The abstraction subscribes to the
 * connection's session messages and passes each on as an update; the control turns an update into
 * a builder count for the view and a full-or-not state for the party-code viewer, its child. At
 * construction the same two values are taken once from the session already there, since updates
 * only come with later messages. A click on the start button and the back button leave as event
 * arguments for the parent side to act on.
 */
#include "co-building/connection/IConnectionManager.h"
#include "co-building/launcher/party-code/IPartyCodeViewerControl.h"
#include "co-building/launcher/party-code/PartyCodeViewerPresentation.h"
#include "co-building/launcher/pre-lobby/IPreLobbyControl.h"
#include "co-building/launcher/pre-lobby/PreLobbyPresentation.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "services/localization/LocalizationService.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// Hears every session message, whatever it is about.
class PreLobbyAbstraction final : public BaseLauncherScreenAbstraction {
public:
    using BaseLauncherScreenAbstraction::BaseLauncherScreenAbstraction;

    Event<const std::shared_ptr<Session>&, const std::shared_ptr<Builder>&> OnSessionUpdate;

    // Kept apart from construction so that the control can subscribe to OnSessionUpdate first.
    // Without a connection it does nothing, and the screen then keeps the count it has.
    void Listen() {
        if (IConnectionManager* connection = ConnectionManager.Get())
            connection->OnSessionMessage += Bind(this, &PreLobbyAbstraction::OnSessionMessage);
    }

    // Takes off the same object-and-method binding that Listen added, before the base is disposed,
    // so that no session message reaches a disposed abstraction.
    void Dispose() override {
        if (IConnectionManager* connection = ConnectionManager.Get())
            connection->OnSessionMessage -= Bind(this, &PreLobbyAbstraction::OnSessionMessage);
        BaseLauncherScreenAbstraction::Dispose();
    }

private:
    void OnSessionMessage(const std::string&, const std::shared_ptr<Session>& session,
                          const std::shared_ptr<Builder>& builder) {
        OnSessionUpdate(session, builder);
    }
};

/// Counts the builders as they come and keeps the party-code viewer told whether there is room for more.
class PreLobbyControl final : public BaseLauncherScreenControl<IPreLobbyPresentation, PreLobbyAbstraction>,
                              public virtual IPreLobbyControl {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

protected:
    void Construct() override {
        BaseLauncherScreenControl::Construct();
        IConnectionManager* connection = Abstraction->ConnectionManager.Get();
        const std::shared_ptr<Session> session = connection ? connection->Session() : nullptr;
        // Without a session the view is given no count at all, rather than a zero, which it would
        // log as invalid.
        if (session) Presentation->SetBuildersCount(static_cast<int>(session->Builders().size()));
        CreatePartyCodeViewer(session);
        Presentation->StartClicked += Bind(this, [this] { Raise(PreLobbyReadyToStartEventArgument{}); });
        Abstraction->OnSessionUpdate += Bind(this, &PreLobbyControl::OnSessionUpdate);
        // Comes last: by now the viewer exists and the handler is attached, so the first message
        // finds both ready.
        Abstraction->Listen();
    }

    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<PreLobbyBackButtonEventArgument>();
    }

private:
    // A null session is allowed: the viewer is still created, and learns whether the party is full
    // from the first update that carries a session.
    void CreatePartyCodeViewer(const std::shared_ptr<Session>& session) {
        PartyCodeViewerControlCreateOptions options{.ConnectionManager = Abstraction->ConnectionManager,
                                                    .LocalizationService = Presentation->GetLocalizationService(),
                                                    .VarnelFranchiseData =
                                                        VarnelAgentFactory::Theme(Abstraction->FranchiseManager.Get())};
        _partyCodeViewerControl = CreateChild<IPartyCodeViewerControl>(
            options, SortOrderArgument{GetUIPresentationSortOrder(), SortOrderArgument::InsertType::NoOverride},
            Presentation->GetPinViewerRectTransform());
        // The viewer is created as a child of the panel, then moved to the place of the panel's
        // marker object, so the layout decides where among its siblings it stands.
        if (RectTransform* panel = Presentation->GetPinViewerRectTransform())
            if (auto* viewer = panel->GetComponentInChildren<PartyCodeViewerPresentation>())
                viewer->GetTransform()->SetSiblingIndex(Presentation->GetPinViewerOrderIndex());
        if (session && _partyCodeViewerControl) _partyCodeViewerControl->SetSessionFull(IsFull(*session));
    }

    // A message without a session leaves the last count standing. Fullness is sent on every
    // update, so the viewer also hears when a place becomes free again.
    void OnSessionUpdate(const std::shared_ptr<Session>& session, const std::shared_ptr<Builder>&) {
        if (!session) return;
        Presentation->SetBuildersCount(static_cast<int>(session->Builders().size()));
        if (_partyCodeViewerControl) _partyCodeViewerControl->SetSessionFull(IsFull(*session));
    }

    static bool IsFull(const Session& session) {
        return static_cast<int>(session.Builders().size()) == session.MaxBuilders;
    }

    Ref<IPartyCodeViewerControl> _partyCodeViewerControl;
};

const AgentKind<IPreLobbyControl, PreLobbyControlCreateOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                            auto& request) {
    auto* view = factory.View<PreLobbyPresentation>(request);
    view->GetSceneObject()->Name = "PreLobby";
    return Make<PreLobbyControl>(view, Make<PreLobbyAbstraction>(request.Options), request.Parent, factory.AudioManager,
                                 request.Options);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
