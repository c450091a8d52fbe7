/*
 * Builds and runs a modal window that sets a party code beside the ring of builders in the
 * session. KIND makes the view, colours it and hands it, with the services, to the control, whose
 * Construct creates the code viewer and the avatar ring inside two nodes of that view. A press on
 * the close button travels from view to control as CloseButtonClicked and is raised again as a
 * dismissed event. Session messages arrive from the connection and become sounds and the viewer's
 * full or not-full look. Construct has to come before the first show, since the two children do
 * not exist until then.
 */
#include "co-building/launcher/party-code/PartyCodeScreenControl.h"

#include "co-building/avatars/IAvatarLayoutControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/launcher/party-code/IPartyCodeViewerControl.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "engine/core/Log.h"
#include "framework/agents/ShowHideControl.h"
#include "services/audio/IAudioManager.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/GradientBackground.h"
#include "ui-kit/effects/ImageEffects.h"

namespace QudaPlatform::CoBuilding {
namespace {

// The same tag goes to the begin and the end of the high refresh rate, so that the end names the
// request that the begin made.
constexpr auto REFRESH_RATE_REQUEST = "debug";
constexpr auto JOINING_SOUND = "vn_builder_joining";
constexpr auto LEAVING_SOUND = "vn_builder_leaving";
// Stands in for the session's own limit while there is no connection or no session to read it
// from.
constexpr int DEFAULT_MAX_BUILDERS = 8;
// Going past this count only writes an error to the log; whether the session is full is decided by
// GetMaxBuilders.
constexpr int MOST_BUILDERS = 10;
constexpr float RING_PARENT_WIDTH = 220;
constexpr float RING_RIGHT_INSET = 60;

/// The modal window: the code on its own panel, the builders under it, and a close button.
class PartyCodeScreenPresentation final : public Presentation {
public:
    // Into ties nodes to the fields that OnCreate, OnEnable and the control use later. The size
    // and the corner radius given here are the phone values, and OnCreate sets both again for the
    // device.
    static Ui::Node Template() {
        using namespace Kit;
        using Self = PartyCodeScreenPresentation;
        // clang-format off
        return Node().Screen().Children({
            Dimmer(),
            // The window's rounded clip holds its gradient too: drawn by the window itself, the gradient kept
            // square corners.
            Node("Window").Size(700, 342).Clip(64).Into(&Self::_rootRectTransform).Children({
                RawPicture("Gradient").Stretch()
                    .With([](RadialGradientBackground& gradient) {
                        // These colours stay unless SetFranchiseData finds a Content colour set.
                        gradient.SetOptions({{Colors::Purple1000, Colors::Purple1200}});
                    }).Into(&Self::_radialGradientBackground),
                // The ring of builders reaches beyond its parent by a share of its width: a parent of this width
                // keeps it whole in the window, as far from its right edge as from its top, and clear of the close
                // button.
                Node("Row").Stretch({32, RING_RIGHT_INSET, 28, 28}).Row({.Spacing = 16, .ExpandHeight = true}).Children({
                    Panel("PinBackground", Colors::Layer::Varnel::Default, BorderRadius::Lg).GrowWidth()
                        .Into(&Self::_pinBackgroundImage).Children({
                        Node("PinViewerParent").Stretch(8).Column({.Alignment = Align::Center}).Into(&Self::_pinViewerParent),
                    }),
                    Node("AvatarLayoutParent").Width(RING_PARENT_WIDTH).Into(&Self::_avatarLayoutParent),
                }),
                RoundButton("Close", Types::Icon::Close).At(Align::TopRight, {-16, -16}).Into(&Self::_closeButton),
            }),
        });
        // clang-format on
    }

    // The control subscribes in Construct and clears the event in OnDispose.
    Event<> CloseButtonClicked;

    RectTransform* GetPinViewerParent() const { return _pinViewerParent; }
    RectTransform* GetAvatarLayoutParent() const { return _avatarLayoutParent; }
    RectTransform* Window() const { return _rootRectTransform; }

