/*
 * Shows one entry of the parts panel: a rectangle cut from a shared picture, its count and its
 * rows of icons. SetData binds the entry, SetContent then supplies the rectangle, and the fitting,
 * scaling and alignment methods work from the size of that rectangle, so they need the content
 * first. Rotation runs the other way: drags, double clicks, automatic turning and resets write to
 * the entry's CurrentRotation and mostly raise _needsRefresh, which the next SetContent lowers
 * again. Icons are tracked per subscriber, so that a change of variant replaces just those already
 * placed.
 */
#include "agents/parts-panel/EopElement.h"

#include "agents/parts-panel/BrickWidgetEntryFrame.h"
#include "agents/parts-panel/BricksWidgetPresentation.h"
#include "engine/async/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/helpers/ScreenHelpers.h"
#include "scene/BoundsUtils.h"
#include "timeline/data/BiStep.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

constexpr float AUTO_ROTATION_SPEED = 20;
constexpr float RESET_DURATION = 0.3f;
/// A sticker is not shrunk for its frame when that would leave this much of it, or less.
constexpr float SMALLEST_FRAME_SCALE = 0.65f;

// The pivot makes a row straddle its corner: at a height of 32, 0.75 leaves 8 units above the
// picture's top edge and 24 below it, and 0.25 mirrors that at the bottom. The horizontal pivot is
// the middle, which UpdateAlignment counts on when it places the row.
Ui::Node IconRow(std::string name, Align corner, float pivotY) {
    return Ui::Node(std::move(name))
        .Height(32)
        .At(corner)
        .Pivot({0.5f, pivotY})
        .Row({.Spacing = 6, .Alignment = Align::Right, .ControlWidth = false, .ControlHeight = false});
}

} // namespace

float EopElement::OpenFontSize() { return Kit::ByDevice(14, 20); }
float EopElement::FullscreenFontSize() { return Kit::ByDevice(20, 26); }

Ui::Node EopElement::Template() {
    using namespace Kit;
    using Self = EopElement;
    // clang-format off
    return Node("EopElement").At(Align::TopLeft).Pivot(Vector2::Half).With<Self>().Group().Into(&Self::_canvasGroup)
        .Children({
            RawPicture("Brick").Stretch().Into(&Self::brickImage).Children({
                BrickWidgetEntryFrame::Template().Inactive().Into(&Self::_brickFrame),
            }),
            Label("Count", Typography::LabelXS, Colors::Text::Default, Align::BottomLeft).Size(80, 40)
                .At(Align::BottomLeft).Into(&Self::_countText),
            IconRow("Header", Align::TopLeft, 0.75f).Into(&Self::_iconsContainerHeader),
            IconRow("Footer", Align::BottomLeft, 0.25f).Into(&Self::_iconsContainerFooter),
        });
    // clang-format on
}

BricksWidgetPresentation* EopElement::BricksWidget() {
    if (!_bricksWidget) _bricksWidget = GetComponentInParent<BricksWidgetPresentation>(true);
    return &Require(_bricksWidget);
}

void EopElement::SetData(std::shared_ptr<BatchBrickEntry> entry, bool canShowBrickCount) {
    Data = std::move(entry);
    _frameAdjustmentScale = 1;
    // A single brick shows even "1x", while any other kind of entry needs at least two; the 0
    // passed otherwise hides the label.
    const bool isWorthCounting = Data->GroupType == ElementOverviewGroupType::SingleBrick || Data->Count > 1;
    SetCount(canShowBrickCount && isWorthCounting ? Data->Count : 0);
}

void EopElement::SetCount(int count) {
    _countText->SetText(count == 0 ? "" : std::to_string(count) + "x");
    _countText->GetSceneObject()->SetActive(count != 0);
}

void EopElement::SetContent(RenderTexture* renderTexture, const SnapshotObjectEntry& snapshotResult,
                            bool recalculateSize) {
    _snapshotResult = snapshotResult;
    _sourceTextureSize = Require(renderTexture).Size().ToVector2();
    _contentType = snapshotResult.Data->GroupType;
    brickImage->SetTexture(renderTexture);
    brickImage->SetUvRect(snapshotResult.UVRect);
    // The scale goes back to 1 because _currentRelativeScale already contains it. A picture 200
    // wide for 400 pixels, scaled by 0.8, stored 0.4, so a new rectangle of 500 pixels becomes 200
    // wide and the brick keeps its size on the screen.
    if (!recalculateSize) {
        Picture().SetLocalScale(Vector3::One);
        FitUnboundToContainer(GetBrickTextureSize() * _currentRelativeScale);
    }
    _needsRefresh = false;
}

EopSpriteData EopElement::GetSpriteData() const {
    return {brickImage->GetTexture(), brickImage->UvRect(), Picture().LossyScale().XY() * Picture().Size(),
            Picture().Position(), BoundsUtils::RectTransformToScreenSpace(Picture(), false)};
}

