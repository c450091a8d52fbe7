#pragma once

#include <deque>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/graphics/Sprite.h"
#include "engine/math/Color.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Image;
class SoftMask;
} // namespace Engine

namespace QudaPlatform {
class TimelineStep;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class ItemSelector;
class TroubleshooterContentItem;
class VarnelImageLoader;

/// The measures, speeds and pictures of the troubleshooter's row of thumbnails.
struct TroubleshooterViewportConfig {
    float ViewportItemDesignWidth = 128;
    float ViewportItemDesignHeight = 72;
    float ViewportItemSpacingConstant = 8;
    /// The selection frame's margin around a slot; the row's band is a slot and twice this high.
    float ViewportSelectionFramePaddingConstant = 3;
    /// How much of a pull or a speed past either end is kept.
    float ElasticityFactor = 0.2f;
    /// Units per second below which the row counts as at rest.
    float MinVelocityThreshold = 50;
    /// After a drag or a fling.
    float SnapAnimationDuration = 0.1f;
    /// After a tap, or when the step is set from outside.
    float ItemClickSnapDuration = 0.3f;
    /// What a frame keeps of the speed of a fast fling, and of a slow one.
    float HighSpeedDecelerationRate = 0.97f;
    float LowSpeedDecelerationRate = 0.85f;
    /// From this speed on, a fling loses only the fast rate.
    float MaxVelocityForEasing = 1500;
    std::string FadeMaskTexturePath = "Textures/scroll-gradient-mask-horizontal";
    /// The thumbnails that exist at once; none is made while scrolling.
    int ItemPoolSize = 16;
    Ref<Sprite> ItemBackgroundSprite;
};

enum class SnapAnimationType { VelocitySnap = 0, ItemClick = 1 };

/// One step's place in the row, and the thumbnail that shows it there while it is in view.
struct TroubleshooterItemContainerData {
    int Index = 0;
    Ref<TimelineStep> StepData;
    /// Where the step's thumbnail goes; slots never move once the row is built.
    Handle<RectTransform> ContainerRect;
    Handle<TroubleshooterContentItem> AttachedItem;
};

/// What the row has built, and where it is scrolled to. Positions and speeds are units of the strip's canvas.
struct TroubleshooterViewportState {
    Handle<RectTransform> ViewportContainerRect;
    Handle<RectTransform> ContentContainerRect;
    Handle<RectTransform> ViewportMaskRect;
    Handle<SoftMask> FadeMaskComponent;
    Handle<Image> FadeMaskImageComponent;
    bool IsDragging = false;
    /// In screen pixels.
    Vector2 LastDragPosition;
    /// Positive towards later steps.
    float DragVelocity = 0;
    /// 0 shows the first step in the middle.
    float ContentPosition = 0;
    float TargetContentPosition = 0;
    bool IsAnimating = false;
    float AnimationTime = 0;
    SnapAnimationType CurrentAnimationType = SnapAnimationType::VelocitySnap;
    float ContentWidth = 0;
    float ViewportWidth = 0;
    float MaxScrollPosition = 0;
    float ItemWidth = 0;
    float FixedItemHeight = 0;
    float HorizontalSidePadding = 0;
    std::vector<TroubleshooterItemContainerData> ItemContainersData;
    std::deque<Handle<TroubleshooterContentItem>> InactiveItemPool;
    std::vector<Handle<TroubleshooterContentItem>> ActiveItems;
};

/// The scrolling row of the troubleshooter's strip: one slot for each step, a few pooled thumbnails that visit the
/// slots in view, a selection frame and the snapping of the row onto a step.
class TroubleshooterViewport {
public:
    TroubleshooterViewport(RectTransform* parentScrollViewTransform, TroubleshooterViewportConfig* config,
                           Action<int> onItemClickedCallback);

    /// Builds a slot for each step; every thumbnail goes back to the pool.
    void SetTimelineSteps(const std::vector<Ref<TimelineStep>>& steps);
    /// Gives the slots in view a thumbnail, and takes it from those out of view.
    void UpdateVisibleItems();
    /// Frames the step's slot, or hides the frame for a step without one.
    void UpdateItemSelector(int step);
    void CleanupOnDestroy();
    TroubleshooterContentItem* GetPooledItem();
    void ReturnItemToPool(TroubleshooterContentItem* item);
    void SetImageLoader(VarnelImageLoader* loader);
    VarnelImageLoader* ImageLoader() const { return _imageLoader.Get(); }
    void SetItemBackgroundColor(Color color) { _itemBackgroundColor = color; }
    void SetActive(bool active);

    float CalculateCenterOfStep(int step) const;
    float CalculateTargetPositionForStep(int step, int totalSteps) const;
    /// Places the content at the scroll position.
    void UpdateContentAnchoredPosition();
    /// A step outside the slots is ignored.
    void SnapToStep(int step, bool animate, SnapAnimationType animationType);
    /// One frame of a running snap.
    void UpdateSnapping();
    int SlotCount() const { return static_cast<int>(_state.ItemContainersData.size()); }

    RectTransform* ViewportContainerRect() const { return _state.ViewportContainerRect.Get(); }
    RectTransform* ContentContainerRect() const { return _state.ContentContainerRect.Get(); }
    float MaxScrollPosition() const { return _state.MaxScrollPosition; }
    float ViewportWidth() const { return _state.ViewportWidth; }
    float ItemWidth() const { return _state.ItemWidth; }
    float HorizontalSidePadding() const { return _state.HorizontalSidePadding; }
    float ContentPosition() const { return _state.ContentPosition; }
    void SetContentPosition(float position) { _state.ContentPosition = position; }
    float TargetContentPosition() const { return _state.TargetContentPosition; }
    void SetTargetContentPosition(float position) { _state.TargetContentPosition = position; }
    bool IsSnapping() const { return _state.IsAnimating; }
    void SetIsSnapping(bool snapping) { _state.IsAnimating = snapping; }
    float DragVelocity() const { return _state.DragVelocity; }
    void SetDragVelocity(float velocity) { _state.DragVelocity = velocity; }
    bool IsDragging() const { return _state.IsDragging; }
    void SetIsDragging(bool dragging) { _state.IsDragging = dragging; }
    Vector2 LastDragPosition() const { return _state.LastDragPosition; }
    void SetLastDragPosition(Vector2 position) { _state.LastDragPosition = position; }
    /// The thumbnails in use.
    const std::vector<Handle<TroubleshooterContentItem>>& ActiveItems() const { return _state.ActiveItems; }

private:
    static constexpr float VISIBILITY_MARGIN = 16;
    static constexpr float MASK_OVERHANG = 12;
    /// Snaps within this of the end count as finished, so that the sum of frame times reaches the duration.
    static constexpr float SNAP_END_TOLERANCE = 1e-4f;

    void InitializeViewportElements(RectTransform* parent);
    void InitializeItemPool();
    Vector2Int ImageTargetSize() const;

    TroubleshooterViewportConfig* _config;
    TroubleshooterViewportState _state;
    Handle<ItemSelector> _itemSelectorInstance;
    Handle<VarnelImageLoader> _imageLoader;
    Action<int> _onItemClickedCallback;
    Color _itemBackgroundColor = Color::White;
};

} // namespace QudaPlatform::CoBuilding
