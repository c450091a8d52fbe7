/*
 * Builds the screen around a single element: a background, a picture, a few buttons and notices,
 * and a switch between two views. It makes no decisions about the element. Clicks leave as events,
 * and its owner answers by calling the setters. The switch keeps its own state and reports only
 * changes that come from a click.
 */
#include "agents/element-list/ElementBrickViewPresentation.h"

#include "engine/graphics/Texture.h"
#include "engine/ui/UiTweens.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/button/Click.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ElementBrickViewPresentation> TEMPLATE{"Presentations/ElementBrickView"};

// Half of the knob's size of 48. In a card 104 high this leaves 52 - 24 - 24 = 4 units beyond the
// knob at either end, the same gap as at its sides in the width of 56.
constexpr float KNOB_OFFSET = 24;
constexpr float SLIDE_DURATION = 0.3f;

/// A dark pill with one line of text.
Ui::Node Notice(std::string name, Handle<Text> ElementBrickViewPresentation::* text) {
    using namespace Kit;
    // Touches pass through, so a notice does not block what lies beneath it. The caller names the
    // field that receives the text, which is filled in by UpdateLocalizations.
    return Panel(std::move(name), Colors::Text::Default, BorderRadius::Round)
        .Row({.Padding = {16, 8}})
        .PassTouches()
        .Children({Label("Text", Typography::BodyMD, Colors::White).Into(text)});
}

} // namespace

// The knob starts at the model's end, which agrees with the initial value of _isOn. It lets
// touches through, so that a tap on it reaches the button of the whole card.
Ui::Node ElementBrickToggle::Template() {
    using namespace Kit;
    using Self = ElementBrickToggle;
    // clang-format off
    return Card("Toggle", Colors::White, BorderRadius::Round).Size(56, 104).With<Self, Engine::Button>().Children({
        Panel("Knob", Colors::Yellow400, BorderRadius::Round).Size(48).Offset({0, -KNOB_OFFSET}).PassTouches().Into(&Self::_knob),
        Icon("Alone", Types::Icon::BrickDetails).Offset({0, KNOB_OFFSET}).Into(&Self::_offIcon),
        Icon("InModel", Types::Icon::ModelExplorer).Offset({0, -KNOB_OFFSET}).Into(&Self::_onIcon),
    });
    // clang-format on
}

void ElementBrickToggle::OnCreate() {
    RequireComponent<Engine::Button>()->OnClick += Bind(this, [this] {
        // The state changes before the event, so listeners find the switch already in its new
        // position. The event is raised here and not in SetToggled, which lets the owner set the
        // switch without hearing itself.
        SetToggled(!_isOn, false);
        Toggled(_isOn);
    });
}

void ElementBrickToggle::SetToggled(bool on, bool instant) {
    _isOn = on;
    // A quick second click stops the slide where it is, and the new one continues from there.
    _slide.Kill();
    _slide = Sequence::Create(this).SetEase(Ease::OutCubic);
    _slide.Append(
        Tweens::AnchoredPositionY(_knob, on ? -KNOB_OFFSET : KNOB_OFFSET, SLIDE_DURATION).SetEase(Ease::Linear));
    for (Image* icon : {_onIcon, _offIcon}) {
        // Reads as "this icon belongs to the chosen side". When on is false, the comparison is
        // false for _onIcon and true for _offIcon, so _offIcon is selected and grows to 32 while
        // the other shrinks to 24.
        const bool isSelected = (icon == _onIcon) == on;
        icon->SetColor(isSelected ? Colors::Icon::Default : Colors::Text::Subdued);
        _slide.Join(Tweens::SizeDelta(RectOf(icon), Vector2::One * (isSelected ? 32 : 24), SLIDE_DURATION)
                        .SetEase(Ease::Linear));
    }
    // Killing with completion jumps to the end values, so an instant change shares the code of the
    // animated one.
    if (instant) _slide.Kill(true);
}

