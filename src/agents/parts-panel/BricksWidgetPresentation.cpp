#include "agents/parts-panel/BricksWidgetPresentation.h"

#include "engine/async/Time.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Shader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "snapshots/batch/CombineGridSolver.h"
#include "snapshots/controllers/SnapshotController.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

constexpr const char* LOCAL_LIGHTING = "_TAVO_LOCAL_LIGHTING";
/// The seconds over which the entries set off, one after another.
constexpr float STAGGER = 0.3f;
/// How much of its cell the tightest picture fills.
constexpr float PICTURE_FILL = 0.8f;
/// The count of a tiny brick can ask for more room than its picture has; that must not shrink all pictures to nothing.
constexpr float SMALLEST_LABEL_SCALE = 0.75f;
/// A picture of fewer bricks is drawn within a few milliseconds, and an extra texture would cost more than it saves.
constexpr int BRICKS_WORTH_DRAWING_AHEAD = 100;

bool IsWorthDrawingAhead(const BatchBrickEntries& entries) {
    int bricks = 0;
    for (const auto& entry : entries) bricks += Count(entry->Bricks);
    return bricks >= BRICKS_WORTH_DRAWING_AHEAD;
}

} // namespace

void BricksWidgetAnimations::OnCreate() {
    // The entries leave before the layout changes at half the screen's width, and come back after it.
    _animationCurve = {{0.05f, 0}, {0.17f, 1}, {0.32f, 1}, {0.5f, 0}, {0.9f, 1}};
    _scaleCurve = {{0, 0.6f}, {1, 1}};
    _textScaleCurve = {{0.45f, 0}, {0.5f, 1}};
}

void BricksWidgetAnimations::AnimateElementsIn() {
    Clear();
    _animation = Sequence::Create(this);
    const std::vector<EopElement*> elements = GetComponentsInChildren<EopElement>();
    for (int index = 0; EopElement * element : elements) {
        element->Group()->SetAlpha(0);
        element->GetTransform()->SetLocalScale(Vector3::Zero);
        const float start = STAGGER / static_cast<float>(elements.size()) * static_cast<float>(index++);
        const Tween growth = Tweens::Scale(element->GetTransform(), element->RestingScale(), _animDuration);
        _animation.Insert(start, growth.SetEase(Ease::OutBack));
        _animation.Insert(start, Tweens::Fade(element->Group(), 1, _animDuration));
    }
}

void BricksWidgetAnimations::SetProgress(float position) {
    const float progress = _animationCurve.Evaluate(position);
    const float fontSize =
        Math::Lerp(EopElement::OpenFontSize(), EopElement::FullscreenFontSize(), _textScaleCurve.Evaluate(position));
    const std::vector<EopElement*> elements = GetComponentsInChildren<EopElement>();
    for (int later = Count(elements); EopElement * element : elements) {
        const float lead = STAGGER / static_cast<float>(elements.size()) * static_cast<float>(--later);
        const float own = progress + lead / (_animDuration + STAGGER);
        element->Group()->SetAlpha(own);
        element->SetCountFontSize(fontSize);
        element->GetTransform()->SetLocalScale(Vector3::One * element->RestingScale() * _scaleCurve.Evaluate(own));
    }
}

Ui::Node BricksWidgetPresentation::Template() {
    using Self = BricksWidgetPresentation;
    return Ui::Node("Bricks")
        .With<Self, BricksWidgetAnimations>()
        .Into(&Self::_animations)
        .Set(&Self::_eopElementTemplate, EopElement::Template().ToTemplate())
        .Set(&Self::_worldScalingCurveTablet, Curve::Linear(0, 0.6f, 1, 1));
}

void BricksWidgetPresentation::OnCreate() { _spacing.x = EopElement::OpenFontSize(); }

void BricksWidgetPresentation::OnUpdate() {
    RenderHeldBricks();
    if (std::ranges::any_of(_activeElements, &EopElement::NeedsRefresh)) RenderBricks(false);
    DrawUpcoming();
}

