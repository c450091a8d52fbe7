#include "agents/top-panel/ITopPanelControl.h"
#include "co-building/avatars/IAvatarBubbleControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/launcher/party-panel/IPartyPanelControl.h"
#include "co-building/launcher/party-panel/PartyPanelPresentation.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/core/Limits.h"
#include "framework/agents/ShowHideControl.h"

namespace QudaPlatform::CoBuilding {
namespace {

using SessionRef = std::shared_ptr<Session>;
using BuilderRef = std::shared_ptr<Builder>;

/// Turns the server's session messages into the panel's own notifications.
class PartyPanelAbstraction final : public Abstraction {
public:
    explicit PartyPanelAbstraction(PartyPanelOptions options) : _options(std::move(options)) {}

    Event<const SessionRef&, const BuilderRef&> OnBuilderJoined, OnBuilderLeft, OnBuilderChanged;
    Event<const SessionRef&> OnSessionJoined, OnLoadingFinished;

    IConnectionManager* ConnectionManager() const { return _options.ConnectionManager; }
    CoBuilding::VarnelFranchiseData* VarnelFranchiseData() const { return _options.VarnelFranchiseData; }

    void Listen() {
        if (IConnectionManager* connection = ConnectionManager()) {
            connection->OnSessionMessage += Bind(this, &PartyPanelAbstraction::OnSessionMessage);
            connection->OnLoadingDone += Bind(this, &PartyPanelAbstraction::OnLoadingDone);
        }
    }

    void Dispose() override {
        if (IConnectionManager* connection = ConnectionManager()) {
            connection->OnSessionMessage -= Bind(this, &PartyPanelAbstraction::OnSessionMessage);
            connection->OnLoadingDone -= Bind(this, &PartyPanelAbstraction::OnLoadingDone);
        }
    }

private:
    void OnSessionMessage(const std::string& opCode, const SessionRef& session, const BuilderRef& builder) {
        if (opCode == WebSocketMessageBroadcast::MessageSessionJoined)
            OnSessionJoined(session);
        else if (opCode == WebSocketMessageBroadcast::MessageBuilderJoinedSession)
            OnBuilderJoined(session, builder);
        else if (opCode == WebSocketMessageBroadcast::MessageAvatarChanged)
            OnBuilderChanged(session, builder);
        else if (opCode == WebSocketMessageBroadcast::MessageBuilderLeftSession)
            OnBuilderLeft(session, builder);
    }
    void OnLoadingDone() { OnLoadingFinished(ConnectionManager() ? ConnectionManager()->Session() : nullptr); }

