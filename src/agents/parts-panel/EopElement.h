#pragma once

#include "agents/parts-panel/IEopItemIconSubscriber.h"
#include "engine/input/PointerEvents.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "snapshots/batch/BatchBrickEntry.h"

namespace QudaPlatform {

class BrickWidgetEntryFrame;

/// An entry's picture as it stands on the screen, for whoever takes it over from there.
struct EopSpriteData {
    Ref<Engine::Texture> Texture;
    Rect UVRect;
    Vector2 WorldSize;
    Vector3 WorldPosition;
    Rect ScreenRect;
};

/// One entry of the parts panel: its rectangle of the batch picture, its count, and the buttons of the building aids.
/// It never renders: it turns its entry and asks the grid for a new picture.
class EopElement final : public UiComponent, public virtual IDragHandler, public virtual IPointerClickHandler {
public:
    using Variant = IEopItemIconSubscriber::Variant;
    using Item = IEopItemIconSubscriber::Item;

    /// Degrees per inch of a drag.
    static constexpr float RotationStrength = 100;
    static float OpenFontSize();
    static float FullscreenFontSize();
    static Ui::Node Template();

    std::shared_ptr<BatchBrickEntry> Data;

    void SetData(std::shared_ptr<BatchBrickEntry> entry, bool canShowBrickCount);
    /// 0 hides the label.
    void SetCount(int count);
    void SetCountFontSize(float size) { _countText->SetFontSize(size); }
    CanvasGroup* Group() const { return _canvasGroup; }

    /// Without `recalculateSize` the picture keeps its scale; with it, the grid arranges it afterwards.
    void SetContent(RenderTexture* renderTexture, const SnapshotObjectEntry& snapshotResult, bool recalculateSize);
    bool NeedsRefresh() const { return _needsRefresh; }
    bool IsSticker() const { return _contentType == ElementOverviewGroupType::Sticker; }
    /// Less than 1 for a sticker that has made room for its frame.
    float RestingScale() const { return IsSticker() ? _frameAdjustmentScale : 1; }
    EopSpriteData GetSpriteData() const;

    /// In pixels of the batch picture.
    Vector2 GetBrickTextureSize() const;
    double GetBrickWorldSizeSqr() const;
    /// Units on the screen for each of those pixels, before the picture's scale.
    float GetRealSizeRatio() const;
    void AdjustBrickImageScale(float scale);
    void FitBrickToContainer(std::optional<Vector2> maxSize = {});
    void FitUnboundToContainer(Vector2 size);
    static float GetSizeDeltaToProduceSize(Vector2 parentSize, const RectTransform& rect, float size, Axis axis);
    void UpdateFrame();
    void AdjustFrameScale();
    /// Moves the picture beside the count and down to its line, and tells by what it must shrink to stay in its cell.
    float UpdateAlignment();

    void ClearIconContainers();
    void SetFeatures(const Item& eopItem, Variant variant);
    void UpdateEOPSubscriberVariant(const Item& eopItem, Variant variant);

    /// Lets the user turn the entry; a single brick also turns by itself.
    void SetAutoRotate(bool isRotating);
    /// At once for a duration of 0, and in 0.3 s for any other.
    void ResetBrickRotation(float duration, Action<> onComplete = {});

    void OnDrag(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

private:
    struct Icon {
        Variant Kind;
        Handle<SceneObject> Instance;
    };

    void OnUpdate() override;
    BricksWidgetPresentation* BricksWidget();
    RectTransform& Picture() const { return *brickImage->GetRectTransform(); }
    void PlaceIcon(IEopItemIconSubscriber* subscriber, const Item& eopItem, Variant variant);
    void SetRotation(Quaternion rotation);

    Handle<RawImage> brickImage;
    Handle<Text> _countText;
    Handle<CanvasGroup> _canvasGroup;
    Handle<BrickWidgetEntryFrame> _brickFrame;
    Handle<RectTransform> _iconsContainerFooter;
    Handle<RectTransform> _iconsContainerHeader;
    float _counterTextPadding = 5;
    Handle<BricksWidgetPresentation> _bricksWidget;
    OrderedMap<Handle<IEopItemIconSubscriber>, Icon> _currentVariantMap;

    SnapshotObjectEntry _snapshotResult;
    Vector2 _sourceTextureSize;
    ElementOverviewGroupType _contentType = ElementOverviewGroupType::SingleBrick;
    Vector2 alignmentOffset;
    float _currentRelativeScale = 1;
    float _frameAdjustmentScale = 1;

    float _rotationSpeed = 0;
    bool _rotationEnabled = false;
    bool _needsRefresh = false;
    bool _resetInProgress = false;
};

} // namespace QudaPlatform
