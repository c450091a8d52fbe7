/*
 * Provides a plain launcher screen, a card with a title, an optional text box and one button, and
 * registers it as the avatar editor. When the screen is requested, the kind's function makes the
 * view, themes it, configures it with its name and text terms, and wraps it in a control.
 * Configure stores the terms and UpdateLocalizations turns them into text. A click on the button
 * raises ForwardClicked.
 */
#include "co-building/launcher/LauncherStandInScreen.h"

#include "co-building/experience/TermsCollection.h"
#include "co-building/launcher/avatar-editor/IAvatarEditorControl.h"
#include "engine/ui/widgets/Widgets.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto BUTTON_SOUND = "vn_standard_button";

const Ui::ViewTemplate<LauncherStandInPresentation> TEMPLATE{"Presentations/CoBuilding/LauncherStandIn"};

using AvatarEditorStandIn =
    LauncherStandInControl<IAvatarEditorControl, AvatarEditorReadyEventArgument, AvatarEditorBackButtonEventArgument>;

// Ties a control type to the interface it is requested by. The name and the terms are captured by
// value, because the function runs on a later request, when the constructor's arguments are gone.
template <class TControl, class TInterface, class TOptions>
struct StandInKind {
    StandInKind(std::string name, std::string titleTerm, std::string buttonTerm, bool withTextBox = false)
        : Kind([=](VarnelAgentFactory& factory, auto& request) {
              auto* view = factory.View<LauncherStandInPresentation>(request);
              view->SetFranchiseData(VarnelAgentFactory::Theme(request.Options.FranchiseManager.Get()));
              view->Configure(name, titleTerm, buttonTerm, withTextBox);
              return Make<TControl>(view, Make<BaseLauncherScreenAbstraction>(request.Options), request.Parent,
                                    factory.AudioManager, request.Options);
          }) {}
    AgentKind<TInterface, TOptions, VarnelAgentFactory> Kind;
};

// Leaves withTextBox at false, so the card shows just the title and the button.
const StandInKind<AvatarEditorStandIn, IAvatarEditorControl, AvatarEditorControlCreateOptions> AVATAR_EDITOR{
    "AvatarEditor", TermsCollection::OnboardingAvatarEditorTitle, TermsCollection::OnboardingAvatarEditorReadyButton};

} // namespace

Ui::Node LauncherStandInPresentation::Template() {
    using namespace Kit;
    using Self = LauncherStandInPresentation;
    // clang-format off
    return Screen({
        Elements({
            Card("Card", Colors::Layer::Default, BorderRadius::Xl).Size(340, 300)
                .Column({.Spacing = 24, .Padding = 32, .Alignment = Align::Center}).Children({
                Label("Title", Typography::HeadingMD, Colors::Text::Default).Height(72).Into(&Self::_title),
                TextBox("Code", "000000", {.FontSize = 28, .Alignment = Align::Center}, Colors::Layer::Subdued)
                    .Size(220, 56).Inactive().Into(&Self::_textBox),
                ActionButton("Forward", {.size = Types::Size::Large, .audioId = BUTTON_SOUND}).Into(&Self::_forward),
            }),
        }),
    });
    // clang-format on
}

// Can be called again to reuse the view. The terms are stored first, because UpdateLocalizations
// at the end reads them.
void LauncherStandInPresentation::Configure(std::string name, std::string titleTerm, std::string buttonTerm,
                                            bool withTextBox) {
    GetSceneObject()->Name = std::move(name);
    _titleTerm = std::move(titleTerm);
    _buttonTerm = std::move(buttonTerm);
    if (_textBox) _textBox->GetSceneObject()->SetActive(withTextBox);
    UpdateLocalizations();
}

// Gives an empty string when there is no text box.
std::string LauncherStandInPresentation::TypedText() const { return _textBox ? _textBox->GetText() : ""; }

// Looks the texts up from the stored terms each time, so it can be repeated at will. An empty
// term, as before Configure, leaves the part's text alone, and without a localization service
// nothing changes.
void LauncherStandInPresentation::UpdateLocalizations() {
    ILocalizationService* localization = GetLocalizationService();
    if (!localization) return;
    if (_title && !_titleTerm.empty()) _title->SetText(localization->GetString(_titleTerm, true));
    if (_forward && !_buttonTerm.empty()) _forward->SetText(localization->GetString(_buttonTerm, true));
}

void LauncherStandInPresentation::OnEnable() {
    BaseLauncherScreenPresentation::OnEnable();
    if (!_forward) return;
    // Cleared first, so that enabling the view repeatedly doesn't raise ForwardClicked more than
    // once per click.
    _forward->OnClick.Clear();
    _forward->OnClick += Bind(this, [this] { ForwardClicked(); });
}

void LauncherStandInPresentation::OnUpdateFranchiseData() {
    // The card stays white whatever the theme, so its title keeps the default ink.
    if (_title) _title->SetColor(Colors::Text::Default);
}

} // namespace QudaPlatform::CoBuilding
