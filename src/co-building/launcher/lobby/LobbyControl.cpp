/*
 * Runs the lobby screen by turning the state of the current session into what the view shows: how
 * many builders are in, whether this device's builder is the host, and whether the party is full.
 * Construct seeds that state, creates the party code viewer and the avatar ring as children, and
 * subscribes to session messages until OnDispose. Each message about a builder coming or going
 * then updates the viewer, the view and the ring in turn. Both ways of showing the screen read the
 * host role afresh, and RefreshLobbyState follows the setters it depends on.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/avatars/IAvatarBubbleControl.h"
#include "co-building/avatars/IAvatarLayoutControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/launcher/lobby/ILobbyControl.h"
#include "co-building/launcher/lobby/LobbyPresentation.h"
#include "co-building/launcher/party-code/IPartyCodeViewerControl.h"
#include "co-building/launcher/party-code/PartyCodeViewerPresentation.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/core/Log.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/Sounds.h"
#include "services/localization/LocalizationService.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Ceiling of CountOf, whatever number of builders the session lists.
constexpr int MAX_COUNTED_BUILDERS = 10;
// Used when the request for the recommended number fails, so that the view still gets one.
constexpr int FALLBACK_RECOMMENDED_BUILDERS = 3;
constexpr auto JOINING_SOUND = "vn_builder_joining";
constexpr auto LEAVING_SOUND = "vn_builder_leaving";
constexpr auto NEW_HOST_POPUP = "NewHostPopup";

// Rising when somebody comes, falling when somebody goes.
const LibrarySound BUILDER_JOINING(AudioLibrary::VARNEL, JOINING_SOUND, Melody({0, 4, 7, 12}, 0.08f, 0.3f));
const LibrarySound BUILDER_LEAVING(AudioLibrary::VARNEL, LEAVING_SOUND, Melody({7, 3, 0}, 0.1f, 0.3f));

/// The lobby's data: whether this device has an earlier session of the product.
class LobbyAbstraction final : public BaseLauncherScreenAbstraction {
public:
    explicit LobbyAbstraction(const LobbyControlCreateOptions& options)
        : BaseLauncherScreenAbstraction(options), _sku(options.Sku) {}

    // Construct turns this into the number of builders needed to start. Without a settings
    // controller the answer is false, as for a product with no stored session id.
    bool GetHasProgress() const {
        const VarnelSettingsController* settings = SettingsController.Get();
        return settings && !settings->GetSessionId(_sku).empty();
    }

private:
    std::string _sku;
};

/// Follows the builders who come and go, lets the host start once enough are in, and shows the party code for more.
class LobbyControl final : public BaseLauncherScreenControl<ILobbyPresentation, LobbyAbstraction>,
                           public virtual ILobbyControl {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

    // The role and the lobby state are set before the base class shows the screen, so that it does
    // not appear with those of an earlier moment. onComplete is handed on to the avatar layout's
    // show when there is a layout, and is called here only when there is none; it may be empty.
    void Show(Action<> onComplete) override {
        RaiseBackButtonState();
        RefreshHost();
        AskRecommendedBuilders();
        Presentation->RefreshLobbyState();
        if (_partyCodeViewerControl) _partyCodeViewerControl->Show({});
        // The layout's own show is what puts the box picture in the ring.
        BaseLauncherScreenControl::Show(Bind(this, [this, onComplete = std::move(onComplete)] {
            if (_avatarLayout)
                _avatarLayout->Show(onComplete);
            else if (onComplete)
                onComplete();
        }));
    }

    // Does the same work as Show, but ends in the layout's immediate variant. The party code
    // viewer is shown the ordinary way in both.
    void ShowImmediate(Action<> onComplete) override {
        RefreshHost();
        AskRecommendedBuilders();
        Presentation->RefreshLobbyState();
        RaiseBackButtonState();
        if (_partyCodeViewerControl) _partyCodeViewerControl->Show({});
        BaseLauncherScreenControl::ShowImmediate(Bind(this, [this, onComplete = std::move(onComplete)] {
            if (_avatarLayout)
                _avatarLayout->ShowImmediate(onComplete);
            else if (onComplete)
                onComplete();
        }));
    }

    // An avatar click from a child is replaced by the lobby's own event, which keeps the icon
    // index; the child's event itself goes no further. Other events pass through unchanged.
    void Notify(EventArgument& event) override {
        if (const auto* change = event.As<ChangeAvatarClickedEventArgument>()) {
            LobbyChangeAvatarClickedEventArgument lobbyEvent;
            lobbyEvent.IconIndex = change->IconIndex;
            return BaseLauncherScreenControl::Notify(lobbyEvent);
        }
        BaseLauncherScreenControl::Notify(event);
    }

protected:
    void Construct() override {
        BaseLauncherScreenControl::Construct();
        Presentation->CheckLayoutOrientation();
        HideImmediate({});
        Presentation->StartClicked += Bind(this, [this] { Raise(LobbyStartSessionEventArgument{}); });
        // The start button appears where the wait button was: a guest who became host is told why. The view also
        // hears of the host who opened the lobby.
        Presentation->NewHost += Bind(this, [this] {
            // The flag tells a promotion from an opening: a guest's earlier RefreshHost has set
            // it, so becoming host raises the popup, while for the builder who hosted from the
            // start it is still false.
            if (_wasGuest) Raise(PopupEventArgument(PopupArguments{.PopupName = NEW_HOST_POPUP}));
        });
        // With no session yet there is nothing to seed, and the count waits for the first session
        // message. NewHost is already subscribed at this point, so the role set here reaches the
        // handler above.
        if (const std::shared_ptr<Session> session = CurrentSession()) {
            RefreshHost();
            Presentation->SetCurrentBuildersCount(static_cast<int>(session->Builders().size()));
            Presentation->RefreshLobbyState();
            // One builder is enough when this device has a stored session of the product;
            // otherwise it takes two.
            Presentation->SetBuilderCountToStart(Abstraction->GetHasProgress() ? 1 : 2);
        }
        CreatePartyCodeViewer();
        CreateAvatarLayout();
        if (IConnectionManager* connection = Abstraction->ConnectionManager.Get())
            connection->OnSessionMessage += Bind(this, &LobbyControl::OnSessionMessage);
    }

    void OnDispose() override {
        // Repeats the Bind of Construct with the same object and method, which identifies the
        // handler to remove.
        if (IConnectionManager* connection = Abstraction->ConnectionManager.Get())
            connection->OnSessionMessage -= Bind(this, &LobbyControl::OnSessionMessage);
        BaseLauncherScreenControl::OnDispose();
    }

    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<LobbyBackButtonEventArgument>();
    }

private:
    // Null without a connection manager as well as without a session, so callers have to check.
    std::shared_ptr<Session> CurrentSession() const {
        IConnectionManager* connection = Abstraction->ConnectionManager.Get();
        return connection ? connection->Session() : nullptr;
    }

    void RefreshHost() {
        const std::shared_ptr<Session> session = CurrentSession();
        const std::shared_ptr<Builder> me = session ? session->GetMyBuilder() : nullptr;
        const bool isHost = me && session->IsHost(*me);
        // Only a builder who is known and is not the host counts as a guest. A missing session or
        // builder also gives isHost false, but must not set the flag, or the host could later be
        // told of a promotion that never took place. Nothing sets it back to false.
        if (me && !isHost) _wasGuest = true;
        Presentation->SetIsHost(isHost);
    }

    void RaiseBackButtonState() {
        LauncherBackButtonSetStateEventArgument event;
        event.Interactable = true;
        // Goes through this class's own Notify, where it fails the avatar check and is passed on
        // to the base.
        Notify(event);
    }

    void AskRecommendedBuilders() {
        // The answer also carries the maximum, which is ignored here; fullness is judged by the
        // session's MaxBuilders instead.
        Abstraction->GetRecommendedAndMaxBuilders(
            Bind(this, [this](int recommended, int) { Presentation->SetRecommendedBuilders(recommended); }),
            Bind(this, [this] { Presentation->SetRecommendedBuilders(FALLBACK_RECOMMENDED_BUILDERS); }));
    }

    void CreatePartyCodeViewer() {
        const std::shared_ptr<Session> session = CurrentSession();
        PartyCodeViewerControlCreateOptions options{.ConnectionManager = Abstraction->ConnectionManager,
                                                    .LocalizationService = Presentation->GetLocalizationService(),
                                                    .VarnelFranchiseData =
                                                        VarnelAgentFactory::Theme(Abstraction->FranchiseManager.Get())};
        RectTransform* parent = Presentation->GetPartyViewerRectTransform();
        _partyCodeViewerControl = CreateChild<IPartyCodeViewerControl>(
            options, SortOrderArgument{GetUIPresentationSortOrder(), SortOrderArgument::InsertType::NoOverride},
            parent);
        // The viewer's view can be looked up only once the control has been created under this
        // parent. It is then moved to the place among its siblings that the presentation asks for.
        if (parent)
            if (auto* viewer = parent->GetComponentInChildren<PartyCodeViewerPresentation>())
                viewer->GetTransform()->SetSiblingIndex(Presentation->GetPinViewerOrderIndex());
        if (!_partyCodeViewerControl) return;
        _partyCodeViewerControl->SetShouldShowDescription(false);
        // Sets the starting state; OnSessionMessage keeps it current afterwards.
        if (session) _partyCodeViewerControl->SetSessionFull(CountOf(*session) == session->MaxBuilders);
    }

    /// Only the first ten builders count, and not one who has just left: the server keeps listing a builder whose link
    /// was lost while it keeps its place, and the ring shows it no more.
    static int CountOf(const Session& session, const Builder* gone = nullptr) {
        // Empty entries are skipped, and the departed builder is matched by IsSameBuilder rather
        // than by pointer. With five listed and one of them gone the count is 4; with twelve
        // present the error is logged and 10 is returned.
        const int count = static_cast<int>(std::ranges::count_if(session.Builders(), [&](const auto& builder) {
            return builder && !(gone && builder->IsSameBuilder(gone));
        }));
        if (count > MAX_COUNTED_BUILDERS) Log::Error("More than 10 builders in session.");
        return std::min(count, MAX_COUNTED_BUILDERS);
    }

    void CreateAvatarLayout() {
        IConnectionManager* connection = Abstraction->ConnectionManager.Get();
        // Without a connection the layout is created with no builder and no connection manager.
        AvatarLayoutControlCreateOptions options{.Builder = connection ? connection->GetMyBuilder() : nullptr,
                                                 .ConnectionManager = connection,
                                                 .SkuDataLoader = Abstraction->SkuLoader(),
                                                 .VarnelFranchiseData =
                                                     VarnelAgentFactory::Theme(Abstraction->FranchiseManager.Get())};
        _avatarLayout = CreateChild<IAvatarLayoutControl>(
            std::move(options),
            SortOrderArgument{GetUIPresentationSortOrder(), SortOrderArgument::InsertType::NoOverride},
            Presentation->GetAvatarLayoutRectTransform());
        _avatarLayout->SetEnableChangeAvatar(false);
        _avatarLayout->SetShouldShowHostBadge(false);
    }

    void OnSessionMessage(const std::string& opCode, const std::shared_ptr<Session>& session,
                          const std::shared_ptr<Builder>& builder) {
        // Other messages leave the lobby as it is, as does one that brings no session.
        if (!session || (opCode != WebSocketMessageBroadcast::MessageBuilderJoinedSession &&
                         opCode != WebSocketMessageBroadcast::MessageSessionJoined &&
                         opCode != WebSocketMessageBroadcast::MessageBuilderLeftSession))
            return;
        // The builder is left out only for a leave message; for a join it is the newcomer and has
        // to be counted. If four are still listed when one leaves a party of four, the count is 3
        // and the party is no longer full.
        const int count =
            CountOf(*session, opCode == WebSocketMessageBroadcast::MessageBuilderLeftSession ? builder.get() : nullptr);
        // MessageSessionJoined refreshes the lobby like the other two but plays no sound.
        if (IAudioManager* audio = GetAudioManager()) {
            if (opCode == WebSocketMessageBroadcast::MessageBuilderJoinedSession)
                audio->PlaySfxForId(JOINING_SOUND, 0, false);
            if (opCode == WebSocketMessageBroadcast::MessageBuilderLeftSession)
                audio->PlaySfxForId(LEAVING_SOUND, 0, false);
        }
        if (_partyCodeViewerControl) _partyCodeViewerControl->SetSessionFull(count == session->MaxBuilders);
        // The role and the count are both handed over before RefreshLobbyState, so that the
        // refresh does not work from one new value and one old.
        RefreshHost();
        Presentation->SetCurrentBuildersCount(count);
        Presentation->RefreshLobbyState();
        if (_avatarLayout) _avatarLayout->Show({});
    }

    // Both children are empty until Construct has created them, which is why their users check
    // them first.
    Ref<IPartyCodeViewerControl> _partyCodeViewerControl;
    Ref<IAvatarLayoutControl> _avatarLayout;
    /// This device's builder was a guest in this lobby.
    bool _wasGuest = false;
};

// Registers how a lobby is built from a request: the view comes from the factory first, since the
// control takes it at construction along with the data object made from the same options.
const AgentKind<ILobbyControl, LobbyControlCreateOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                      auto& request) {
    auto* view = factory.View<LobbyPresentation>(request);
    view->GetSceneObject()->Name = "Lobby";
    return Make<LobbyControl>(view, Make<LobbyAbstraction>(request.Options), request.Parent, factory.AudioManager,
                              request.Options);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