    // Null leaves the template's colours in place. The Layer and Content sets are checked apart,
    // so a franchise with only one of them recolours only the panel or only the gradient.
    void SetFranchiseData(VarnelFranchiseData* franchiseData) {
        _franchiseData = franchiseData;
        if (!franchiseData) return;
        const ColorSetData& colors = franchiseData->IdentityColors();
        if (colors.Layer && _pinBackgroundImage) _pinBackgroundImage->SetPrimaryColor(colors.Layer->LightColor());
        if (colors.Content && _radialGradientBackground)
            _radialGradientBackground->SetOptions({{colors.Content->LightColor(), colors.Content->DarkColor()}});
    }

    // The window appears at once, with no animation, so onComplete runs before this call returns.
    void Show(Action<> onComplete) override {
        ShowImmediate();
        if (onComplete) onComplete();
    }
    void Hide(Action<> onComplete) override {
        HideImmediate();
        if (onComplete) onComplete();
    }
    // The window holds the full frame rate while it shows.
    void ShowImmediate() override {
        BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_RATE_REQUEST);
        GetSceneObject()->SetActive(true);
    }
    void HideImmediate() override {
        GetSceneObject()->SetActive(false);
        // Ends the request made in ShowImmediate. A show without a matching hide would leave that
        // request standing.
        EndHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_RATE_REQUEST);
    }
    bool IsShowing() const override { return GetSceneObject()->ActiveSelf(); }

protected:
    // Sizes the window once, at creation: first the size for the device, then a scale if the
    // screen cannot hold it. A screen that changes its size later is not measured again here.
    void OnCreate() override {
        Presentation::OnCreate();
        const bool tablet = DisplayUtility::IsTablet();
        const Vector2 size = tablet ? Vector2(950, 550) : Vector2(700, 342);
        _rootRectTransform->SetSizeDelta(size);
        if (auto* clip = _rootRectTransform->GetSceneObject()->GetComponent<RectMask>())
            clip->SetCornerRadius(tablet ? 80 : 64);
        // A small screen shrinks the whole window to fit, keeping a margin.
        const float scale = DisplayUtility::GetDisplayScaleFactor();
        const Vector2Int pixels = DisplayUtility::GetScreenSize();
        // The window's size is in points, so the pixels are divided by the display scale first:
        // 1920 by 1080 pixels at a scale of 3 give 640 by 360 points.
        const Vector2 points(static_cast<float>(pixels.x) / scale, static_cast<float>(pixels.y) / scale);
        if (points.x < size.x || points.y < size.y) {
            // The tighter axis decides, and one scale for both keeps the proportions. On 640 by
            // 360 points the phone window gets min(616 / 700, 348 / 342) = 0.88, so it is 616
            // points wide and leaves 24 free. This branch runs only when a side is too short, so
            // the result stays below 1.
            const float fit = std::min((points.x - 24) / size.x, (points.y - 12) / size.y);
            _rootRectTransform->SetLocalScale({fit, fit, 1});
        }
    }
    // Subscribing here and unsubscribing in OnDisable keeps a window that is hidden and shown
    // again from answering one press several times.
    void OnEnable() override {
        Presentation::OnEnable();
        _closeButton->OnClick += Bind(this, &PartyCodeScreenPresentation::OnCloseClicked);
    }
    void OnDisable() override {
        _closeButton->OnClick -= Bind(this, &PartyCodeScreenPresentation::OnCloseClicked);
        Presentation::OnDisable();
    }

private:
    void OnCloseClicked() { CloseButtonClicked(); }

    Handle<RectTransform> _rootRectTransform;
    Handle<ConfigurableButton> _closeButton;
    Handle<RectTransform> _pinViewerParent;
    Handle<RectTransform> _avatarLayoutParent;
    Handle<StylizedPanel> _pinBackgroundImage;
    Handle<RadialGradientBackground> _radialGradientBackground;
    Ref<VarnelFranchiseData> _franchiseData;
};

