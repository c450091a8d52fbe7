#pragma once

#include "co-building/troubleshooter/TroubleshooterViewport.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/UiComponent.h"

namespace Engine {
class RawImage;
class Texture;
} // namespace Engine

namespace QudaPlatform::CoBuilding {

/// Passes a tap on a thumbnail on, with the thumbnail's step.
class ContentItemClickHandler final : public UiComponent, public virtual IPointerClickHandler {
public:
    Action<int> OnItemClickedAction;
    int ItemIndex = 0;

    void OnPointerClick(PointerEventData& event) override;
};

/// One pooled thumbnail of the strip: a rounded card that shows a step's picture, framed while it is selected.
class TroubleshooterContentItem final : public UiComponent {
public:
    /// How far a selected thumbnail draws in from its slot, for the frame around it.
    static constexpr float SelectedItemInsetPadding = 2;

    int ItemIndex = 0;

    /// Makes or finds its parts, shows it unselected and asks for the step's picture.
    void Initialize(int index, TimelineStep* step, Sprite* backgroundSprite, Color defaultBackgroundColor,
                    VarnelImageLoader* imageLoader, Vector2Int imageTargetSize, Action<int> onClicked);
    /// Lets the loader drop the picture, when the thumbnail goes back to the pool.
    void ReleaseImage();
    void UpdateSelectionVisuals(bool isSelected);
    bool IsSelected() const { return _isSelected; }
    TimelineStep* TimelineStepData() const { return _timelineStepData.Get(); }
    RawImage* SnapshotImage() const { return _snapshotImage.Get(); }

    /// The default colour halfway to white, alpha included.
    static Color CalculateWhiteOverlayColor(Color color);

private:
    void LoadImage();
    void OnImageLoaded(TimelineStep* step, const Ref<Texture>& texture);

    Handle<Image> _backgroundImage;
    Handle<RectTransform> _rectTransform;
    Handle<RawImage> _snapshotImage;
    Handle<ContentItemClickHandler> _clickHandler;
    Handle<SceneObject> _snapshotMaskContainer;
    Ref<Sprite> _itemBackgroundSprite;
    Color _defaultBackgroundColor = Color::White;
    Vector2Int _imageTargetSize;
    Handle<VarnelImageLoader> _imageLoader;
    Ref<TimelineStep> _timelineStepData;
    bool _isSelected = false;
};

} // namespace QudaPlatform::CoBuilding
