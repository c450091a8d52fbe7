#pragma once

#include "agents/parts-panel/EopElement.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "engine/math/Curve.h"
#include "framework/agents/HighRefreshRate.h"
#include "snapshots/batch/BatchSnapshotInputs.h"

namespace QudaPlatform {

struct EopGrid;

/// Pops the entries of the grid beside it in, and fades them with the panel's width.
class BricksWidgetAnimations final : public Component {
public:
    void AnimateElementsIn();
    /// `position` is the share of the screen that the panel covers.
    void SetProgress(float position);
    void Clear() { _animation.Kill(); }

private:
    void OnCreate() override;
    void OnDestroy() override { Clear(); }

    float _animDuration = 0.31f;
    Curve _animationCurve;
    Curve _scaleCurve;
    Curve _textScaleCurve;
    Sequence _animation;
};

/// The parts panel's grid. All its pictures come from one render and share one scale, so their sizes compare.
class BricksWidgetPresentation final : public UiComponent {
public:
    using Elements = std::vector<Handle<EopElement>>;

    static Ui::Node Template();

    Event<HighRefreshRateType> OnNeedsRefresh;

    void SetOptions(IImageService* imageService, bool canShowBrickCount);
    /// A grid that is switched off keeps the entries for its next render.
    void ShowBrickGroups(const ElementOverviewGroupEntries& brickGroups);
    /// Takes every entry off the grid, until the next `ShowBrickGroups`.
    void ClearBrickGroups();
    /// Without a new layout the pictures keep their scale. While an `ElementOverviewRenderHold` lives, the render
    /// waits until the grid is next used; one with a new layout replaces a render that waits.
    void RenderBricks(bool recalculateLayout);
    /// Carries out a render that waits for its hold, before anything else looks at the grid or at the bricks.
    void RenderHeldBricks();
    /// Forgets a render that waits for its hold and that nobody will see, as that of a panel hidden at once: showing
    /// the panel again renders anew.
    void DropHeldRender();
    /// Entries that may be shown next: in a later frame, outside any hold, the grid asks for them and, when their
    /// picture is a large one, draws it into a texture of its own. Showing equal entries then shows that picture, as
    /// long as their bricks still stand and look as they did, and no render waits for it.
    void PrepareBrickGroups(std::function<ElementOverviewGroupEntries()> upcoming);
    /// Arranges the entries; unless forced, only when the grid's size has changed.
    void RefreshElements(bool forceRefresh);
    void RequestRefresh(HighRefreshRateType highRefreshRate) { OnNeedsRefresh(highRefreshRate); }

    void AnimateElementsIn();
    void SetAnimationProgress(float progress) {
        RenderHeldBricks();
        _animations->SetProgress(progress);
    }
    void SetAutoRotate(bool isRotating);
    /// An empty grid does not call back.
    void ResetBrickRotations(float duration, Action<> onComplete = {});

    void AddEopIconSubscriber(IEopItemIconSubscriber* subscriber);
    void RemoveEopIconSubscriber(IEopItemIconSubscriber* subscriber);
    std::vector<Handle<IEopItemIconSubscriber>> GetSubscribers() const { return _eopIconSubscribers; }
    void NofityElementSubscribers(IEopItemIconSubscriber::Variant variant);

    /// Null when the entry is not on show.
    EopElement* GetItem(const IEopItemIconSubscriber::Item& eopItem) const;
    const Elements& ActiveElements() const { return _activeElements; }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// A picture of entries that nobody has seen, drawn ahead of the step that shows them.
    struct AheadPicture {
        BatchBrickEntries Entries;
        BatchSnapshotInputs Inputs;
        BrickGroupBatchSnapshotResult Result;
    };

    /// A render asked for under a hold, which nobody has seen yet.
    struct HeldRender {
        bool RecalculateLayout = false;
        /// The entrance that was asked for after it, which can wait with it.
        bool AnimatesIn = false;
    };

    void Render(bool recalculateLayout);
    bool AreRotationsAtRest() const;
    void RebuildElements();
    EopElement* TakeFreeElement();
    BrickGroupBatchSnapshotResult TakeBatchSnapshot(bool recalculateLayout) const;
    void DrawUpcoming();
    /// The picture drawn ahead for the current entries, which then take its layout.
    std::optional<BrickGroupBatchSnapshotResult> TakeAheadPicture();
    float WorldScale() const;
    void ArrangeItems(const EopGrid& grid, float brickScale);
    void FitPictures();

    Handle<BricksWidgetAnimations> _animations;
    ObjectTemplate _eopElementTemplate;
    Vector2 _spacing{5, 5};
    Vector2 _padding{5, 5};
    float _brickMaxScale = 4;
    float _worldScaleEnd = 15;
    Curve _worldScalingCurveTablet;

    Ref<IImageService> _imageService;
    bool _canShowBrickCount = true;
    std::vector<Handle<IEopItemIconSubscriber>> _eopIconSubscribers;
    Elements _eopElementPool;
    Elements _activeElements;
    BatchBrickEntries _currentEntries;
    bool _areElementsStale = false;
    Vector2 _lastViewportSize;
    float _lastOrthoSize = 0;
    Handle<RenderTexture> _eopRT;
    std::optional<HeldRender> _heldRender;
    std::function<ElementOverviewGroupEntries()> _upcoming;
    int _upcomingFrame = 0;
    std::optional<AheadPicture> _ahead;
    /// The texture of the last picture drawn ahead and shown, which the next one is drawn into once it is off show.
    Ref<RenderTexture> _shownAhead;
};

} // namespace QudaPlatform
