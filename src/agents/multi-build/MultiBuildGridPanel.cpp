/*
 * Takes the picture of a finished copy, divides a rectangle into equal cells, and scales a panel
 * of those cells in and out. `PrepareGrid` comes first: it measures the panel and builds the grid,
 * without which `SetData` cannot place a cell. `Show` then scales the panel up, while `Hide`,
 * `AnimateToTarget` and `HideImmediate` end in `Close`, which destroys the cells, so the panel
 * must be filled again before its next showing. The cells share one texture, which closing leaves
 * to the caller.
 */
#include "agents/multi-build/MultiBuildGridPanel.h"

#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "timeline/data/SubBuildInfo.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

constexpr float CELL_PADDING = 0.05f;
constexpr float SHORTEST_ANIMATION = 0.01f;

// A start image wins. Failing that, the last step gives its first extra view if it has a special
// EOP, or else its current view, so a multi-build without start images must have a last step.
ViewInfo* ThumbnailView(const ISubBuildInfo& multiBuild) {
    if (!multiBuild.StartImageViewInfos.empty()) return multiBuild.StartImageViewInfos.front();
    const BiStep& lastStep = Require(multiBuild.LastBiStep());
    return lastStep.HasSpecialEop() && !lastStep.ExtraViews.empty() ? lastStep.ExtraViews.front()
                                                                    : lastStep.CurrentView;
}

} // namespace

Ref<RenderTexture> TakeMultiBuildSnapshot(IImageService& imageService, const ISubBuildInfo& multiBuild, Vector2 cell) {
    // The shorter side decides, turned from points into pixels: a cell of 200 by 150 at a scale of
    // 2 gives a texture of 300 by 300. The lower bound of 1 keeps a cell without room from asking
    // for an empty texture.
    const float pixels = Math::Min(cell.x, cell.y) * DisplayUtility::GetDisplayScaleFactor();
    const SnapshotSettings settings = SnapshotSettings::Default()
                                          .WithTextureSize(Vector2Int::One * Math::Max(Math::TruncateToInt(pixels), 1))
                                          .WithClearBackground(true)
                                          .WithRecalculateFitting(true)
                                          .WithExplosionMask(ExplosionMask::NoArrows);
    return imageService.GetViewInfoSnapshot(ThumbnailView(multiBuild), nullptr, settings);
}

// The root is rounded up: 4 gives 2, and 5 gives 3.
int SquareGridSide(int count) { return Math::CeilToInt(std::sqrt(static_cast<float>(count))); }

Ui::Node MultiBuildImage::Template() { return Ui::Node("Copy").Children({Ui::RawPicture("Image").Aspect(1)}); }

RectTransform* MultiBuildImage::Create(const ObjectTemplate& cell, Transform* parent, Texture* texture) {
    SceneObject* copy = cell.Instantiate(parent);
    auto* image = copy->GetComponentInChildren<RawImage>(true);
    image->SetTexture(texture);
    // Without a texture the cell keeps the square shape of its template.
    if (texture) {
        const Vector2 size = texture->Size().ToVector2();
        image->RequireComponent<AspectRatioFitter>()->SetAspectRatio(size.x / size.y);
    }
    return RectOf(copy);
}

// One or two items get two columns and one row, so a single item sits in the left half. Five items
// in 300 by 300 get 3 by 3 cells of 100, of which a padding of 0.05 leaves 95 for the picture.
MultiBuildsGrid::MultiBuildsGrid(int itemsCount, float gridWidth, float gridHeight, float padding)
    : _itemsCount(itemsCount), _columns(itemsCount <= 2 ? 2 : SquareGridSide(itemsCount)), _paddingRatio(1 - padding) {
    if (padding < 0 || padding >= 1)
        throw ArgumentOutOfRangeException(Format("Padding value must be between 0 and 1, but was {0}", padding));
    _cellSize = Vector2(gridWidth, gridHeight) / Vector2Int{_columns, itemsCount <= 2 ? 1 : _columns}.ToVector2();
}

Vector2 MultiBuildsGrid::GetPositionInGrid(int index) const {
    if (index < 0 || index >= _itemsCount) {
        throw ArgumentOutOfRangeException(Format(
            "Trying to access an index={0} that is out of range of the grid's setup count of {1}", index, _itemsCount));
    }
    // Cells fill row by row: with 3 columns of 100 by 100, index 4 is column 1 of row 1, and its
    // middle is (150, -150).
    const Vector2 middle = (Vector2Int{index % _columns, index / _columns}.ToVector2() + Vector2::Half) * _cellSize;
    return {middle.x, -middle.y};
}

