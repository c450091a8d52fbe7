#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "snapshots/IImageService.h"

namespace QudaPlatform {

/// A square picture of one finished copy, for a cell of that size in points.
Ref<RenderTexture> TakeMultiBuildSnapshot(IImageService& imageService, const ISubBuildInfo& multiBuild, Vector2 cell);
/// The side of the smallest square grid with that many cells.
int SquareGridSide(int count);

/// A cell that shows a copy in its true shape.
namespace MultiBuildImage {
Ui::Node Template();
RectTransform* Create(const ObjectTemplate& cell, Transform* parent, Texture* texture);
} // namespace MultiBuildImage

/// Equal cells for the copies of a multi-build: two side by side, or else a square of them.
class MultiBuildsGrid {
public:
    /// `padding` is the share of a cell that stays free. Throws unless it is at least 0 and below 1.
    MultiBuildsGrid(int itemsCount, float gridWidth, float gridHeight, float padding);

    int ItemsCount() const { return _itemsCount; }
    Vector2 GetGridItemSize() const { return _cellSize * _paddingRatio; }
    /// The middle of a cell, from the top left corner; y is up. Throws for an index out of range.
    Vector2 GetPositionInGrid(int index) const;

private:
    int _itemsCount;
    int _columns;
    Vector2 _cellSize;
    float _paddingRatio;
};

using IMultiBuildsGrid = MultiBuildsGrid;

/// Shows all copies of a new multi-build for a moment. A padding is bottom, top, left and right.
class MultiBuildGridPanel final : public UiComponent {
public:
    static constexpr float MaxImageSizeRatio = 0.3f;
    static Ui::Node Template();

    void SetSize(Vector4 padding) { GetRectTransform()->SetInsets({padding.z, padding.w, padding.y, padding.x}); }
    void PrepareGrid(int elementCount, Vector4 padding, Texture* texture);
    void SetData(int elementCount, Texture* texture);
    Vector2 GetGridItemSize() const { return Vector2Int::Floor(Require(_grid).GetGridItemSize()).ToVector2(); }

    Sequence Show(float duration, Action<> onComplete = {});
    Sequence Hide(float duration, Action<> onComplete = {});
    /// Shrinks into that point. It is played after `Show` in one timeline, and so leaves that alone.
    Sequence AnimateToTarget(Vector3 targetWorldPosition, float duration, Action<> onComplete = {});
    void HideImmediate();

private:
    Sequence ClosingSequence(Action<> onComplete);
    void DestroyImages();
    void RestoreOffsets();
    void Close();

    ObjectTemplate _multiBuildImage;
    Sequence _openCloseSequence;
    std::optional<MultiBuildsGrid> _grid;
    std::vector<Handle<RectTransform>> _images;
    /// Where the first padding put it.
    std::optional<RectTransform::Placement> _originalPlacement;
};

} // namespace QudaPlatform