void BricksWidgetPresentation::OnDestroy() {
    DropHeldRender();
    if (_eopRT) _eopRT->Destroy();
    if (_shownAhead) _shownAhead->Destroy();
    if (_ahead && _ahead->Result.RenderTexture) _ahead->Result.RenderTexture->Destroy();
}

void BricksWidgetPresentation::SetOptions(IImageService* imageService, bool canShowBrickCount) {
    RenderHeldBricks();
    // Another service may draw otherwise.
    if (imageService != _imageService.Get() && _ahead) {
        if (_ahead->Result.RenderTexture) _ahead->Result.RenderTexture->Destroy();
        _ahead.reset();
    }
    _imageService = imageService;
    _canShowBrickCount = canShowBrickCount;
}

void BricksWidgetPresentation::ShowBrickGroups(const ElementOverviewGroupEntries& brickGroups) {
    // A grid that renders the new entries at once replaces whatever waits; one that is off shows the old ones first.
    if (!IsActiveAndEnabled()) RenderHeldBricks();
    _currentEntries = Map(brickGroups, &BatchBrickEntry::Create);
    _areElementsStale = true;
    if (IsActiveAndEnabled()) RenderBricks(true);
}

void BricksWidgetPresentation::ClearBrickGroups() {
    DropHeldRender();
    _currentEntries.clear();
    _areElementsStale = false;
    RebuildElements();
}

void BricksWidgetPresentation::RebuildElements() {
    _animations->Clear();
    for (EopElement* element : _eopElementPool) element->GetSceneObject()->SetActive(false);
    _activeElements.clear();

    for (const auto& entry : _currentEntries) {
        EopElement* element = TakeFreeElement();
        element->GetSceneObject()->SetActive(true);
        element->Group()->SetAlpha(1);
        element->SetData(entry, _canShowBrickCount);
        element->SetCountFontSize(EopElement::OpenFontSize());
        element->ClearIconContainers();
        element->SetFeatures(entry->GroupEntry, IEopItemIconSubscriber::Variant::Small);
        _activeElements.push_back(element);
    }
}

EopElement* BricksWidgetPresentation::TakeFreeElement() {
    if (_activeElements.size() == _eopElementPool.size())
        _eopElementPool.push_back(_eopElementTemplate.Instantiate<EopElement>(GetTransform()));
    return _eopElementPool[_activeElements.size()];
}

void BricksWidgetPresentation::RenderBricks(bool recalculateLayout) {
    const bool rebuilds = std::exchange(_areElementsStale, false);
    // A new layout sets everything that a render sets, so one that nobody has seen need not be drawn.
    if (rebuilds || recalculateLayout)
        DropHeldRender();
    else
        RenderHeldBricks();
    if (rebuilds) {
        RebuildElements();
        recalculateLayout = true;
    }
    if (_activeElements.empty()) return;
    if (!ElementOverviewRenderHold::IsHeld()) return Render(recalculateLayout);

    _heldRender = HeldRender{.RecalculateLayout = recalculateLayout};
    ElementOverviewRenderHold::Ended += Bind(this, &BricksWidgetPresentation::RenderHeldBricks);
}

void BricksWidgetPresentation::RenderHeldBricks() {
    const std::optional<HeldRender> held = std::exchange(_heldRender, {});
    if (!held) return;
    ElementOverviewRenderHold::Ended -= Bind(this, &BricksWidgetPresentation::RenderHeldBricks);
    Render(held->RecalculateLayout);
    if (held->AnimatesIn) _animations->AnimateElementsIn();
}

/// What the render would have drawn is drawn over before anyone sees it; the entrance asked for after it still plays.
void BricksWidgetPresentation::DropHeldRender() {
    const std::optional<HeldRender> held = std::exchange(_heldRender, {});
    if (!held) return;
    ElementOverviewRenderHold::Ended -= Bind(this, &BricksWidgetPresentation::RenderHeldBricks);
    if (held->AnimatesIn) _animations->AnimateElementsIn();
}