Ui::Node MultiBuildGridPanel::Template() {
    using Self = MultiBuildGridPanel;
    return Ui::Node("Grid")
        .Stretch()
        .PassTouches()
        .Set(&Self::_multiBuildImage, MultiBuildImage::Template().ToTemplate())
        .Children({Kit::Card("Backing").Stretch({0, 0, 0, 12})});
}

void MultiBuildGridPanel::PrepareGrid(int elementCount, Vector4 padding, Texture* texture) {
    RectTransform* panel = GetRectTransform();
    SetSize(padding);
    if (!_originalPlacement) _originalPlacement = panel->GetPlacement();
    _grid.emplace(elementCount, panel->Width(), panel->Height(), CELL_PADDING);
    SetData(elementCount, texture);
}

// Uses the grid of the last `PrepareGrid`, so a larger `elementCount` than was given there makes
// `GetPositionInGrid` throw.
void MultiBuildGridPanel::SetData(int elementCount, Texture* texture) {
    DestroyImages();
    const float screenHeight = DisplayUtility::GetScreenSize().ToVector2().y / DisplayUtility::GetDisplayScaleFactor();
    const float side = Math::Min(GetGridItemSize().x, GetGridItemSize().y, screenHeight * MaxImageSizeRatio);
    const Vector2 topLeft = GetRectTransform()->Size() * Vector2(-0.5f, 0.5f);
    for (int index = 0; index < elementCount; ++index) {
        RectTransform* image = MultiBuildImage::Create(_multiBuildImage, GetTransform(), texture);
        image->SetPlacement({.AnchoredPosition = topLeft + _grid->GetPositionInGrid(index), .SizeDelta = {side, side}});
        _images.push_back(image);
    }
}

Sequence MultiBuildGridPanel::Show(float duration, Action<> onComplete) {
    _openCloseSequence.Kill();
    // A flight to a target that was stopped halfway leaves the panel displaced.
    RestoreOffsets();
    GetTransform()->SetLocalScale(Vector3::Zero);
    GetSceneObject()->SetActive(true);
    _openCloseSequence = Sequence::Create(this)
                             .Append(Tweens::Scale(GetTransform(), 1, duration).SetEase(Ease::OutBack))
                             .OnComplete(onComplete);
    if (duration <= SHORTEST_ANIMATION) _openCloseSequence.Complete();
    return _openCloseSequence;
}

Sequence MultiBuildGridPanel::Hide(float duration, Action<> onComplete) {
    _openCloseSequence.Kill();
    return ClosingSequence(onComplete).Append(Tweens::Scale(GetTransform(), 0, duration).SetEase(Ease::InBack));
}

Sequence MultiBuildGridPanel::AnimateToTarget(Vector3 targetWorldPosition, float duration, Action<> onComplete) {
    RectTransform* panel = GetRectTransform();
    // Anchored positions are in the parent's units, so the way to the target is converted from
    // world space. It is measured now, not when the sequence starts to play.
    const Vector2 offset = panel->Parent()->InverseTransformVector(targetWorldPosition - panel->Position()).XY();
    return ClosingSequence(onComplete)
        .Join(Tweens::Scale(panel, 0, duration).SetEase(Ease::InQuad))
        .Join(Tweens::AnchoredPosition(panel, panel->AnchoredPosition() + offset, duration).SetEase(Ease::InQuad));
}

void MultiBuildGridPanel::HideImmediate() {
    _openCloseSequence.Kill();
    GetTransform()->SetLocalScale(Vector3::Zero);
    Close();
}

Sequence MultiBuildGridPanel::ClosingSequence(Action<> onComplete) {
    // The panel is closed before the callback runs, so the callback finds it empty and inactive.
    return _openCloseSequence = Sequence::Create(this).OnComplete(Bind(this, [this, onComplete] {
        Close();
        onComplete();
    }));
}

void MultiBuildGridPanel::DestroyImages() {
    for (RectTransform* image : std::exchange(_images, {})) image->GetSceneObject()->Destroy();
}

void MultiBuildGridPanel::RestoreOffsets() {
    // Before the first `PrepareGrid` there is no placement to go back to, yet `HideImmediate` may
    // already be called.
    if (_originalPlacement) GetRectTransform()->SetPlacement(*_originalPlacement);
}

void MultiBuildGridPanel::Close() {
    DestroyImages();
    RestoreOffsets();
    GetSceneObject()->SetActive(false);
}

} // namespace QudaPlatform
