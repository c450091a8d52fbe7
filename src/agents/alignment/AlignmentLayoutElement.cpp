/*
 * Draws one element's picture above a numbered ruler and reveals the parts in turn. Setup sizes
 * the picture from the length in units and the screen's density, then has the ruler build its
 * marks from the same unit size, which is what keeps the two aligned. Everything starts
 * transparent except the picture; Show animates the rest, and ShowInstant sets the final look at
 * once. The layout owns its temporary texture from Setup until it is destroyed.
 */
#include "agents/alignment/AlignmentLayoutElement.h"

#include "agents/aid-parts/AidViews.h"
#include "content/device/DeviceUtils.h"
#include "engine/text/Numbers.h"
#include "framework/helpers/TimedRoutines.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

constexpr float APPEAR_TIME = 0.25f;
constexpr float MARK_FADE_TIME = 0.1f;
constexpr float RULER_FILL_ANIMATION_TIME = 0.5f;
/// The room on either side of the picture.
constexpr float SIDE_WIDTH = 72;

Curve ElementsTransition() { return Curve::EaseInOut(0, 0, 1, 1); }

void SetAppearance(CanvasGroup& panel, float progress) {
    panel.GetTransform()->SetLocalScale(Vector3::One * Math::Lerp(0.1f, 1.0f, progress));
    panel.SetAlpha(ElementsTransition().Evaluate(progress));
}

Routine Appear(Handle<CanvasGroup> panel) {
    // The handle is captured by value because the animation goes on after this call has returned.
    return AnimateProgress(APPEAR_TIME, [panel](float progress) { SetAppearance(*panel, progress); });
}

Ui::Node RulerMark(int number, float unitSize) {
    using namespace Kit;
    // Odd and even marks differ in colour so that neighbours can be told apart. The tick sits on
    // the right edge, so tick 3 stands three units from the ruler's start.
    return Box("Mark", number % 2 == 1 ? Colors::White : Color::FromHex(0xDDE3EC))
        .Size(unitSize)
        .Group(0)
        .PassTouches()
        .Children({
            Box("Tick", Colors::Text::Default).Size(2, unitSize / 4).At(Align::TopRight),
            Label("Number", std::to_string(number), Typography::BodyMD, Colors::Text::Subdued).Stretch(),
        });
}

} // namespace

float AlignmentConstants::UnitSize() {
    // Dots per inch over the display scale gives points per inch. At 320 dpi and a scale of 2 that
    // is 160, and 8 mm, about 0.315 inches, cover about 50.4 points.
    return DeviceUtils::GetDpi() / DisplayUtility::GetDisplayScaleFactor() * TAVO_UNIT_SIZE_INCHES;
}

Ui::Node AlignmentRuler::Template() {
    using namespace Kit;
    using Self = AlignmentRuler;
    // clang-format off
    return Node("Ruler").With<Self>().Size(0).At(Align::Left, {0, -8}).Children({
        Box("GreenBar", Colors::Green800).Size(0, 8).At(Align::TopLeft).Group(0).Into(&Self::_greenSizeMetric),
        Node("Marks").At(Align::TopLeft, {0, -8}).Row().Fit().Into(&Self::_marks),
    });
    // clang-format on
}

int AlignmentRuler::MarkCount(float length) {
    // Adds one mark unless the length is a multiple of ten, then keeps the count from 6 to 32: 12
    // gives 13, 20 gives 20, 3 gives 6 and 40 gives 32.
    return std::clamp(static_cast<int>(length) + (std::fmod(length, 10.0f) != 0 ? 1 : 0), 6, 32);
}

void AlignmentRuler::CreateRuler(const RectTransform& picture, float length) {
    // Marks of an earlier call go first, so that a repeated setup does not add a second row behind
    // them.
    for (const CanvasGroup* mark : std::exchange(_rulerLines, {})) Discard(*mark);
    const float unitSize = AlignmentConstants::UnitSize();
    _greenSizeMetric->SetAlpha(0);
    // Show reads this width back as the full width to grow to, so it has to be set before the
    // animation.
    RectOf(_greenSizeMetric)->SetWidth(unitSize * length);
    for (int number = 1; number <= MarkCount(length); ++number)
        _rulerLines.push_back(RulerMark(number, unitSize).Build<CanvasGroup>(_marks));
    // Takes the picture's x, so the first mark begins at the picture's left edge, and keeps the
    // ruler's own y.
    GetRectTransform()->SetAnchoredPosition({picture.AnchoredPosition().x, GetRectTransform()->AnchoredPosition().y});
}