void BricksWidgetPresentation::AnimateElementsIn() {
    // Only a sticker's frame makes the entrance depend on the layout.
    const auto isSticker = [](const EopElement* element) {
        return element->Data && element->Data->GroupType == ElementOverviewGroupType::Sticker;
    };
    if (_heldRender && !_heldRender->AnimatesIn && std::ranges::none_of(_activeElements, isSticker)) {
        _heldRender->AnimatesIn = true;
        return;
    }
    RenderHeldBricks();
    _animations->AnimateElementsIn();
}

void BricksWidgetPresentation::PrepareBrickGroups(std::function<ElementOverviewGroupEntries()> upcoming) {
    _upcoming = std::move(upcoming);
    _upcomingFrame = Time::FrameCount();
}

/// In a frame after the one that asked, so that a step change does not pay for the next one's picture too.
void BricksWidgetPresentation::DrawUpcoming() {
    if (!_upcoming || Time::FrameCount() == _upcomingFrame || ElementOverviewRenderHold::IsHeld() || !_imageService)
        return;
    BatchBrickEntries entries = Map(std::exchange(_upcoming, {})(), &BatchBrickEntry::Create);
    if (!IsWorthDrawingAhead(entries)) return;

    // Into the texture of a picture that nobody will see now, else of the one drawn ahead before, once it is off show,
    // else into a new one: the snapshot's own texture is drawn over by the next picture of any step.
    Ref<RenderTexture> texture = _ahead ? _ahead->Result.RenderTexture : nullptr;
    if (!texture && _shownAhead.Get() != _eopRT.Get()) texture = std::exchange(_shownAhead, {});
    if (!texture) {
        const Vector2Int size = SnapshotController::GetDefaultResolution();
        texture = Make<RenderTexture>(size.x, size.y, 24);
    }
    _ahead.reset();

    BatchSnapshotInputs inputs = BatchSnapshotInputs::Of(entries, *_imageService->HostCamera());
    const bool hasOnlyLooseBricks =
        std::ranges::none_of(entries, [](const auto& entry) { return entry->GroupEntry->IsAssembly(); });
    Shader::SetGlobalKeyword(LOCAL_LIGHTING, hasOnlyLooseBricks);
    const ScopeExit restore([] { Shader::SetGlobalKeyword(LOCAL_LIGHTING, false); });
    BrickGroupBatchSnapshotResult result = _imageService->GetBrickGroupBatchSnapshot(entries, {}, true, texture);
    // The picture moves the bricks and puts them back, which counts as a change.
    inputs.Watch(entries, *_imageService->HostCamera());
    _ahead = AheadPicture{std::move(entries), std::move(inputs), std::move(result)};
}

std::optional<BrickGroupBatchSnapshotResult> BricksWidgetPresentation::TakeAheadPicture() {
    if (!_ahead || !BatchSnapshotInputs::AreSameEntries(_ahead->Entries, _currentEntries)) return {};
    RenderTexture* texture = _ahead->Result.RenderTexture;
    // A turned device, another quality or a brick that has moved or changed since wants a new picture, and this one
    // will not be shown.
    if (!texture || texture->IsDoomed() || texture->Size() != SnapshotController::GetDefaultResolution() ||
        !_ahead->Inputs.Hold(_currentEntries, *_imageService->HostCamera())) {
        if (texture) texture->Destroy();
        _ahead.reset();
        return {};
    }

    AheadPicture ahead = std::move(*std::exchange(_ahead, {}));
    // The elements show the current entries, which take what the layout kept in the ones drawn.
    for (std::size_t index = 0; index < _currentEntries.size(); ++index) {
        BatchBrickEntry& current = *_currentEntries[index];
        const BatchBrickEntry& drawn = *ahead.Entries[index];
        current.GroupCenter = drawn.GroupCenter;
        current.BrickLocalOffsets = drawn.BrickLocalOffsets;
        current.WorldBounds = drawn.WorldBounds;
        for (SnapshotObjectEntry& place : ahead.Result.SnapshotObjectEntries)
            if (place.Data == ahead.Entries[index]) place.Data = _currentEntries[index];
    }
    // The one shown before, if it was drawn ahead too, goes off show now.
    if (_shownAhead) _shownAhead->Destroy();
    _shownAhead = ahead.Result.RenderTexture;
    return std::move(ahead.Result);
}

