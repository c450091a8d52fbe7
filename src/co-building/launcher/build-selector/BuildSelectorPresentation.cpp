/*
 * Lays out the chooser screen and ties its carousel to the confirm button. Template binds the
 * handles, and OnFirstFrame then subscribes to the carousel's focus changes and the button's
 * clicks. A new focus decides the button's text and whether it can be pressed; a press passes the
 * focused card's id to OnSelectClicked and then locks the carousel. Show and ShowImmediate lift
 * that lock again. Theme colours have to reach the carousel before SetSubModels, because only
 * cards made afterwards take them.
 */
#include "co-building/launcher/build-selector/BuildSelectorPresentation.h"

#include "co-building/ui/OnboardingAnimations.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<BuildSelectorPresentation> TEMPLATE{"Presentations/CoBuilding/BuildSelector"};

constexpr auto BUTTON_SOUND = "vn_standard_button";

} // namespace

Ui::Node BuildSelectorPresentation::Template() {
    using namespace Kit;
    using Self = BuildSelectorPresentation;
    // clang-format off
    return Screen({
        Elements({
            SafeArea().Children({
                Node("CurrentView").Stretch()
                    .Column({.Spacing = 8, .Padding = {0, 0, ByDevice(48, 56), ByDevice(40, 48)}, .ExpandWidth = true})
                    .Into(&Self::_currentView).Children({
                    Label("Title", Typography::HeadingLG, Colors::Text::Varnel::Default).Height(72)
                        .Into(&Self::_title),
                    SubModelCardView::Template().GrowHeight().Into(&Self::_subModelCardView),
                    Node("ConfirmHolder").Height(88).Children({
                        BuildSelectorConfirmButton::Template("ConfirmButton", {.size = Types::Size::Large,
                                                                               .audioId = BUTTON_SOUND})
                            .At(Align::Center).Into(&Self::_confirmButton),
                    }),
                }),
                Loading(),
            }),
        }),
    });
    // clang-format on
}

void BuildSelectorPresentation::OnFirstFrame() {
    BaseLauncherScreenPresentation::OnFirstFrame();
    GetRectTransform()->Stretch();
    UpdateLocalizations();
    if (_subModelCardView) {
        _subModelCardView->FocusedCardChanged += Bind(this, &BuildSelectorPresentation::OnFocusedCardChanged);
        _subModelCardView->SetLocked(false);
    }
    // Hands over the theme's colours now, since cards added before this call keep the carousel's
    // default ones.
    OnUpdateFranchiseData();
    if (_confirmButton) {
        _confirmButton->OnClick += Bind(this, &BuildSelectorPresentation::OnConfirmClicked);
        _confirmButton->SetAudioId(BUTTON_SOUND);
    }
}

void BuildSelectorPresentation::UpdateLocalizations() {
    if (_title) _title->SetText(Localized(TermsCollection::BuildSelectorTitle));
    if (_confirmButton && !_confirmButton->IsWaiting())
        _confirmButton->SetText(Localized(TermsCollection::BuildSelectorSelectButton));
}

// Without a theme, a carousel or a layer colour the carousel keeps the colours it has. The light
// colour goes to the cards' panels, the dark one tints the covers of cards that cannot be chosen.
void BuildSelectorPresentation::OnUpdateFranchiseData() {
    const VarnelFranchiseData* theme = GetFranchiseData();
    if (!theme || !_subModelCardView) return;
    const auto& layer = theme->IdentityColors().Layer;
    if (!layer) return;
    _subModelCardView->SetCardColor(layer->LightColor(), layer->DarkColor(), theme->TextColor());
}

// Replaces all cards, in the order given. The builders' label is looked up once and shared by
// them, and an empty list still raises CalculatedCardHeight.
void BuildSelectorPresentation::SetSubModels(const std::vector<SubModelCardData>& subModels) {
    if (!_subModelCardView) return;
    _subModelCardView->ClearCards();
    const std::string builders = Localized(TermsCollection::OnboardingLobbyRecommendedBuildersTag);
    for (const SubModelCardData& subModel : subModels)
        _subModelCardView->AddCard(subModel.Image, subModel.Id, subModel.IsEnabled, subModel.RecommendedBuilders,
                                   builders);
    CalculatedCardHeight();
}

// The indicator and the content take opposite states, so one hides while the other shows.
void BuildSelectorPresentation::ToggleLoading(bool loading) {
    if (RectTransform* indicator = GetLoadingTransform()) indicator->GetSceneObject()->SetActive(loading);
    if (_currentView) _currentView->GetSceneObject()->SetActive(!loading);
}

void BuildSelectorPresentation::Show(Action<> onComplete) {
    if (_subModelCardView) _subModelCardView->SetLocked(false);
    BaseLauncherScreenPresentation::Show(std::move(onComplete));
}

void BuildSelectorPresentation::ShowImmediate() {
    if (_subModelCardView) _subModelCardView->SetLocked(false);
    BaseLauncherScreenPresentation::ShowImmediate();
}

// Works from the card passed in, because the event comes before the focus moves and FocusedCard()
// would still return the previous card.
void BuildSelectorPresentation::OnFocusedCardChanged(SubModelCard* card) {
    if (!_confirmButton || !card) return;
    const bool selectable = card->IsSelectable();
    _confirmButton->SetText(Localized(selectable ? TermsCollection::BuildSelectorSelectButton
                                                 : TermsCollection::BuildSelectorNotAvailableButton));
    _confirmButton->SetEnabled(selectable);
}

void BuildSelectorPresentation::OnConfirmClicked() {
    SubModelCard* focused = _subModelCardView ? _subModelCardView->FocusedCard() : nullptr;
    // Asks the card itself again, as the button's enabled state only follows focus events.
    if (!focused || !focused->IsSelectable()) return;
    // Listeners run first, so the waiting state set below overrides what they do to the button.
    OnSelectClicked(focused->SubModelId());
    _confirmButton->SetEnabled(false);
    _confirmButton->SetWaiting(true);
    // The text stays blank while the button waits, since UpdateLocalizations skips a waiting
    // button.
    _confirmButton->SetText("");
    _subModelCardView->SetLocked(true);
}

// Without a localization service the term itself is shown.
std::string BuildSelectorPresentation::Localized(const std::string& term) const {
    ILocalizationService* localization = GetLocalizationService();
    return localization ? localization->GetString(term, true) : term;
}

} // namespace QudaPlatform::CoBuilding