Vector2 EopElement::GetBrickTextureSize() const {
    // Everything is divided by it, and a brick without a mesh has an empty rectangle.
    return Vector2::Max(_snapshotResult.UVRect.Size() * _sourceTextureSize, Vector2::One);
}

// The squared diagonal of the brick's bounds, good for comparing sizes without taking a root.
double EopElement::GetBrickWorldSizeSqr() const { return _snapshotResult.WorldBounds.Size().SqrMagnitude(); }

float EopElement::GetRealSizeRatio() const { return Picture().Width() / GetBrickTextureSize().x; }

void EopElement::AdjustBrickImageScale(float scale) {
    _currentRelativeScale = GetRealSizeRatio() * scale;
    Picture().SetLocalScale(Vector3::One * scale);
}

void EopElement::FitBrickToContainer(std::optional<Vector2> maxSize) {
    RectTransform& picture = Picture();
    picture.SetAnchors(Vector2::Zero, Vector2::One);
    picture.SetAnchoredPosition(Vector2::Zero);

    // The side that runs out first decides. In a box of 100 x 100 an aspect of 2 would need a
    // width of 200, so the width fills the box and the height becomes 100 / 2 = 50.
    const Vector2 box = maxSize.value_or(picture.ParentRect()->Size());
    const float aspect = GetBrickTextureSize().x / GetBrickTextureSize().y;
    if (box.x < box.y * aspect)
        picture.SetSizeDelta({0, GetSizeDeltaToProduceSize(box, picture, box.x / aspect, Axis::Vertical)});
    else
        picture.SetSizeDelta({GetSizeDeltaToProduceSize(box, picture, box.y * aspect, Axis::Horizontal), 0});
}

void EopElement::FitUnboundToContainer(Vector2 size) {
    // Reuses the offset from the last UpdateAlignment, so a picture that changes its size stays
    // beside its count.
    Picture().SetPlacement({.AnchoredPosition = alignmentOffset, .SizeDelta = size});
}

// A size delta is added to the span between the anchors. For a size of 50 in a parent of 100,
// stretched anchors give 50 - 100 = -50, and anchors that coincide give 50.
float EopElement::GetSizeDeltaToProduceSize(Vector2 parentSize, const RectTransform& rect, float size, Axis axis) {
    return size - On(axis, parentSize * (rect.AnchorMax() - rect.AnchorMin()));
}

void EopElement::UpdateFrame() {
    _brickFrame->GetSceneObject()->SetActive(IsSticker());
    if (IsSticker()) _brickFrame->Setup(_snapshotResult);
}

void EopElement::AdjustFrameScale() {
    const float width = Picture().Width() * Picture().LocalScale().x;
    // A picture 100 wide with 20 of padding gets 100 / 120, about 0.83. With 60 it would get
    // 0.625, which is under the limit, so the scale stays as it was.
    const float scale = width / (width + _brickFrame->GetExtraPadding().x);
    if (scale > SMALLEST_FRAME_SCALE) {
        GetTransform()->SetLocalScale(Vector3::One * scale);
        _frameAdjustmentScale = scale;
    }
}

float EopElement::UpdateAlignment() {
    RectTransform& picture = Picture();
    const bool hasCount = _countText->GetSceneObject()->ActiveSelf();
    const float label = hasCount ? _countText->PreferredWidth() * _countText->GetTransform()->LocalScale().x : 0;
    // What the picture's scale leaves free on each side of its rectangle.
    const Vector2 margin = picture.Size() * (Vector2::One - picture.LocalScale().XY()) / 2;

    // The left edge of the unscaled rectangle, chosen so that the visible picture starts right
    // after the count: a label of 30, padding of 5 and margin of 10 give 25, and the picture shows
    // from 35.
    const float left = label + _counterTextPadding - margin.x;
    alignmentOffset = {left - picture.OffsetMin().x, -margin.y};
    picture.SetAnchoredPosition(picture.AnchoredPosition() + alignmentOffset);
    // A picture that is lower than its row stands in the middle of it, and its count goes with it.
    _countText->GetRectTransform()->SetAnchoredPosition({0, picture.OffsetMin().y + margin.y});

    for (RectTransform* icons : {_iconsContainerHeader.Get(), _iconsContainerFooter.Get()}) {
        icons->SetAnchoredPosition(icons->AnchoredPosition().WithX(picture.Width() / 2 + left));
        icons->SetWidth(picture.Width());
    }

    // Measures how far the visible right edge passes the right anchor; 10 too far at a height of
    // 100 returns 0.9. The caller has to apply the result, as nothing is scaled here.
    const float overshoot = picture.OffsetMax().x - margin.x;
    return overshoot > 0 ? 1 - overshoot / picture.Height() : 1;
}

void EopElement::ClearIconContainers() {
    // Subscribers drop their data before the icons are destroyed, and the map is emptied last so
    // that no later variant change looks for them.
    for (IEopItemIconSubscriber* subscriber : BricksWidget()->GetSubscribers())
        if (subscriber) subscriber->ClearData();
    for (const RectTransform* icons : {_iconsContainerHeader.Get(), _iconsContainerFooter.Get()})
        for (int index = icons->ChildCount(); index-- > 0;) icons->GetChild(index)->GetSceneObject()->Destroy();
    _currentVariantMap.clear();
}

