#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/launcher/host-or-join/HostOrJoinCards.h"
#include "co-building/launcher/host-or-join/IHostOrJoinControl.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/Sounds.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto BUTTON_SOUND = "vn_standard_button";
constexpr auto RESET_SOUND = "vn_reset_session";
constexpr auto RESET_POPUP = "ResetSessionPopup";

const LibrarySound STANDARD_BUTTON(AudioLibrary::VARNEL, BUTTON_SOUND,
                                   {{.Length = 0.07f, .Hertz = 620, .EndHertz = 880}});
const LibrarySound RESET_SESSION(AudioLibrary::VARNEL, RESET_SOUND, Melody({7, 4, 0}, 0.07f, 0.2f));

} // namespace

/// The host-or-join screen's data: whether a stored session can be continued, and how far it has come.
class HostOrJoinAbstraction final : public BaseLauncherScreenAbstraction {
public:
    explicit HostOrJoinAbstraction(const HostOrJoinControlCreateOptions& options)
        : BaseLauncherScreenAbstraction(options), _sku(options.Sku) {}

    bool GetIsContinueEnabled() const { return SettingsController && !SettingsController->GetSessionId(_sku).empty(); }

    /// The stored session's progress in percent; 0 when it cannot be had, or none is stored, which the server is not
    /// asked about. When the server answers that it holds no such session, as once everybody has left it, the session
    /// is forgotten and `onGone` hears its id.
    void GetProgress(Action<int> onComplete, Action<std::string> onGone) {
        IConnectionManager* connection = ConnectionManager;
        IApiClient* api = connection ? connection->ApiClient().Get() : nullptr;
        const std::string id = SettingsController ? SettingsController->GetSessionId(_sku) : "";
        if (!api || id.empty()) return onComplete(0);
        api->GetSessionData(
            id, [onComplete](const SessionResponse& session) { onComplete(session.Progress); },
            Bind(this, [this, id, onComplete, onGone](const ApiError& error) {
                onComplete(0);
                // A server that cannot be reached says nothing of the party: it is offered still.
                if (!error.IsNotFound() || !SettingsController) return;
                // The builder may have hosted or joined another party of the product while the answer was on its way.
                if (SettingsController->GetSessionId(_sku) != id) return;
                ResetSessionId();
                if (onGone) onGone(id);
            }));
    }

    void ResetSessionId() {
        if (SettingsController) SettingsController->RemoveSession(_sku);
    }

private:
    std::string _sku;
};

/// Two arrangements of the three cards: one above the other in portrait, side by side in landscape.
class HostOrJoinPresentation final : public BaseLauncherScreenPresentation {
public:
    static Ui::Node Template();

    Event<> OnJoinClicked;
    Event<> OnHostClicked;
    Event<> OnContinueClicked;
    Event<> OnResetClicked;

    void SetContinueState(bool enabled, bool invisible) {
        for (HostOrJoinCardHolder* holder : Holders())
            if (holder) holder->SetContinueState(enabled, invisible);
    }

    void SetProgress(float progress) {
        for (HostOrJoinContinueCard* card : {_continueCard.Get(), _tabletContinueCard.Get()})
            if (card && card->GetButton()) card->GetButton()->SetProgress(progress);
    }

    void ShowCards() {
        // A tap on a card while the screen slid in has hidden the cards behind the loading indicator already; none of
        // them would take part, and a hidden view can run no routine.
        HostOrJoinCardHolder* view = _currentView;
        if (view && view->GetSceneObject()->ActiveInHierarchy()) view->StartRoutine(view->ShowCards());
    }

    void ToggleLoading(bool loading) override {
        _isLoading = loading;
        if (RectTransform* indicator = GetLoadingTransform()) indicator->GetSceneObject()->SetActive(loading);
        if (HostOrJoinCardHolder* view = _currentView) view->GetSceneObject()->SetActive(!loading);
    }

    HostOrJoinCardHolder* CurrentView() const { return _currentView; }

protected:
    void UpdateLayout() override {
        const bool portrait = Engine::Screen::Orientation() == ScreenOrientation::Portrait ||
                              Engine::Screen::Orientation() == ScreenOrientation::PortraitUpsideDown;
        _currentView = portrait ? static_cast<HostOrJoinCardHolder*>(_verticalView) : _horizontalView.Get();
        HostOrJoinCardHolder* other =
            portrait ? static_cast<HostOrJoinCardHolder*>(_horizontalView) : _verticalView.Get();
        if (other) other->GetSceneObject()->SetActive(false);
        if (HostOrJoinCardHolder* view = _currentView) {
            view->TransferCards();
            // A turn while the chosen session loads keeps the cards behind the spinner: a second tap would join again
            // under the start that is under way.
            view->GetSceneObject()->SetActive(!_isLoading);
        }
        BaseLauncherScreenPresentation::UpdateLayout();
    }