// Carries the services from the creation options to the control. They are handles, and the control
// checks the connection for null wherever it uses it.
class PartyCodeScreenAbstraction final : public Abstraction {
public:
    explicit PartyCodeScreenAbstraction(const CreatePartyCodeScreenOptions& options)
        : ConnectionManager(options.ConnectionManager),
          SkuDataLoader(options.SkuDataLoader),
          LocalizationService(options.LocalizationService),
          VarnelFranchiseData(options.VarnelFranchiseData) {}

    Handle<IConnectionManager> ConnectionManager;
    Handle<VarnelSkuDataLoader> SkuDataLoader;
    Handle<ILocalizationService> LocalizationService;
    // The type is qualified because the member has the same name, which would otherwise hide the
    // class inside this scope.
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
};

/// Follows joins and leaves with a sound and the viewer's full-session look; closing it is the hub's to handle.
class PartyCodeScreenControl final : public ShowHideControl<PartyCodeScreenPresentation, PartyCodeScreenAbstraction>,
                                     public virtual IPartyCodeScreenControl {
public:
    PartyCodeScreenControl(PartyCodeScreenPresentation* presentation, PartyCodeScreenAbstraction* abstraction,
                           IMediator* parent, IAudioManager* audioManager)
        : ShowHideControl(presentation, abstraction, parent), _audioManager(audioManager) {}

    // The presentation calls onComplete straight away, so it runs before the viewer and the ring
    // are shown. Showing the viewer also makes it ask for a code.
    void Show(Action<> onComplete) override {
        Presentation->Show(std::move(onComplete));
        if (_partyCodeViewerControl) _partyCodeViewerControl->Show({});
        if (_avatarLayout) _avatarLayout->Show({});
    }
    // Unlike Show, this calls onComplete last, once the viewer and the ring have been shown too.
    void ShowImmediate(Action<> onComplete) override {
        // Asks for the builders in the session without waiting for the reply, so the window does
        // not depend on the answer to appear.
        if (IConnectionManager* connection = Abstraction->ConnectionManager.Get())
            connection->ActionsHandler().SendRequestBuildersInSession().Forget();
        Presentation->ShowImmediate();
        if (_partyCodeViewerControl) _partyCodeViewerControl->Show({});
        if (_avatarLayout) _avatarLayout->Show({});
        if (onComplete) onComplete();
    }

protected:
    // Creates both children first and subscribes to session messages last, so that a message finds
    // the viewer and the ring in place. Without a connection the window is still built, but it
    // follows no session.
    void Construct() override {
        Control::Construct();
        PartyCodeViewerControlCreateOptions options{.ConnectionManager = Abstraction->ConnectionManager,
                                                    .LocalizationService = Abstraction->LocalizationService,
                                                    .VarnelFranchiseData = Abstraction->VarnelFranchiseData};
        // The viewer is sorted above this window's own order, so that the window does not cover
        // the code.
        _partyCodeViewerControl = CreateChild<IPartyCodeViewerControl>(
            options, SortOrderArgument::Above(GetUIPresentationSortOrder()), Presentation->GetPinViewerParent());
        Presentation->CloseButtonClicked += Bind(this, &PartyCodeScreenControl::OnPresentationDismissed);
        IConnectionManager* connection = Abstraction->ConnectionManager.Get();
        if (const std::shared_ptr<Session> session = connection ? connection->Session() : nullptr) {
            // Sets the look for a session that is already running, since messages report only
            // later changes. When the session is not full, this call already makes the viewer ask
            // for a code; a Show that follows while that fetch runs starts no second one.
            if (_partyCodeViewerControl)
                _partyCodeViewerControl->SetSessionFull(static_cast<int>(session->Builders().size()) ==
                                                        GetMaxBuilders());
        }
        AvatarLayoutControlCreateOptions layoutOptions{.Builder = connection ? connection->GetMyBuilder() : nullptr,
                                                       .ConnectionManager = connection,
                                                       .SkuDataLoader = Abstraction->SkuDataLoader,
                                                       .VarnelFranchiseData = Abstraction->VarnelFranchiseData};
        _avatarLayout = CreateChild<IAvatarLayoutControl>(std::move(layoutOptions), SortOrderArgument::NoOverride(),
                                                          Presentation->GetAvatarLayoutParent());
        _avatarLayout->SetExternalCirclesRatioFit(0.15f, 0.15f);
        _avatarLayout->SetEnableChangeAvatar(false);
        if (connection) connection->OnSessionMessage += Bind(this, &PartyCodeScreenControl::OnSessionMessage);
    }

    // Takes the control off the connection, whose messages would otherwise still reach a disposed
    // control. The handle is read again here because the connection may be gone by now.
    void OnDispose() override {
        Presentation->CloseButtonClicked.Clear();
        if (IConnectionManager* connection = Abstraction->ConnectionManager.Get())
            connection->OnSessionMessage -= Bind(this, &PartyCodeScreenControl::OnSessionMessage);
    }

private:
    // Reads the limit afresh on each call, so a session that starts after Construct brings its own
    // limit.
    int GetMaxBuilders() const {
        IConnectionManager* connection = Abstraction->ConnectionManager.Get();
        const std::shared_ptr<Session> session = connection ? connection->Session() : nullptr;
        return session ? session->MaxBuilders : DEFAULT_MAX_BUILDERS;
    }

    // Only reports the press: the window stays up until something else hides it.
    void OnPresentationDismissed() { Raise(PartyCodeScreenDismissedEventArgument{}); }

    // Handles three messages: another builder joining, a session being joined, and a builder
    // leaving. All three refresh the full look, but a joined session plays no sound. Other
    // messages, and those without a session, are dropped.
    void OnSessionMessage(const std::string& opCode, const std::shared_ptr<Session>& session,
                          const std::shared_ptr<Builder>&) {
        if (!session || (opCode != WebSocketMessageBroadcast::MessageBuilderJoinedSession &&
                         opCode != WebSocketMessageBroadcast::MessageSessionJoined &&
                         opCode != WebSocketMessageBroadcast::MessageBuilderLeftSession))
            return;
        // The count comes from the session in the message, while the limit comes from the
        // connection's current session.
        const int count = static_cast<int>(session->Builders().size());
        if (count > MOST_BUILDERS) Log::Error("More than 10 builders in session.");
        if (IAudioManager* audio = _audioManager.Get()) {
            if (opCode == WebSocketMessageBroadcast::MessageBuilderJoinedSession)
                audio->PlaySfxForId(JOINING_SOUND, 0, false);
            if (opCode == WebSocketMessageBroadcast::MessageBuilderLeftSession)
                audio->PlaySfxForId(LEAVING_SOUND, 0, false);
        }
        // With a limit of 8, the eighth builder makes this true and the viewer stops its request;
        // when one leaves, 7 against 8 makes it false and the viewer asks for a code again.
        if (_partyCodeViewerControl) _partyCodeViewerControl->SetSessionFull(count == GetMaxBuilders());
    }

    // Without an audio manager, joins and leaves pass in silence and the viewer is still updated.
    Handle<IAudioManager> _audioManager;
    // Both children are empty until Construct, which is why the show methods check them.
    Ref<IPartyCodeViewerControl> _partyCodeViewerControl;
    Ref<IAvatarLayoutControl> _avatarLayout;
};

const Ui::ViewTemplate<PartyCodeScreenPresentation> TEMPLATE{"Presentations/CoBuilding/PartyCodeScreen"};

// The view gets its franchise colours before the control exists, so the control's Construct
// already works with a coloured view.
const AgentKind<IPartyCodeScreenControl, CreatePartyCodeScreenOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<PartyCodeScreenPresentation>(request);
        view->SetFranchiseData(request.Options.VarnelFranchiseData);
        return Make<PartyCodeScreenControl>(view, Make<PartyCodeScreenAbstraction>(request.Options), request.Parent,
                                            factory.AudioManager);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