    PartyPanelOptions _options;
};

/// Keeps one bubble for each builder of the session, this device's first, and asks for the party code when the
/// add button is pressed. A top panel can hold it too.
class PartyPanelControl final : public ShowHideControl<IPartyPanelPresentation, PartyPanelAbstraction>,
                                public virtual IPartyPanelControl,
                                public virtual ITopPanelElement {
public:
    using ShowHideControl::ShowHideControl;

    RectTransform* GetRectTransform() const override { return Presentation->GetRectTransform(); }
    // The panel stays its creator's to dispose.
    void OnTopPanelDispose() override {}

    void SetShowAddUserButton(bool show) override { Presentation->SetShowAddUserButton(show); }

    // A tap on a bubble agent below the panel asks for the code too.
    void Notify(EventArgument& event) override {
        if (event.Is<AvatarIconClickedEventArgument>()) Raise(PartyPanelPinCodeButtonClickedEventArgument{});
        Control::Notify(event);
    }

    // Without the player's bubble there is nothing to mark.
    void SetUserIdle(bool isIdle) override {
        IConnectionManager* connection = Abstraction->ConnectionManager();
        const SessionRef session = connection ? connection->Session() : nullptr;
        if (!session) return;
        for (const BuilderRef& builder : session->Builders())
            if (builder->IsPlayer(*session)) return Presentation->SetUserIdle(*builder, isIdle);
    }

    void Show(Action<> onComplete) override {
        Refresh();
        ShowHideControl::Show(std::move(onComplete));
    }
    void ShowImmediate(Action<> onComplete) override {
        Refresh();
        ShowHideControl::ShowImmediate(std::move(onComplete));
    }

protected:
    void Construct() override {
        Control::Construct();
        if (const CoBuilding::VarnelFranchiseData* theme = Abstraction->VarnelFranchiseData())
            Presentation->SetAvatarsData(theme->GetAvatarsData());
        Presentation->OnAddToPartyButtonClicked +=
            Bind(this, [this] { Raise(PartyPanelPinCodeButtonClickedEventArgument{}); });
        Presentation->OnAvatarClicked += Bind(this, &PartyPanelControl::OnAvatarClicked);
        Abstraction->OnBuilderJoined += Bind(this, &PartyPanelControl::OnBuilderJoined);
        Abstraction->OnBuilderLeft += Bind(this, &PartyPanelControl::OnBuilderLeft);
        Abstraction->OnSessionJoined += Bind(this, &PartyPanelControl::OnSessionUpdate);
        if (IConnectionManager* connection = Abstraction->ConnectionManager())
            connection->OnSessionBuilders += Bind(this, &PartyPanelControl::OnBuildersAnswer);
        Abstraction->OnLoadingFinished += Bind(this, &PartyPanelControl::OnSessionUpdate);
        Abstraction->OnBuilderChanged += Bind(this, [this](const SessionRef&, const BuilderRef& builder) {
            if (builder) Presentation->BuilderChanged(*builder, false);
        });
        Abstraction->Listen();
    }

    void OnDispose() override {
        Presentation->OnAddToPartyButtonClicked.Clear();
        Presentation->OnAvatarClicked -= Bind(this, &PartyPanelControl::OnAvatarClicked);
        if (IConnectionManager* connection = Abstraction->ConnectionManager())
            connection->OnSessionBuilders -= Bind(this, &PartyPanelControl::OnBuildersAnswer);
        // A top panel that holds the panel lets go of it.
        Destroyed(this);
    }

private:
    void OnSessionUpdate(const SessionRef& session) {
        if (!session) return;
        for (const BuilderRef& builder : session->Builders())
            Presentation->AddBuilder(builder, builder->IsPlayer(*session), false);
    }

    void OnBuildersAnswer(const std::vector<BuilderRef>&) {
        IConnectionManager* connection = Abstraction->ConnectionManager();
        if (const SessionRef session = connection ? connection->Session() : nullptr)
            Presentation->RefreshBuildersList(*session, _away);
    }

    // A builder who comes back is the one who went; one who takes the place of a builder who went is somebody else.
    void OnBuilderJoined(const SessionRef&, const BuilderRef& builder) {
        if (!builder) return;
        for (const BuilderRef& gone : _away) {
            if (gone->BuilderIndex == builder->BuilderIndex && !gone->IsSameBuilder(builder.get()))
                Presentation->RemoveBuilder(*gone);
        }
        std::erase_if(_away, [&](const BuilderRef& gone) {
            return gone->BuilderIndex == builder->BuilderIndex || gone->IsSameBuilder(builder.get());
        });
        Presentation->AddBuilder(builder, false, false);
        Presentation->SetAway(*builder, false);
    }

    // A builder who leaves may come back into the seat that the party keeps for them, as a builder whose link dropped
    // does: the bubble stays, marked away, as the hand-over screen shows them.
    void OnBuilderLeft(const SessionRef& session, const BuilderRef& builder) {
        if (!builder) return;
        if (session && builder->IsPlayer(*session)) return Presentation->RemoveBuilder(*builder);
        // The seat is kept for the builder who went from it last, and no more seats than a session holds builders.
        std::erase_if(_away, [&](const BuilderRef& gone) {
            return gone->BuilderIndex == builder->BuilderIndex || gone->IsSameBuilder(builder.get());
        });
        if (_away.size() >= Limits::MOST_CO_BUILDING_BUILDERS) _away.erase(_away.begin());
        _away.push_back(builder);
        Presentation->AddBuilder(builder, false, true);
        Presentation->SetAway(*builder, true);
    }

    void OnAvatarClicked(int avatarIndex) { Raise(PartyPanelAvatarClickedTrackingEventArgument(avatarIndex)); }

    void Refresh() {
        Presentation->RemoveAllBuilders();
        IConnectionManager* connection = Abstraction->ConnectionManager();
        const SessionRef session = connection ? connection->Session() : nullptr;
        if (!session) return;
        for (const BuilderRef& builder : session->Builders())
            Presentation->AddBuilder(builder, builder->IsPlayer(*session), true);
        for (const BuilderRef& builder : _away) {
            Presentation->AddBuilder(builder, false, true);
            Presentation->SetAway(*builder, true);
        }
    }

    /// The builders heard leaving the party who have not come back, in the order in which they went.
    std::vector<BuilderRef> _away;
};

const AgentKind<IPartyPanelControl, PartyPanelOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                   auto& request) {
    auto* view = factory.View<PartyPanelPresentation>(request);
    return Make<PartyPanelControl>(view, Make<PartyPanelAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
