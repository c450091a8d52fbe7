/*
 * Fills a grid with the copies of a multi-build, which share one snapshot. New data and a new size
 * merely mark the component as dirty, and `OnUpdate` does the work, so several changes within a
 * frame cost a single snapshot. The component owns that texture and destroys it when it is
 * replaced or when the component itself goes.
 */
#include "agents/multi-build/MultiBuildPreviewPopUpPreview.h"

#include "agents/multi-build/MultiBuildGridPanel.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform {
namespace {

using Self = MultiBuildPreviewPopUpPreview;

const Ui::ViewTemplate<Self> TEMPLATE{Self::RESOURCE_PATH};

constexpr int MOST_IN_ONE_ROW = 4;

} // namespace

Ui::Node MultiBuildPreviewPopUpPreview::Template() {
    return Ui::Node()
        .Stretch()
        .Set(&Self::_gridEntryTemplate, MultiBuildImage::Template().ToTemplate())
        .Children({Ui::Node("Grid").Stretch().Grid({.Alignment = Align::Center}).Into(&Self::_gridPanel)});
}

void MultiBuildPreviewPopUpPreview::SetMultiBuildData(const MultiBuildStepData& multiBuildStepData) {
    _multiBuildStepData = multiBuildStepData;
    _isDirty = true;
}

void MultiBuildPreviewPopUpPreview::OnUpdate() {
    // The flag stays set while something is missing, so the drawing is postponed and not lost.
    if (!_isDirty || !_imageService || !_multiBuildStepData || !_multiBuildStepData->MultiBuildParent) return;
    _isDirty = false;
    Rebuild();
}

void MultiBuildPreviewPopUpPreview::OnDestroy() {
    if (_currentTexture) _currentTexture->Destroy();
}

Vector2 MultiBuildPreviewPopUpPreview::LayOut(int count) {
    RectTransform* area = _gridPanel->GetRectTransform();
    area->SetInsets(_padding);
    // Four copies stand in one row, while five get 3 by 3 cells. A count of 0 still gives one
    // cell, which avoids a division by zero below.
    const Vector2Int cells =
        count <= MOST_IN_ONE_ROW ? Vector2Int{Math::Max(count, 1), 1} : Vector2Int::One * SquareGridSide(count);
    const Vector2 room = area->Size() - _padding.Total() - _cellSpacing * (cells - Vector2Int::One).ToVector2();
    const Vector2 cellSize = Vector2::Max(room / cells.ToVector2(), Vector2::One);
    _gridPanel->SetSpacing(_cellSpacing);
    _gridPanel->SetCellSize(cellSize);
    return cellSize;
}

// The layout comes first, since the snapshot is taken at the size of a cell.
void MultiBuildPreviewPopUpPreview::Rebuild() {
    const int count = _multiBuildStepData->Multiplier;
    const Vector2 cellSize = LayOut(count);
    for (Transform* copy : _gridPanel->GetTransform()->Children()) copy->GetSceneObject()->Destroy();
    if (_currentTexture) _currentTexture->Destroy();

    const Ref<RenderTexture> texture =
        TakeMultiBuildSnapshot(*_imageService, *_multiBuildStepData->MultiBuildParent, cellSize);
    _currentTexture = texture;
    for (int copy = 0; copy < count; ++copy)
        MultiBuildImage::Create(_gridEntryTemplate, _gridPanel->GetTransform(), texture);
}

} // namespace QudaPlatform
