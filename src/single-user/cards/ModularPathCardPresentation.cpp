/*
 * Lays out the tray of a modular card and animates its sub-cards between full width and a sliver.
 * A sub-card must be given its child card and then be configured before it can collapse. Each
 * animation step reports back to the modular view, which has the row laid out again and fits a
 * button over the collapsed run. The width of the whole follows on the fixed update.
 */
#include "single-user/cards/ModularPathCardPresentation.h"

#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Masks.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ModularPathCardPresentation> TEMPLATE{"Presentations/ModularPathCard"};

constexpr float COLLAPSED_WIDTH = 100;
constexpr float COLLAPSE_DURATION = 1.5f;
constexpr float TRAY_MARGIN = 32;

} // namespace

void ModularPathSubCard::Configure() {
    RectTransform* rect = GetRectTransform();
    RectTransform* card = rect->ChildRects().at(0);
    _startingWidth = static_cast<int>(card->Width());
    const Vector2 size(_startingWidth, static_cast<int>(card->Height()));
    rect->SetSizeDelta(size);
    // The helper sits between the two, so the card can be shifted while the sub-card's own
    // position is left to the row.
    _offsetHelperRect = RectOf(SceneObject::Create<RectTransform>("Offset Helper", rect));
    card->SetParent(_offsetHelperRect, false);
    card->SetPlacement({.SizeDelta = size});
}

void ModularPathSubCard::PlayCollapseExpandAnimation(bool collapse, bool immediate) {
    _collapsed = collapse;
    // Otherwise a tween still under way would go on writing the same width and offset.
    _collapseExpandTween.Kill();
    const float width = collapse ? COLLAPSED_WIDTH : _startingWidth;
    // A card 720 wide shrinks to 100 while it shifts 360 to the left; expanding takes both back.
    const float offset = collapse ? -(_startingWidth / 2) : 0;
    // Each step goes on from the last, so most of the way is made early.
    _collapseExpandTween = Tweens::Value(this, 0.0f, 1, immediate ? 0 : COLLAPSE_DURATION, [=, this](float share) {
        GetRectTransform()->SetWidth(Math::Lerp(GetCurrentWidth(), width, share));
        _offsetHelperRect->SetAnchoredPosition({Math::Lerp(_offsetHelperRect->AnchoredPosition().x, offset, share), 0});
        TransformsUpdated();
    });
}

Ui::Node ModularPathCardPresentation::Template() {
    using namespace Kit;
    using Self = ModularPathCardPresentation;
    const LinearLayout strip{.Spacing = TRAY_MARGIN,
                             .Padding = {0, CardMetrics::SPACING, 0, 0},
                             .ControlWidth = false,
                             .ControlHeight = false,
                             .Reverse = true};
    // Each radius grows by as much as its panel sticks out, which keeps the corners concentric: 72
    // for a card, 104 for the tray and 112 for the outline.
    const float trayRadius = CardMetrics::CORNER_RADIUS + TRAY_MARGIN;
    // clang-format off
    return Root().Children({
        RoundedPanel("Outline", Colors::White, trayRadius + 8).Stretch(-TRAY_MARGIN - 8).Into(&Self::_cardOutline),
        RoundedPanel("Tray", Colors::White, trayRadius).Stretch(-TRAY_MARGIN).Into(&Self::_cardBackground),
        Node("Paths").At(Align::Left).Height(CardMetrics::HEIGHT).Row(strip).FitWidth().Into(&Self::_cardContainer),
        PathFace(Node("Face").At(Align::Right).Height(CardMetrics::HEIGHT)),
        Node("CollapsedCards").At(Align::Left).Size(0, CardMetrics::HEIGHT).CatchTouches().With<Button>()
            .Into(&Self::_collapsedCardsButton),
    });
    // clang-format on
}

void ModularPathCardPresentation::OnCreate() {
    PathCardPresentation::OnCreate();
    _collapsedCardsButton->OnClick += Bind(this, [this] { CollapsedCardsClicked(); });
}

ModularPathSubCard* ModularPathCardPresentation::AddModularSubCard(const std::string& pathName, int cardIndex) {
    auto* subCard = Ui::Node(Format("Sub Card {0} - {1}", cardIndex, pathName))
                        .With<ModularPathSubCard>()
                        .Set(&RectMask::SetPadding, Insets(-TRAY_MARGIN / 2, -TRAY_MARGIN))
                        .Build<ModularPathSubCard>(GetCardContainer());
    subCard->TransformsUpdated += Bind(this, &ModularPathCardPresentation::OnSubCardMoved);
    // Sub-cards must be added from the last path to the first for this to end in building order.
    _subCards.insert(_subCards.begin(), subCard);
    return subCard;
}

void ModularPathCardPresentation::OnSubCardMoved() {
    Layout::MarkForRebuild(GetCardContainer());
    TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
    float width = 0;
    // Adds up the leading collapsed run with its gaps: two cards at 100 with a spacing of 32 make
    // 264. With the first card open the button gets no width.
    for (const ModularPathSubCard* subCard : _subCards) {
        if (!subCard->GetIsCollapsed()) break;
        width += subCard->GetCurrentWidth() + _cardContainer->Spacing();
    }
    _collapsedCardsButton->GetRectTransform()->SetWidth(width);
}

void ModularPathCardPresentation::OnFixedUpdate() {
    // Measured anew each time, because the face can change with its cover and the container with
    // every collapse.
    GetRectTransform()->SetWidth(_face->Width() + GetCardContainer()->Width());
}

} // namespace QudaPlatform