    void OnFirstFrame() override {
        BaseLauncherScreenPresentation::OnFirstFrame();
        for (HostOrJoinCard* card : Cards())
            if (card) card->Init(GetLocalizationService());
        for (HostOrJoinCard* card : Cards())
            if (card && card->GetButton()) card->GetButton()->SetAudioId(BUTTON_SOUND);
        for (HostOrJoinContinueCard* card : {_continueCard.Get(), _tabletContinueCard.Get()})
            if (card && card->GetResetButton()) card->GetResetButton()->SetAudioId(RESET_SOUND);
    }

    void UpdateLocalizations() override {
        if (ILocalizationService* localization = GetLocalizationService()) {
            for (Text* title : _titles)
                title->SetText(localization->GetString(TermsCollection::OnboardingHostOrJoinTitle, true));
            for (HostOrJoinCard* card : Cards())
                if (card) card->Init(localization);
        }
    }

    void OnEnable() override {
        BaseLauncherScreenPresentation::OnEnable();
        const auto bind = [this](ConfigurableButton* button, Event<>& raised) {
            if (!button) return;
            button->OnClick.Clear();
            button->OnClick += Bind(this, [&raised] { raised(); });
        };
        for (HostOrJoinCard* card : {_joinCard.Get(), _tabletJoinCard.Get()})
            if (card) bind(card->GetButton(), OnJoinClicked);
        for (HostOrJoinCard* card : {_hostCard.Get(), _tabletHostCard.Get()})
            if (card) bind(card->GetButton(), OnHostClicked);
        for (HostOrJoinContinueCard* card : {_continueCard.Get(), _tabletContinueCard.Get()}) {
            if (!card) continue;
            bind(card->GetButton(), OnContinueClicked);
            bind(card->GetResetButton(), OnResetClicked);
        }
    }

    void OnUpdateFranchiseData() override {
        const VarnelFranchiseData* theme = GetFranchiseData();
        if (!theme) return;
        for (HostOrJoinCard* card : Cards())
            if (card) card->SetFranchiseData(*theme);
        for (Text* title : _titles) title->SetColor(theme->TextColor());
        // Drawn in the default theme's light colour, they all but vanished on a theme's light sheet.
        for (Graphic* bricks : _sheetBricks) bricks->SetColor(theme->TextColor());
    }

private:
    std::array<HostOrJoinCard*, 6> Cards() const {
        return {_hostCard, _joinCard, _continueCard, _tabletHostCard, _tabletJoinCard, _tabletContinueCard};
    }
    std::array<HostOrJoinCardHolder*, 2> Holders() const { return {_verticalView, _horizontalView}; }

    static Ui::Node CardNode(std::string name, Types::Icon icon, std::string term, bool wide);
    static Ui::Node ContinueCardNode(std::string name, bool wide);
    static Ui::Node Sheet(float height);

    Handle<HostOrJoinCard> _hostCard, _joinCard, _tabletHostCard, _tabletJoinCard;
    Handle<HostOrJoinContinueCard> _continueCard, _tabletContinueCard;
    Handle<HostOrJoinCardHolder> _verticalView;
    Handle<HostOrJoinCardHolderHorizontal> _horizontalView;
    Handle<HostOrJoinCardHolder> _currentView;
    bool _isLoading = false;
    std::vector<Handle<Text>> _titles;
    std::vector<Handle<Graphic>> _sheetBricks;
};