void BricksWidgetPresentation::Render(bool recalculateLayout) {
    std::optional<BrickGroupBatchSnapshotResult> ahead = recalculateLayout ? TakeAheadPicture() : std::nullopt;
    const BrickGroupBatchSnapshotResult result = ahead ? std::move(*ahead) : TakeBatchSnapshot(recalculateLayout);
    _eopRT = result.RenderTexture;
    if (recalculateLayout) _lastOrthoSize = result.OrthoSize;
    for (EopElement* element : _activeElements) {
        const auto& places = result.SnapshotObjectEntries;
        const auto place = std::ranges::find(places, element->Data, &SnapshotObjectEntry::Data);
        element->SetContent(_eopRT, place == places.end() ? SnapshotObjectEntry{element->Data} : *place,
                            recalculateLayout);
    }
    if (recalculateLayout) RefreshElements(true);
    OnNeedsRefresh(HighRefreshRateType::ThreeDimensional);
}

BrickGroupBatchSnapshotResult BricksWidgetPresentation::TakeBatchSnapshot(bool recalculateLayout) const {
    const bool hasOnlyLooseBricks =
        std::ranges::none_of(_currentEntries, [](const auto& entry) { return entry->GroupEntry->IsAssembly(); });
    Shader::SetGlobalKeyword(LOCAL_LIGHTING, hasOnlyLooseBricks);
    const ScopeExit restore([] { Shader::SetGlobalKeyword(LOCAL_LIGHTING, false); });

    const auto maximumOrthoSize = recalculateLayout ? std::nullopt : std::optional(_lastOrthoSize);
    return _imageService->GetBrickGroupBatchSnapshot(_currentEntries, maximumOrthoSize, recalculateLayout);
}

void BricksWidgetPresentation::RefreshElements(bool forceRefresh) {
    RenderHeldBricks();
    const Vector2 size = GetRectTransform()->Size();
    if (!forceRefresh && Vector2::Distance(size, _lastViewportSize) < 1) return;
    _lastViewportSize = size;
    if (_activeElements.empty() || size.x < 1 || size.y < 1) return;

    const auto pictureSize = [](const EopElement* element) { return element->GetBrickTextureSize() * PICTURE_FILL; };
    CombineGridSolver solver;
    solver.AddItem(Map(_activeElements, pictureSize), _spacing.x, _padding.x, _spacing.y, _padding.y);
    solver.Solve(size);
    const EopGrid* grid = solver.Items.front().BestGridVariant();
    if (!grid || solver.SolutionScale <= 0) return;

    ArrangeItems(*grid, WorldScale() * Math::Min(_brickMaxScale, solver.SolutionScale));
    FitPictures();
}

/// On a tablet, small bricks alone would be drawn absurdly large.
float BricksWidgetPresentation::WorldScale() const {
    if (!DisplayUtility::IsTablet()) return 1;
    const double largestSqr = std::ranges::max(Map(_activeElements, &EopElement::GetBrickWorldSizeSqr));
    const auto largest = static_cast<float>(std::sqrt(largestSqr));
    return largest <= _worldScaleEnd ? _worldScalingCurveTablet.Evaluate(largest / _worldScaleEnd) : 1;
}

