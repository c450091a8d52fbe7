/*
 * Draws the frame around a sticker's picture, with a filled corner and a box beside it for the
 * sticker's number. Setup stores the subject and lays everything out, and OnUpdate repeats the
 * layout so that it follows changes in size. Nearly all measures are shares of the frame's shorter
 * side.
 */
#include "agents/parts-panel/BrickWidgetEntryFrame.h"

#include "content/drafts/BrickDraft.h"
#include "scene/SceneBrick.h"
#include "ui-kit/Kit.h"
#include "ui-kit/effects/ImageEffects.h"

namespace QudaPlatform {
namespace {

// One step of an 8-bit alpha channel, the least that is not fully transparent.
constexpr float SMALLEST_ALPHA = 1.0f / 255;

// Half of a 16 by 16 square, with the right angle at (16, 16).
Ref<Sprite> CornerSprite() {
    return Sprites::Shared("StickerCorner",
                           [] { return SpriteBuilder(16, 16).Fill(Shape::Polygon({{0, 16}, {16, 0}, {16, 16}})); });
}

} // namespace

Ui::Node StickerNumberFrameContainer::Template(Color color) {
    using namespace Kit;
    using Self = StickerNumberFrameContainer;
    return Box("StickerNumber", color, 6)
        .With<Self>()
        .PassTouches()
        .Children({
            Label("Number", Typography::Heading3XL, Colors::White)
                .Stretch(2)
                .ShrinkToFit(0.2f)
                .Into(&Self::_textElement),
        });
}

Ui::Node BrickWidgetEntryFrame::Template() {
    using namespace Kit;
    using Self = BrickWidgetEntryFrame;
    const Color color = Colors::Text::Default;
    // clang-format off
    return Outline("StickerFrame", color, 0).With<Self>().Set(&Self::_frameColor, color)
        .Set(&Self::_stickerCornerSizePercentage, 0.2f).Set(&Self::_borderPercentage, 0.06f)
        .Set(&Self::_stickerNumberMinimumSize, Math::RoundToInt(ByDevice(26, 34))).Children({
            Picture("Corner", CornerSprite(), color).At(Align::TopRight).Pivot(Vector2::Half)
                .Into(&Self::_stickerCorner),
            StickerNumberFrameContainer::Template(color).At(Align::Right).Pivot(Vector2::Half)
                .Into(&Self::_stickerNumberContainer),
        });
    // clang-format on
}

void BrickWidgetEntryFrame::Setup(const SnapshotObjectEntry& subject) {
    // Has to be found before UpdateFrame uses it. OnUpdate also takes it as the sign that Setup
    // has run.
    _outlinePanel = GetComponent<OutlinePanel>();
    _subject = subject;
    UpdateFrame();
}

void BrickWidgetEntryFrame::OnUpdate() {
    if (_outlinePanel) UpdateFrame();
}

void BrickWidgetEntryFrame::UpdateFrame() {
    RectTransform* frame = GetRectTransform();
    const float referenceSize = Math::Min(frame->Width(), frame->Height());
    const float border = _borderPercentage * referenceSize;
    _frameColor.a = Math::Max(_frameColor.a, SMALLEST_ALPHA);
    _outlinePanel->SetRounding(border);
    _outlinePanel->SetWidth(border * 0.5f);
    _outlinePanel->SetColor(_frameColor);
    // Negative, so the frame reaches outwards by half the width of its line.
    frame->SetInsets(-border * 0.25f);

    const Vector2 corner = Vector2::One * (_stickerCornerSizePercentage * referenceSize);
    _stickerCorner->SetSize(corner);
    // The pivot is the centre, so moving back by half the size puts the triangle's outer corner on
    // the frame's.
    _stickerCorner->SetAnchoredPosition(-corner / 2);
    UpdateNumber(referenceSize);
}

void BrickWidgetEntryFrame::UpdateNumber(float referenceSize) {
    // On small frames the minimum wins, so that the number stays readable.
    const float size =
        Math::Max(_stickerNumberSizePercentage * referenceSize, static_cast<float>(_stickerNumberMinimumSize));
    RectTransform* box = _stickerNumberContainer->GetRectTransform();
    box->SetSize({size, size});
    // Half the width to the right of the frame's edge, so the box sits just outside and touches
    // it.
    box->SetAnchoredPosition({size / 2, 0});

    const SceneBrickList& bricks = Require(_subject.Data).Bricks;
    const auto sticker =
        std::ranges::find_if(bricks, [](const SceneBrick* brick) { return brick && brick->IsStickerBrick; });
    // The first sticker brick decides. Without one, or if its draft is no StickerDraft, the number
    // box is hidden while the frame stays.
    const auto* draft = sticker == bricks.end() ? nullptr : (*sticker)->Draft.As<StickerDraft>();
    box->GetSceneObject()->SetActive(draft != nullptr);
    if (draft) _stickerNumberContainer->SetStickerId(draft->StickerNumber);
}

} // namespace QudaPlatform