Ui::Node HostOrJoinPresentation::CardNode(std::string name, Types::Icon icon, std::string term, bool wide) {
    using namespace Kit;
    // The side-by-side cards are narrow: their buttons take the card's width but for a margin, and a longer word
    // than the English one is drawn smaller in them rather than carrying the button out of the card.
    Node button = ActionButton(name + "Button",
                               {.size = Types::Size::Large, .style = Types::ColorStyle::Primary, .fitMinWidth = !wide});
    button.Into(&HostOrJoinCard::_ctaButton);
    if (wide) button.GrowWidth();
    const Insets padding = wide ? Insets{20, 24} : Insets{24};
    // clang-format off
    // Two wide cards, the gap between them and the row's margins fit in the half of a tablet's screen beside the
    // sheet: at 240 the second card ran off the screen's right edge.
    return Node(name).Size(wide ? 200.f : 320.f, wide ? 300.f : 200.f).Group()
        .With([term](HostOrJoinCard& card) { card._continueButtonTerm = term; })
        .With<HostOrJoinCardSlideInAnimation>().Children({
        Card("Panel", Colors::Layer::Default, BorderRadius::Xl).Stretch()
            .Into(&HostOrJoinCard::_backgroundPanel)
            .Into(&HostOrJoinCardSlideInAnimation::_offsetRect)
            .Column({.Spacing = 16, .Padding = padding, .Alignment = Align::Center}).Children({
            Panel("IconDisc", Colors::Layer::Varnel::Subdued, BorderRadius::Round).Size(wide ? 96.f : 72.f).Children({
                Icon("Icon", icon, wide ? 56.f : 44.f, Colors::Icon::Varnel::Default).Stretch(12),
            }),
            std::move(button),
        }),
    });
    // clang-format on
}

Ui::Node HostOrJoinPresentation::ContinueCardNode(std::string name, bool wide) {
    using namespace Kit;
    // clang-format off
    return Node(name).Size(wide ? 420.f : 320.f, 380).Group().With<HostOrJoinContinueCard>()
        .With([](HostOrJoinContinueCard& card) { card._continueButtonTerm = TermsCollection::OnboardingContinueButton; })
        .With<HostOrJoinCardSlideInAnimation>().Children({
        Card("Panel", Colors::Layer::Default, BorderRadius::Xl).Stretch()
            .Into(&HostOrJoinCard::_backgroundPanel)
            .Into(&HostOrJoinCardSlideInAnimation::_offsetRect)
            .Column({.Spacing = 16, .Padding = 24, .Alignment = Align::Center}).Children({
            Icon("Icon", Types::Icon::HouseHappy, 64, Colors::Icon::Varnel::Default),
            // Its few words read as unfinished with the last one alone on a line.
            Label("Title", Typography::HeadingSM, Colors::Text::Subdued).Height(56)
                .Set(&Text::SetBalancesLines, true).Into(&HostOrJoinContinueCard::_titleText),
            ActionButton(name + "Button", {.size = Types::Size::Large, .showProgress = true})
                .Into(&HostOrJoinCard::_ctaButton),
            ActionButton("ResetButton", {.appearance = Types::Appearance::Filled, .style = Types::ColorStyle::Secondary})
                .Into(&HostOrJoinContinueCard::_resetButton),
        }),
    });
    // clang-format on
}

Ui::Node HostOrJoinPresentation::Sheet(float height) {
    using namespace Kit;
    using Self = HostOrJoinPresentation;
    return Node("Texts")
        .Stretch()
        .Column({.Spacing = 8, .Padding = 32, .Alignment = Align::Center})
        .Children({
            Icon("Bricks", Types::Icon::LooseBricks, height > 300 ? 120.f : 56.f, Colors::Icon::Varnel::Default)
                .Into(&Self::_sheetBricks),
            Label("Title", Typography::HeadingXL, Colors::Text::Default).Height(48).Into(&Self::_titles),
        });
}

Ui::Node HostOrJoinPresentation::Template() {
    using namespace Kit;
    using Self = HostOrJoinPresentation;
    using Vertical = HostOrJoinCardHolder;
    using Horizontal = HostOrJoinCardHolderHorizontal;
    // clang-format off
    return Screen({
        Elements({
            Node("VerticalView").Stretch().With<HostOrJoinCardHolder>().Into(&Self::_verticalView)
                .Column({.Spacing = 0, .Padding = {24, 24, 104, 24}, .Alignment = Align::Center}).Children({
                CardNode("JoinCard", Types::Icon::AddBuilder, TermsCollection::OnboardingJoinButton, false)
                    .Into(&Self::_joinCard).Into(&Vertical::_joinCard),
                Node("FlexMiddle").Size(24).Into(&Vertical::_flexMiddle),
                CardNode("HostCard", Types::Icon::Crown, TermsCollection::OnboardingHostButton, false)
                    .Into(&Self::_hostCard).Into(&Vertical::_hostCard),
                ContinueCardNode("ContinueCard", false).Into(&Self::_continueCard).Into(&Vertical::_continueCard),
            }),
            Node("HorizontalView").Stretch().With<HostOrJoinCardHolderHorizontal>().Into(&Self::_horizontalView)
                .Children({
                Node("DefaultState").Stretch().Row({.Spacing = 0, .Padding = 32, .Alignment = Align::Center})
                    .Into(&Horizontal::_defaultStateElements).Children({
                    CardNode("JoinCard", Types::Icon::AddBuilder, TermsCollection::OnboardingJoinButton, true)
                        .Into(&Self::_tabletJoinCard).Into(&Horizontal::_joinCard),
                    Node("FlexMiddle").Size(24).Into(&Horizontal::_flexMiddle),
                    CardNode("HostCard", Types::Icon::Crown, TermsCollection::OnboardingHostButton, true)
                        .Into(&Self::_tabletHostCard).Into(&Horizontal::_hostCard),
                }),
                Node("ContinueState").Stretch().Into(&Horizontal::_continueStateParent).Children({
                    ContinueCardNode("ContinueCard", true)
                        .Into(&Self::_tabletContinueCard).Into(&Horizontal::_continueCard),
                }),
            }),
            Loading(),
        }),
        PhoneSheet(240, 180, {Sheet(240)}),
        TabletSheet(600, 0, {Sheet(600)}),
    });
    // clang-format on
}