void EopElement::SetFeatures(const Item& eopItem, Variant variant) {
    if (!eopItem->BiStep) return;
    for (IEopItemIconSubscriber* subscriber : BricksWidget()->GetSubscribers())
        if (subscriber && subscriber->ShouldProcess(eopItem)) PlaceIcon(subscriber, eopItem, variant);
}

void EopElement::UpdateEOPSubscriberVariant(const Item& eopItem, Variant variant) {
    for (const Handle<IEopItemIconSubscriber>& subscriber : BricksWidget()->GetSubscribers()) {
        // A subscriber without an entry in the map was never given an icon here, so a change of
        // variant must not create one.
        const Icon* icon = subscriber ? Find(_currentVariantMap, subscriber) : nullptr;
        if (icon && icon->Kind != variant) PlaceIcon(subscriber, eopItem, variant);
    }
}

void EopElement::PlaceIcon(IEopItemIconSubscriber* subscriber, const Item& eopItem, Variant variant) {
    const ObjectTemplate icon = subscriber->RequestTemplate(variant);
    SceneObject* instance = icon.Instantiate(subscriber->IsHeader() ? _iconsContainerHeader : _iconsContainerFooter);
    subscriber->Refresh(instance, eopItem, BricksWidget());

    // A first icon finds a fresh map entry with no instance, and a replacement finds the old one,
    // which is destroyed before its handle is overwritten.
    Icon& placed = _currentVariantMap[subscriber];
    if (placed.Instance) placed.Instance->Destroy();
    placed = {variant, instance};
}

void EopElement::SetAutoRotate(bool isRotating) {
    // Drops a request still pending from the last turn, so a picture that has stopped turning asks
    // for no new one.
    if (!isRotating) _needsRefresh = false;
    const bool isSingleBrick = Data && Data->GroupType == ElementOverviewGroupType::SingleBrick;
    _rotationSpeed = isRotating && !_resetInProgress && isSingleBrick ? AUTO_ROTATION_SPEED : 0;
    _rotationEnabled = isRotating;
    // Otherwise a drag that starts on the picture must move the panel.
    brickImage->SetRaycastTarget(isRotating);
}

void EopElement::SetRotation(Quaternion rotation) {
    Data->CurrentRotation = rotation.Normalized();
    _needsRefresh = true;
}

void EopElement::OnUpdate() {
    if (_rotationSpeed > 0)
        SetRotation(Data->CurrentRotation * Quaternion::Euler(0, Time::Delta() * _rotationSpeed, 0));
}

void EopElement::OnDrag(PointerEventData& event) {
    if (!_rotationEnabled) return;
    const Vector2 degrees = event.Delta * (RotationStrength / Utils::GetScreenDpi());
    // The screen's axes are brought into the brick's own space because the turns are multiplied on
    // the right; the brick thus follows the finger however it is already turned. At 160 dpi, a
    // drag of 80 pixels turns it by 50 degrees.
    const Quaternion rotation = Data->CurrentRotation;
    const Quaternion turn = Quaternion::AngleAxis(-degrees.x, rotation.Inverse() * Vector3::Up);
    const Quaternion tilt = Quaternion::AngleAxis(degrees.y, rotation.Inverse() * Vector3::Right);
    SetRotation(rotation * turn * tilt);
    // A drag ends the automatic turning until SetAutoRotate starts it again.
    _rotationSpeed = 0;
}

void EopElement::OnPointerClick(PointerEventData& event) {
    if (event.ClickCount == 2) SetRotation(Data->BaseRotation);
}

void EopElement::ResetBrickRotation(float duration, Action<> onComplete) {
    _rotationSpeed = 0;
    // This path leaves _needsRefresh alone, so it requests no new picture itself.
    if (duration == 0) {
        Data->CurrentRotation = Data->BaseRotation;
        return onComplete();
    }

    // A second reset finds the group switched off by the first, which will switch it on again.
    const bool isFirst = !std::exchange(_resetInProgress, true);
    const bool wasInteractable = _canvasGroup->Interactable();
    _canvasGroup->SetInteractable(false);
    // Holding the entry itself keeps the animation on the brick it began with, even if SetData
    // binds another one meanwhile.
    const auto turn = [this, entry = Data](Quaternion rotation) {
        entry->CurrentRotation = rotation;
        _needsRefresh = true;
    };
    Tweens::Value(this, Data->CurrentRotation, Data->BaseRotation, RESET_DURATION, turn)
        .OnComplete(Bind(this, [=, this] {
            // Both fields are reset before the callback, so that a SetAutoRotate called from it
            // can start the turning and is not undone afterwards.
            _resetInProgress = false;
            _rotationSpeed = 0;
            onComplete();
            if (isFirst) _canvasGroup->SetInteractable(wasInteractable);
        }));
}

} // namespace QudaPlatform
