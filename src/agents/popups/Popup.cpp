#include "agents/popups/Popup.h"

#include <algorithm>

#include "agents/popups/PopupLayout.h"
#include "engine/async/Wait.h"
#include "engine/math/Curve.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutGroups.h"
#include "engine/ui/widgets/Widgets.h"
#include "framework/agents/Presentation.h"
#include "framework/helpers/UiHelpers.h"
#include "ui-kit/tokens/ColorConfigurations.h"
#include "ui-kit/tokens/Scales.h"

namespace QudaPlatform {
namespace {

using Controller = PopUpLayoutContentController;

constexpr float ENTER_TIME = 0.5f;
constexpr float RISE = 20;
constexpr float MARGIN = 24;
/// A landscape popup's picture column: wide enough that a row of several small pictures, such as the copies of a
/// model still to build, stays recognisable on a phone.
constexpr float RIGHT_SIDE_WIDTH = 300;
/// A landscape popup is wider than a phone's screen between the step screen's back and next buttons in its lower
/// corners, so it stands in the middle of the room above their band: their height over the screen's edge and a gap.
/// Only words too many for that room take it lower, into the band; they scroll within the screen's height.
constexpr float LANDSCAPE_BUTTONS_BAND = Morvik::Size::Xl3;
/// A phone held sideways has round buttons in its upper corners too (back; the parts list and settings; the
/// builder's avatar), this far in from each side edge with a gap: a landscape popup is no wider than the room between
/// them, and its picture column gives way first.
constexpr float LANDSCAPE_CORNER_COLUMN = 144;
/// The words beside the picture keep this much of the card where they can; the picture keeps over two fifths of it, so
/// that a row of small pictures stays recognisable.
constexpr float LANDSCAPE_WORDS_WIDTH = 320;
constexpr float RIGHT_SIDE_SHARE = 0.42f;
constexpr float SMALLEST_LANDSCAPE_PICTURE = 64;
constexpr float NARROWEST_LANDSCAPE_CARD = 480;
constexpr float LANDSCAPE_WIDTH = 700;
/// A row of pictures above a landscape popup's words is this many times as wide as it is high.
constexpr float LANDSCAPE_ROW_ASPECT = 3;

/// Its children keep their heights, which their own components work out.
LinearLayout Stack(float spacing, Insets padding) {
    return {
        .Spacing = spacing, .Padding = padding, .Alignment = Align::Top, .ControlHeight = false, .ExpandWidth = true};
}

Ui::Node ClearQueueToggle() {
    using namespace Kit;
    return Node("ClearQueue")
        .Height(32)
        .Row({.Spacing = 8})
        .CatchTouches()
        .With<Toggle>()
        .Children({
            Box("Box", Colors::Gray200, 6)
                .Size(24)
                .Children({Icon("Check", Types::Icon::Checkmark, 20).Into(&Toggle::SetCheckmark)}),
            Label("Label", "Clear queue", Typography::BodySM, Colors::Text::Subdued),
        });
}

} // namespace

/// The card stands in the middle of the screen, or of the room above the lower corners' band; a card taller than that
/// room starts at the top of the screen and reaches into the band, as a column lays out content too long for it.
Ui::Node Popup::Frame(float width, Ui::Node card, bool portrait) {
    std::vector<Ui::Node> column{card.Width(width).FitHeight().Into(&Popup::_backgroundPanel)};
    if (!portrait) column.push_back(Ui::Node("ButtonsBand").Height(LANDSCAPE_BUTTONS_BAND));
    return Ui::Node()
        .Stretch()
        .Group(0)
        .Into(&Popup::_canvasGroup)
        .Set(&Controller::portrait, portrait)
        .Set(&Controller::minHeight, 180.0f)
        .Into(&Popup::_layoutController)
        .Into(&Controller::outerParent)
        .Children({Ui::Node("Panel")
                       .Anchors({0.5f, 0}, {0.5f, 1})
                       .Column({.ControlWidth = false, .ControlHeight = false})
                       .Into(&Popup::_popupPanel)
                       .Children(std::move(column))});
}

/// The scrolling texts under any visuals, then the toggle and the buttons.
Ui::Node Popup::Column(Ui::Node column, std::vector<Ui::Node> content, Ui::Node buttons, bool portrait) {
    using namespace Kit;
    const Align alignment = portrait ? Align::Top : Align::TopLeft;
    // A card's few words read as unfinished when their last line holds only one of them.
    const auto paragraph = [=](std::string name, const Typography::TextStyle& style) {
        return Label(std::move(name), style, Colors::Text::Default, alignment)
            .Set(&Text::SetBalancesLines, true)
            .With<ComputeTextHeight>();
    };
    content.push_back(paragraph("Title", Typography::HeadingLG).Into(&Popup::Title));
    content.push_back(paragraph("Description", Typography::BodyLG).Into(&Popup::Description));
    const Node scrolled = Node("Content")
                              .Column(Stack(12, {portrait ? MARGIN : 0, 0}))
                              .FitHeight()
                              .Into(&Controller::contentRectTransform)
                              .Children(std::move(content));
    return column.Into(&Controller::parentLayoutGroup)
        .Children({
            ScrollArea("Scroll", Axis::Vertical, scrolled)
                .Set(&ScrollView::Movement, ScrollMovement::Clamped)
                .Into(&Controller::rectTransform),
            ClearQueueToggle().Into(&Popup::_clearMessageQueueToggle),
            buttons.FitHeight().Into(&Popup::_buttonParent),
        });
}

std::vector<Ui::Node> Popup::Visuals() {
    return {Ui::Picture("Image")
                .Set(&Image::SetPreserveAspect, true)
                .With<ComputePopUpVisualContentHeight>()
                .Into(&Popup::_image),
            Ui::Node("CustomContent")
                .Set(&ComputePopUpVisualContentHeight::AspectRatio, 1.4f)
                .Into(&Popup::_contentParent)};
}

Ui::Node Popup::CloseButton() {
    return Kit::ActionButton("Close", {.appearance = Types::Appearance::Round,
                                       .size = Types::Size::Small,
                                       .icon = Types::Icon::Close,
                                       .hasPadding = false})
        .IgnoreLayout()
        .At(Align::TopRight, {-12, -12})
        .Into(&Popup::_closeButton);
}

Ui::Node Popup::PortraitTemplate(float width) {
    const Ui::Node card = Kit::Card("Card").Column(Stack(20, {0, 0, 40, MARGIN}));
    const Ui::Node buttons = Ui::Node("Buttons").Column({.Spacing = 12, .Padding = {MARGIN, 0}});
    return Frame(width, Column(card, Visuals(), buttons, true).Children({CloseButton()}), true);
}

Ui::Node Popup::LandscapeTemplate() {
    using namespace Kit;
    const Node texts = Node("Texts").Column(Stack(16, 0)).GrowWidth().FitHeight();
    const Node buttons = Node("Buttons").Row({.Spacing = 12, .Alignment = Align::Left});
    std::vector<Node> visuals = Visuals();
    for (Node& visual : visuals) visual.Anchors({0, 0.5f}, {1, 0.5f});

    Node card = Card("Card").Row({.Spacing = 16, .Padding = {32, 64, 28, 28}, .ControlHeight = false});
    card.Children({
        Column(texts, {}, buttons, false),
        Node("RightSide")
            .Width(RIGHT_SIDE_WIDTH)
            .Into(&Controller::rightSideRectTransform)
            .Children({Node("Frame").Stretch().Children(std::move(visuals))}),
        CloseButton(),
    });
    return Frame(LANDSCAPE_WIDTH, card, false);
}

ConfigurableButton* Popup::CreateButton(std::string name, ButtonOptions options, Action<> onClick) {
    if (!options.HasText()) return nullptr;
    auto* button = Kit::ActionButton(std::move(name), options).Build<ConfigurableButton>(_buttonParent);
    button->OnClick += onClick;
    return button;
}

void Popup::ApplyColors(Types::ColorStyle style) {
    const auto& colors = Morvik::Background::GetColorConfiguration(style);
    _backgroundPanel->SetPrimaryColor(colors.Background);
    _closeButton->SetColorStyle(colors.DefaultButtonColorStyle);
    Title->SetColor(colors.Text);

    Color body = colors.Text;
    if (body == Colors::Text::On::Secondary::Enabled) body = Colors::Text::Subdued;
    if (body == Colors::Text::Inverse) body = Colors::Purple300;
    Description->SetColor(body);
}

/// Gives the instance of the custom content, if there is any.
SceneObject* Popup::ShowContent(const PopupData& data) {
    SceneObject* content = data.ContentImagePrefab ? data.ContentImagePrefab.Instantiate(_contentParent) : nullptr;
    if (content) content->SetActive(true);
    const bool portrait = _layoutController->portrait;
    const bool showsImage = !content && data.Image;
    _contentParent->GetSceneObject()->SetActive(content != nullptr);
    _image->GetSceneObject()->SetActive(showsImage);
    _image->SetSprite(!portrait && data.OverrideImageLandscape ? data.OverrideImageLandscape : data.Image);

    auto* visual =
        (content ? _contentParent.Get() : RectOf(_image))->RequireComponent<ComputePopUpVisualContentHeight>();
    visual->SetMinHeight(data.minHeight);
    visual->SetMaxHeight(data.maxHeight);
    visual->noMargin = portrait && data.noMargin;
    _layoutController->popUpVisualContentControl = visual;
    // Content of its own is a row of pictures, as the copies of a model still to build: beside the words and the
    // buttons under them a sideways phone leaves it a column too narrow to make them out, so it stands above the
    // words, as wide as the card.
    const bool rowAboveWords = content && !portrait && _layoutController->contentRectTransform;
    if (rowAboveWords) {
        _contentParent->GetTransform()->SetParent(_layoutController->contentRectTransform->GetTransform(), false);
        _contentParent->GetTransform()->SetAsFirstSibling();
        visual->AspectRatio = LANDSCAPE_ROW_ASPECT;
    }

    if (const RectTransform* side = _layoutController->rightSideRectTransform) {
        side->GetSceneObject()->SetActive((content && !rowAboveWords) || showsImage);
        const float padding = side->Parent()->RequireComponent<LayoutGroup>()->Padding().Right;
        if (data.noMargin) SetRight(RectOf(_image)->ParentRect(), -padding);
    }
    return content;
}

void Popup::PopulatePopup(PopupData& data, const std::string& primaryButtonText, const std::string& secondaryButtonText,
                          const std::string& titleText, const std::string& descriptionText) {
    PrimaryButton = CreateButton(
        "PrimaryButton",
        {.appearance = data.PrimaryButtonAppearance, .style = data.PrimaryButtonColorStyle, .text = primaryButtonText},
        Bind(this, [this] { OnPrimaryActionClicked(); }));
    SecondaryButton = CreateButton("SecondaryButton",
                                   {.appearance = data.SecondaryButtonAppearance,
                                    .style = data.SecondaryButtonColorStyle,
                                    .text = secondaryButtonText},
                                   Bind(this, [this] { OnSecondaryActionClicked(); }));
    ApplyColors(data.BackgroundColorStyle);
    SceneObject* content = ShowContent(data);
    Title->SetText(titleText);
    Title->GetSceneObject()->SetActive(!titleText.empty());
    Description->SetText(descriptionText);

    _closeButton->OnClick += Bind(this, [this] { OnCloseButtonClicked(); });
    _clearMessageQueueToggle->GetSceneObject()->SetActive(data.ClearQueueToggle);
    _clearMessageQueueToggle->OnValueChanged += Bind(this, [this](bool value) { OnClearQueueToggleChanged(value); });
    data.OnPopUpSpawned(this, content);
    data.GetActivePopup = Bind(this, [this] { return this; });
}

void Popup::Show(bool immediate) { StartRoutine(Enter(immediate ? 0 : ENTER_TIME)); }

Routine Popup::Enter(float duration) {
    const double start = Time::Now();
    const Curve ease{{0, 0}, {0.34f, 1.56f}, {0.64f, 1}, {1, 1}};
    std::optional<HighRefreshRateHold> fullRate;
    if (auto* layer = GetComponentInParent<Presentation>())
        fullRate.emplace(*layer, HighRefreshRateType::TwoDimensional);

    const Vector2 rest = _popupPanel->AnchoredPosition();
    if (!_layoutController->portrait) FitBetweenTopCorners();
    while (!_layoutController->HasStabilized()) co_await NextFrame();
    ForceRebuildLayout();
    _canvasGroup->SetAlpha(1);
    while (Time::Now() - start < duration) {
        const float progress = static_cast<float>(Time::Now() - start) / duration;
        _popupPanel->SetAnchoredPosition(rest + Vector2(0, RISE * (Math::Clamp01(ease.Evaluate(progress)) - 1)));
        co_await NextFrame();
    }
    _popupPanel->SetAnchoredPosition(rest);
}

void Popup::FitBetweenTopCorners() {
    const RectTransform* screen = _popupPanel->ParentRect();
    RectTransform* card = RectOf(_backgroundPanel);
    if (!screen || !card || screen->Width() <= 0) return;
    const float width =
        std::clamp(screen->Width() - 2 * LANDSCAPE_CORNER_COLUMN, NARROWEST_LANDSCAPE_CARD, LANDSCAPE_WIDTH);
    card->SetWidth(width);
    if (RectTransform* side = _layoutController->rightSideRectTransform) {
        // The words wrap, but the buttons stand side by side under them: the picture gives way to their row too, or
        // the row pushes it past the card's edge. One too small to make out is left out.
        const auto* row = side->Parent()->RequireComponent<LinearLayoutGroup>();
        const float besideButtons = width - row->Padding().Total().x - row->Spacing() -
                                    (_buttonParent ? Layout::PreferredWidth(_buttonParent) : 0);
        const float sideWidth = std::min(
            {RIGHT_SIDE_WIDTH, std::max(RIGHT_SIDE_SHARE * width, width - LANDSCAPE_WORDS_WIDTH), besideButtons});
        if (sideWidth < SMALLEST_LANDSCAPE_PICTURE) return side->GetSceneObject()->SetActive(false);
        side->SetWidth(sideWidth);
        if (auto* element = side->GetSceneObject()->GetComponent<LayoutElement>())
            element->SetFixedSize(Axis::Horizontal, sideWidth);
    }
}

void Popup::Close(Action<> onComplete) {
    GetSceneObject()->Destroy();
    onComplete();
}

} // namespace QudaPlatform
