#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/Slider.h"

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

class SliderBagMarkers;
class StylizedPanel;

/// A slider that only dragging moves, and that reports each stage of a touch.
class SliderCustom final : public Slider, public virtual IBeginDragHandler, public virtual IEndDragHandler {
public:
    Event<> Pressed;
    Event<> Released;
    Event<> DragBegan;
    Event<> Dragged;
    Event<> DragEnded;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

private:
    void OnDisable() override;
    void EndPress();
    void EndDrag();

    /// The pointers of the touch under way; a second finger is ignored.
    std::optional<int> _pressingPointer;
    std::optional<int> _draggingPointer;
};

/// Draws the progress made, the stretch that a drag has covered and the handle of a step slider.
class SliderHandler final : public UiComponent {
public:
    static Ui::Node Template(std::string name);

    Event<float> OnSliderUpdateProgress;
    Event<float> DragStarted;
    Event<float> Dragged;
    Event<float> DragEnded;
    /// Whether a move that has settled becomes the committed value, from which drags show their distance.
    bool UpdateSliderValue = true;

    float Value() const { return _slider->Value(); }
    float MaxValue() const { return _slider->MaxValue(); }
    bool IsSliderAtTheEnd() const { return Math::Approximately(Value(), MaxValue()); }
    bool IsCheckmarkAtTheEnd() const { return _showCheckmarkEnd; }

    void SetSliderMaxValue(float max);
    /// Both ignore a value outside the range, and the current one. The second always commits it.
    void SetSliderValue(float value, bool notify);
    void SetSliderProgress(float value, bool notify);
    void AdvanceProgressByOne();
    void ReverseProgressByOne();
    /// Also swaps the handle's picture, wherever it stands.
    void ToggleCompleteCheckmarkAtEnd(bool enabled);
    void Refresh();

    /// Where a marker over that step stands, from the slider's left end.
    float MarkerPosition(int step) const;
    float HandleWorldX() const;
    SliderBagMarkers& Markers() const;

private:
    void SetUp();
    void OnFirstFrame() override;

    void OnValueChanged(float value);
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    void OnPressDown() { ResizeOutline(true); }
    void OnPressRelease() { ResizeOutline(false); }

    bool TrySetValue(float value, bool notify);
    void MoveBy(float steps);
    void SettleMove();
    void CommitStart();
    void UpdateDragVisuals();
    void UpdateHandleImage();
    void ResizeOutline(bool isPressed);
    float StepWidth() const;

    Handle<SliderCustom> _slider;
    Handle<RectTransform> _sliderDragBackground;
    Handle<RectTransform> _sliderOriginalFill;
    Handle<RectTransform> _sliderClickBackground;
    Handle<RectTransform> _sliderFillAreaContainer;
    Handle<StylizedPanel> _sliderOutlineBackground;
    Handle<Image> _handleImage;
    Ref<Sprite> _handleTavoSprite;
    Ref<Sprite> _handleCheckmarkSprite;

    float _sliderStarDragValue = 0;
    /// The committed value.
    float _sliderOriginalValue = 0;
    bool _showCheckmarkEnd = true;
};

/// The step slider, in whole steps from 0: `SliderControl::Template().Width(400).Into(&Self::_slider)`.
class SliderControl final : public UiComponent {
public:
    /// The height of the node; the track is 32 high, and bag markers stand above it.
    static constexpr float HEIGHT = 48;

    static Ui::Node Template(std::string name = "Slider") {
        return SliderHandler::Template(std::move(name)).With<SliderControl>();
    }

    Event<int> OnProgressChanged;
    Event<int> DragStarted;
    Event<int> Dragged;
    Event<> DragEnded;

    void SetSliderMaxValue(int max) { Handler().SetSliderMaxValue(static_cast<float>(max)); }
    /// These two notify. All three ignore a value outside the range, and the current one.
    void SetSliderValue(int value) { Handler().SetSliderValue(static_cast<float>(value), true); }
    void SetProgressValue(int value) { Handler().SetSliderProgress(static_cast<float>(value), true); }
    void SetProgressWithoutNotify(int value) { Handler().SetSliderProgress(static_cast<float>(value), false); }
    int GetProgressValue() const;
    void AdvanceProgressByOne() { Handler().AdvanceProgressByOne(); }
    void ReverseProgressByOne() { Handler().ReverseProgressByOne(); }
    void Refresh() { Handler().Refresh(); }
    void SetShouldUpdateSliderProgress(bool shouldUpdate) { Handler().UpdateSliderValue = shouldUpdate; }

    void ToggleCompleteCheckmarkAtEnd(bool enabled) { Handler().ToggleCompleteCheckmarkAtEnd(enabled); }
    bool IsCheckmarkAtTheEnd() const { return Handler().IsCheckmarkAtTheEnd(); }
    bool IsSliderAtTheEnd() const { return Handler().IsSliderAtTheEnd(); }

    /// Bags that pop up over their steps when the handle comes near; each pair is a step and a bag number.
    void ShowBags(std::vector<std::pair<int, int>> bags);
    void HideBags();
    void ShowBagsDots(std::vector<int> steps);
    void HideBagDots();
    /// A row of the bags, in which long runs of numbers become one stack.
    void ShowGroupedBags(std::vector<int> bagNumbers);
    void HideGroupedBags();

private:
    void OnCreate() override;
    SliderHandler& Handler() const { return Require(GetComponent<SliderHandler>()); }
};

} // namespace QudaPlatform