// Later children are drawn over earlier ones: the background, then the picture, then the controls.
// The "Copied" notice starts at opacity 0 and sits 64 above the bottom, 12 clear of the copy card
// with its height of 52.
Ui::Node ElementBrickViewPresentation::Template() {
    using namespace Kit;
    using Self = ElementBrickViewPresentation;
    // clang-format off
    return Node().Screen().Children({
        Box("Background", Color::Clear).Stretch().Into(&Self::_bg),
        Node("Frame").Stretch({0, 64}).Children({RawPicture("Picture").Aspect(1).Into(&Self::_brickTextureImage)}),
        SafeArea().Children({
            RoundButton("Back", Types::Icon::ArrowLeft).At(Align::TopLeft).Into(&Self::_backButton),
            ActionButton("Support", {.size = Types::Size::Small, .style = Types::ColorStyle::Secondary,
                                     .icon = Types::Icon::MissingBrick, .iconOnLeft = true})
                .At(Align::TopRight).Into(&Self::_supportButton),
            ElementBrickToggle::Template().At(Align::Left).Into(&Self::_elementBrickToggle),
            Notice("NotUsedInModel", &Self::_notUsedInModelText).At(Align::BottomRight).Fit().Into(&Self::_notUsedInModelIndicator),
            Notice("Copied", &Self::_copiedText).At(Align::BottomLeft, {0, 64}).Fit().Group(0).Into(&Self::_copiedIndicator),
            Card("Copy", Colors::White, BorderRadius::Round).At(Align::BottomLeft).Height(52)
                .Row({.Spacing = 12, .Padding = {20, 0}}).FitWidth().With<Engine::Button>().Into(&Self::_copyIdButton).Children({
                    Label("Count", Typography::HeadingLG).Into(&Self::_brickCount),
                    Label("ItemNumber", Typography::BodyMD, Colors::Text::Subdued).Into(&Self::_brickIdText),
                    Picture("Icon", Sprites::Icon("content_copy"), Colors::Icon::Default).Size(22),
                }),
        }),
    });
    // clang-format on
}

void ElementBrickViewPresentation::OnUpdate() {
    Presentation::OnUpdate();
    ClickOnBackKey(_backButton->GetSceneObject());
}

// The lambdas look up the events at the time of the click, so owners may subscribe after this has
// run.
void ElementBrickViewPresentation::OnCreate() {
    _backButton->OnClick += Bind(this, [this] { BackButtonPressed(); });
    _supportButton->OnClick += Bind(this, [this] { SupportButtonPressed(); });
    _copyIdButton->OnClick += Bind(this, &ElementBrickViewPresentation::OnCopyClicked);
    _elementBrickToggle->Toggled += Bind(this, [this](bool isOn) { ToggleChanged(isOn); });
}

// Only translated texts belong here; the count and the item number come from SetBrickData.
void ElementBrickViewPresentation::UpdateLocalizations() {
    const ILocalizationService& strings = *GetLocalizationService();
    _copiedText->SetText(strings.GetString("ElementsList/Copied"));
    _supportButton->SetText(strings.GetString("ElementsList/SupportButtonBrickView"));
    _notUsedInModelText->SetText(strings.GetString("ElementsList/NotUsedInModel"));
}

void ElementBrickViewPresentation::OnCopyClicked() {
    _confirmation.Kill();
    // The killed fade may have stopped halfway, so the notice restarts from invisible. It then
    // takes 0.2 seconds to appear, stays for 0.5 and fades for 0.5, which makes 1.2 in all.
    _copiedIndicator->SetAlpha(0);
    _confirmation = Sequence::Create(this)
                        .Append(Tweens::Fade(_copiedIndicator, 1, 0.2f))
                        .AppendInterval(0.5f)
                        .Append(Tweens::Fade(_copiedIndicator, 0, 0.5f));
    // This class only confirms the copying; writing to the clipboard is left to the listener.
    CopyIdButtonPressed();
}

void ElementBrickViewPresentation::SetBrickData(const std::string& brickSap, const std::string& brickCount) {
    _brickIdText->SetText("#" + brickSap);
    _brickCount->SetText(brickCount);
}

void ElementBrickViewPresentation::SetBrickTexture(Texture* texture) {
    _brickTextureImage->SetTexture(texture);
    _brickTextureImage->GetSceneObject()->SetActive(texture != nullptr);
    // A null texture has no size to read, and the hidden image keeps its last aspect ratio.
    if (!texture) return;
    const Vector2 size = texture->Size().ToVector2();
    // Replaces the square ratio from the template so the picture is not distorted; 512 by 256
    // gives 2.
    _brickTextureImage->RequireComponent<AspectRatioFitter>()->SetAspectRatio(size.x / size.y);
}

void ElementBrickViewPresentation::SetBackgroundData(bool isOn, Color color) {
    _bg->GetSceneObject()->SetActive(isOn);
    _bg->SetColor(color);
}

} // namespace QudaPlatform