Routine AlignmentRuler::Show() {
    // Each mark is awaited before the next one starts, so the time grows with the count: 6 marks
    // take 0.6 seconds.
    for (const Handle<CanvasGroup>& mark : _rulerLines)
        co_await AnimateAlpha(mark, 0, 1, ElementsTransition(), MARK_FADE_TIME);
    // The full width is captured before the first step changes the bar; reading it during the
    // animation would multiply an already shortened width.
    const Action<float> grow = [bar = _greenSizeMetric, fullWidth = RectOf(_greenSizeMetric)->Width()](float progress) {
        RectOf(bar)->SetWidth(fullWidth * progress);
        bar->SetAlpha(ElementsTransition().Evaluate(progress));
    };
    co_await AnimateProgress(RULER_FILL_ANIMATION_TIME, grow);
}

void AlignmentRuler::ShowInstant() {
    for (CanvasGroup* mark : _rulerLines) mark->SetAlpha(1);
    _greenSizeMetric->SetAlpha(1);
}

Ui::Node AlignmentLayoutElement::Template() {
    using namespace Kit;
    using Self = AlignmentLayoutElement;
    // clang-format off
    return Node("Element").With<Self>().Children({
        Node("Length").Size(0).At(Align::Left).Children({
            Card("Panel", Colors::White, BorderRadius::Round).Size(56).Offset({28, 20}).Group(0)
                .Into(&Self::_sizePanel).Children({
                    Label("Number", Typography::HeadingLG).Stretch(4).ShrinkToFit().Into(&Self::_lengthIndicatorText),
                }),
        }),
        RawPicture("ElementPicture").At(Align::Left, {SIDE_WIDTH, 0}).Pivot(Vector2::Zero).Into(&Self::_brickImage),
        AlignmentRuler::Template().Into(&Self::_ruler),
        VerdictMark("Check", true, 48).At(Align::Right).Pivot(Vector2::Half).Offset({-28, 20}).Group(0)
            .Into(&Self::_checkmarkPanel),
    });
    // clang-format on
}

void AlignmentLayoutElement::Setup(RenderTexture* picture, float heightOverWidth, float length) {
    _picture = picture;
    _brickImage->SetTexture(picture);
    _lengthIndicatorText->SetText(Numbers::ToString(length));
    // With 50 points per unit, a length of 4 and a ratio of 0.25, the picture is 200 by 50 and the
    // layout, with its margins, 344 wide. The picture must be sized before Width() is called,
    // which reads it.
    const float width = AlignmentConstants::UnitSize() * length;
    RectOf(_brickImage)->SetSizeDelta({width, width * heightOverWidth});
    _ruler->CreateRuler(*RectOf(_brickImage), length);
    GetRectTransform()->SetWidth(Width());
}

float AlignmentLayoutElement::Width() const { return RectOf(_brickImage)->Width() + 2 * SIDE_WIDTH; }

Routine AlignmentLayoutElement::Show() {
    // Length first, then the ruler, then the check mark. For 6 marks this takes 0.25 + 0.6 + 0.5 +
    // 0.25 = 1.6 seconds.
    co_await Appear(_sizePanel);
    co_await _ruler->Show();
    co_await Appear(_checkmarkPanel);
}

void AlignmentLayoutElement::ShowInstant() {
    SetAppearance(*_sizePanel, 1);
    SetAppearance(*_checkmarkPanel, 1);
    _ruler->ShowInstant();
}

void AlignmentLayoutElement::OnDestroy() {
    // The image lets go of the texture before it returns to the pool, where it may be handed out
    // again. The picture is null if Setup never ran, and the exchange prevents a second release.
    _brickImage->SetTexture(nullptr);
    if (_picture) RenderTexture::ReleaseTemporary(std::exchange(_picture, nullptr));
}

} // namespace QudaPlatform