/// Host, join, or go on with the stored session of this product.
class HostOrJoinControl final : public BaseLauncherScreenControl<HostOrJoinPresentation, HostOrJoinAbstraction>,
                                public virtual IHostOrJoinControl {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

    void Show(Action<> onComplete) override {
        _cardsShown = false;
        Presentation->SetContinueState(Abstraction->GetIsContinueEnabled(), true);
        RequestProgress();
        BaseLauncherScreenControl::Show(Bind(this, [this, onComplete = std::move(onComplete)] {
            _cardsShown = true;
            Presentation->ShowCards();
            if (onComplete) onComplete();
        }));
    }

    void ShowImmediate(Action<> onComplete) override {
        _cardsShown = true;
        Presentation->SetContinueState(Abstraction->GetIsContinueEnabled(), false);
        RequestProgress();
        BaseLauncherScreenControl::ShowImmediate({});
        if (onComplete) onComplete();
    }

protected:
    void Construct() override {
        BaseLauncherScreenControl::Construct();
        HideImmediate({});
        Presentation->OnJoinClicked += Bind(this, [this] { Raise(JoinPressedEventArgument{}); });
        Presentation->OnHostClicked += Bind(this, [this] { Raise(HostPressedEventArgument{}); });
        Presentation->OnContinueClicked += Bind(this, [this] { Raise(ContinueRequestedEventArgument{}); });
        Presentation->OnResetClicked += Bind(this, &HostOrJoinControl::AskToReset);
    }

    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<HostOrJoinBackButtonEventArgument>();
    }

private:
    void RequestProgress() {
        // The answer may come after the screen has gone.
        Abstraction->GetProgress(Bind(this, [this](int progress) { Presentation->SetProgress(progress / 100.f); }),
                                 Bind(this, &HostOrJoinControl::OnSessionGone));
    }

    /// The stored party has ended: there is nothing to continue, nor progress of others to delete. The cards that
    /// host and join take the continue card's place, in the entrance when it has yet to come, else at once. The
    /// launcher hears of it, for a builder whose link to that party was lost.
    void OnSessionGone(std::string sessionId) {
        Presentation->SetContinueState(false, !_cardsShown);
        HostOrJoinPartyGoneEventArgument gone;
        gone.SessionId = std::move(sessionId);
        Raise(std::move(gone));
    }

    void AskToReset() {
        PopupArguments popup{.PopupName = RESET_POPUP};
        popup.OnPrimaryButtonClicked = Bind(this, [this] {
            Abstraction->ResetSessionId();
            Presentation->SetContinueState(Abstraction->GetIsContinueEnabled(), false);
        });
        Raise(PopupEventArgument(std::move(popup)));
    }

    bool _cardsShown = false;
};

const Ui::ViewTemplate<HostOrJoinPresentation> TEMPLATE{"Presentations/CoBuilding/HostOrJoin"};

const AgentKind<IHostOrJoinControl, HostOrJoinControlCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<HostOrJoinPresentation>(request);
        view->SetFranchiseData(VarnelAgentFactory::Theme(request.Options.FranchiseManager.Get()));
        return Make<HostOrJoinControl>(view, Make<HostOrJoinAbstraction>(request.Options), request.Parent,
                                       factory.AudioManager, request.Options);
    });

} // namespace QudaPlatform::CoBuilding
