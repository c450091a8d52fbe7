/*
 * Builds the round button that a building aid places on a parts entry, in two sizes, and gives it
 * a caption, a click action and an optional bounce. Template stores the button's parts and the
 * bounce's scale and curve in the component's fields, so SetPayloadData and CreateBounceSequence
 * rely on a tree built by it. A click and a new bounce both first end the sequence held in
 * _sequence.
 */
#include "agents/parts-panel/ElementOverviewSubscriberButton.h"

#include "engine/tween/Tweens.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

using Self = ElementOverviewSubscriberButton;

const Ui::ViewTemplate<Self> BIG{ElementOverviewShared::SubscriberButtonBigTemplate,
                                 [] { return Self::Template(Kit::ByDevice(44, 52)); }};
const Ui::ViewTemplate<Self> SMALL{ElementOverviewShared::SubscriberButtonSmallTemplate,
                                   [] { return Self::Template(Kit::ByDevice(26, 32)); }};

// A smaller button catches touches beyond its edge up to this size: 26 gives (26 - 48) / 2 = -11
// of padding on each side, while 52 is capped at 0.
constexpr float TOUCH_SIZE = 48;
constexpr int BOUNCES = 3;

} // namespace

ObjectTemplate ElementOverviewShared::SubscriberButtonTemplate(IEopItemIconSubscriber::Variant variant) {
    return variant == IEopItemIconSubscriber::Variant::Big ? BIG : SMALL;
}

Ui::Node ElementOverviewSubscriberButton::Template(float size) {
    using namespace Kit;
    const TextFormat format{
        .FontSize = size * 0.44f, .Weight = FontWeight::Bold, .Alignment = Align::Center, .WordWrap = false};
    // The curve ends where it began, so each bounce comes back from the larger size.
    const Curve bounce{{0, 0}, {0.2f, 1}, {0.45f, -0.2f}, {0.7f, 0.35f}, {1, 0}};
    // clang-format off
    return Node().Size(size).Set(&Self::_scale, 1.3f).Set(&Self::_curve, bounce).Children({
        Picture("Rim", Sprites::Circle()).Stretch(-2),
        Picture("Button", Sprites::Circle(), Colors::Blue900).Stretch().CatchTouches()
            .Set(&Graphic::SetRaycastPadding, Insets(Math::Min(size - TOUCH_SIZE, 0.0f) / 2))
            .With<Button>().Into(&Self::_button),
        Icon("QuestionMark", Types::Icon::Questionmark, size * 0.7f, Colors::White)
            .Into(&Self::_defaultQuestionMarkImage),
        PlainText("Label", "", format, Colors::White).Stretch(2).ShrinkToFit().Inactive().Into(&Self::_label),
    });
    // clang-format on
}

void ElementOverviewSubscriberButton::SetPayloadData(Action<> onClick, Action<> requestRefresh, bool shouldAnimate,
                                                     const std::string& overrideText) {
    _label->SetText(overrideText);
    _label->GetSceneObject()->SetActive(!overrideText.empty());
    _defaultQuestionMarkImage->SetActive(overrideText.empty());
    if (shouldAnimate) CreateBounceSequence(std::move(requestRefresh));

    // Clearing first keeps a repeated call from adding a second handler, so one click runs onClick
    // once.
    _button->OnClick.Clear();
    _button->OnClick += Bind(this, [this, onClick] {
        _sequence.Kill(true);
        onClick();
    });
}

void ElementOverviewSubscriberButton::CreateBounceSequence(Action<> requestRefresh) {
    _sequence.Kill(true);
    // With the default times a round takes 1 + 2 s, so three rounds after the 0.8 s delay end at
    // 9.8 s. The refresh callback sits on the outer sequence, which spans the delay and the pauses
    // too.
    const Sequence bounces = Sequence::Create(this)
                                 .Append(Tweens::Scale(GetTransform(), _scale, _duration).SetEase(_curve))
                                 .AppendInterval(_loopDelay)
                                 .SetLoops(BOUNCES);
    _sequence = Sequence::Create(this).AppendInterval(_initialDelay).Append(bounces).OnUpdate(requestRefresh);
}

} // namespace QudaPlatform