void BricksWidgetPresentation::ArrangeItems(const EopGrid& grid, float brickScale) {
    const Vector2 gridSize = grid.GetSize(_spacing.x, _padding.x, _spacing.y, _padding.y, brickScale);
    const Vector2 margin = (GetRectTransform()->Size() - gridSize) / 2;

    auto element = _activeElements.begin();
    float top = -margin.y;
    for (const float rowHeight : grid.RowHeights) {
        const float bottom = top - (rowHeight * brickScale + _padding.y);
        float left = margin.x;
        for (const float columnWidth : grid.ColumnWidths) {
            if (element == _activeElements.end()) return;
            const float right = left + columnWidth * brickScale;
            RectTransform* cell = (*element++)->GetRectTransform();
            cell->SetOffsets({left, bottom}, {right, top});
            cell->SetLocalScale(Vector3::One);
            left = right + _spacing.x + _padding.x;
        }
        top = bottom - _spacing.y;
    }
}

void BricksWidgetPresentation::FitPictures() {
    float unitsPerPixel = Math::MAX_FLOAT;
    for (EopElement* element : _activeElements) {
        element->FitBrickToContainer();
        unitsPerPixel = Math::Min(unitsPerPixel, element->GetRealSizeRatio() * PICTURE_FILL);
    }

    float labelScale = 1;
    for (EopElement* element : _activeElements) {
        element->AdjustBrickImageScale(unitsPerPixel / element->GetRealSizeRatio());
        element->UpdateFrame();
        if (element->IsSticker()) element->AdjustFrameScale();
        labelScale = Math::Min(labelScale, element->UpdateAlignment());
    }

    unitsPerPixel *= Math::Max(labelScale, SMALLEST_LABEL_SCALE);
    for (EopElement* element : _activeElements)
        element->AdjustBrickImageScale(unitsPerPixel / element->GetRealSizeRatio());
}

void BricksWidgetPresentation::SetAutoRotate(bool isRotating) {
    for (EopElement* element : _activeElements) element->SetAutoRotate(isRotating);
}

bool BricksWidgetPresentation::AreRotationsAtRest() const {
    return std::ranges::all_of(_activeElements, [](const EopElement* element) {
        const Quaternion now = element->Data->CurrentRotation;
        const Quaternion rest = element->Data->BaseRotation;
        return now.x == rest.x && now.y == rest.y && now.z == rest.z && now.w == rest.w;
    });
}

void BricksWidgetPresentation::ResetBrickRotations(float duration, Action<> onComplete) {
    // A render that waits sees the rotations as they were, unless resetting them changes nothing.
    if (duration != 0 || onComplete || !AreRotationsAtRest()) RenderHeldBricks();
    // The callback may hand the grid other entries.
    for (EopElement* element : Elements(_activeElements))
        element->ResetBrickRotation(duration, std::exchange(onComplete, {}));
}

void BricksWidgetPresentation::AddEopIconSubscriber(IEopItemIconSubscriber* subscriber) {
    RenderHeldBricks();
    if (!Contains(_eopIconSubscribers, subscriber)) _eopIconSubscribers.push_back(subscriber);
}

void BricksWidgetPresentation::RemoveEopIconSubscriber(IEopItemIconSubscriber* subscriber) {
    RenderHeldBricks();
    RemoveFirst(_eopIconSubscribers, subscriber);
}

void BricksWidgetPresentation::NofityElementSubscribers(IEopItemIconSubscriber::Variant variant) {
    RenderHeldBricks();
    for (EopElement* element : _activeElements) element->UpdateEOPSubscriberVariant(element->Data->GroupEntry, variant);
}

EopElement* BricksWidgetPresentation::GetItem(const IEopItemIconSubscriber::Item& eopItem) const {
    for (EopElement* element : _activeElements)
        if (element->Data->GroupEntry == eopItem) return element;
    return nullptr;
}

} // namespace QudaPlatform
