#pragma once

#include "engine/ui/widgets/Widgets.h"
#include "framework/agents/Presentation.h"
#include "timeline-data/side-data/MiscData.h"
#include "ui-kit/Kit.h"

namespace Engine {
class RenderTexture;
}

namespace QudaPlatform {

class BiStep;
class IImageService;
class ODRController;
class SceneBrick;

/// The colour in which guide lines, rows and buttons show a direction; white for a value outside the seven.
Color BrickAnimationDirectionColor(BrickAnimationDirection direction);
/// The seven directions in the order in which the editor lists them.
std::span<const BrickAnimationDirection> AllBrickAnimationDirections();

/// A button that shows one direction in its colour.
class DirectionSelectorEntry final : public UiComponent {
public:
    static Ui::Node Template();

    void Setup(const std::string& text, Color background, Action<> onClick);

private:
    Handle<Button> _button;
    Handle<Text> _label;
    Handle<Image> _background;
};

/// The index of a row; dragging it moves the row, and letting go reorders.
class IndexSelectorEntry final : public UiComponent,
                                 public virtual IPointerDownHandler,
                                 public virtual IDragHandler,
                                 public virtual IPointerUpHandler {
public:
    static Ui::Node Template();

    void Setup(int index, Action<PointerEventData&> onDrag, Action<PointerEventData&> onPointerUp);

    /// Taking the press is what brings its release here; the press itself changes nothing.
    void OnPointerDown(PointerEventData& event) override { event.Use(); }
    void OnDrag(PointerEventData& event) override { _onDrag(event); }
    void OnPointerUp(PointerEventData& event) override { _onPointerUp(event); }

private:
    Handle<Text> _label;
    Action<PointerEventData&> _onDrag;
    Action<PointerEventData&> _onPointerUp;
};

/// One brick animation of the step: its brick's picture, its index and its direction.
class BrickAnimationsEditorEntry final : public UiComponent {
public:
    static Ui::Node Template();

    void Setup(Ref<RenderTexture> texture, int index, const std::string& directionText, Color background,
               Action<> onDragReleased, Action<> onDirectionClicked);
    RectTransform* BrickImageRect() const { return _brickImage->GetRectTransform(); }
    int Index() const { return _index; }

private:
    void OnDestroy() override;
    void MoveTo(PointerEventData& event);
    void OnIndexReleaseDrag(PointerEventData&) { _onDragReleased(); }

    Handle<RawImage> _brickImage;
    Handle<Image> _background;
    Handle<RectTransform> _directionSlot;
    Handle<RectTransform> _indexSlot;
    ObjectTemplate _directionTemplate;
    ObjectTemplate _indexTemplate;
    Handle<RectTransform> _rect;
    /// The picture belongs to the row, and goes with it.
    Ref<RenderTexture> _texture;
    Action<> _onDragReleased;
    int _index = -1;
};

/// A small number that stands over an animated brick on screen.
class IndexBillboard final : public UiComponent {
public:
    static Ui::Node Template();

    void Setup(int index);
    int Index() const { return _index; }

private:
    Handle<Text> _label;
    int _index = -1;
};

/// The editor's panel: a row for every animation of the step, the direction chooser with its distance slider, and the
/// refresh and save buttons; and the index labels over the bricks.
class BrickAnimationsEditorPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// The guide lines are to be built again.
    Event<> AnimationsEdited;
    /// The direction chooser of this animation opened.
    Event<int> AnimationDirectionChanging;
    Event<> RefreshButtonTapped;
    Event<> ExtraButtonTapped;

    void SetData(BiStep* step);
    void SetImageService(IImageService* imageService) { _imageService = imageService; }
    void SetCamera(Camera* camera);
    void SetBottomPadding(float padding);

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;

    /// What tests look at.
    const RectTransform* RowsContainer() const { return _rowsContainer; }
    const std::vector<Handle<IndexBillboard>>* IndexBillboards() const {
        return _indexBillboards ? &*_indexBillboards : nullptr;
    }

private:
    void OnCreate() override;
    void OnLateUpdate() override;

    void GenerateContent();
    void CleanupDirectionSelector();
    void HandleGenerateAnimationsEditorContent(BiStep* step);
    void GenerateAnimationsEditorContent(BiStep* step);
    void HandleGenerateIndexBillboards(BiStep* step);
    void IndexButtonReleased();
    void OpenDirectionSelector(int index);
    void DistanceSliderValueChanged(float value, int index);
    void ChangeDirection(int index, BrickAnimationDirection direction);
    void TriggerBothRefreshRates();
    void PlaceIndexBillboards();

    ObjectTemplate _entryTemplate;
    ObjectTemplate _directionTemplate;
    ObjectTemplate _indexBillboardTemplate;
    Handle<RectTransform> _rowsContainer;
    Handle<RectTransform> _directionSelectorList;
    Handle<RectTransform> _directionSelectorContainer;
    Handle<RectTransform> _container;
    Handle<RectTransform> _billboardRoot;
    Handle<ConfigurableButton> _refreshButton;
    Handle<ConfigurableButton> _extraButton;
    Handle<Slider> _distanceSlider;

    Handle<BiStep> _biStep;
    Handle<BiStep> _currentBiStep;
    Ref<IImageService> _imageService;
    std::optional<std::vector<Handle<IndexBillboard>>> _indexBillboards;
    Handle<Camera> _camera;
    Handle<ODRController> _odrController;
};

} // namespace QudaPlatform
