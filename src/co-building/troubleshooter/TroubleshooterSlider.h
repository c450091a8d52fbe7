#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Camera;
class Image;
class RectTransform;
struct PointerEventData;
} // namespace Engine

namespace QudaPlatform {
class StylizedPanel;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The measures and pictures of the troubleshooter's slider.
struct TroubleshooterSliderConfig {
    /// The bar's and the filled part's height, and their rounding.
    float ProgressSliderHeight = 16;
    /// How far the dark backdrop reaches beyond the bar on either side.
    float SliderDarkBgPadding = 8;
    /// The slider band's and the backdrop's height, and the backdrop's rounding.
    float SliderTotalActualHeight = 32;
    Ref<Sprite> HandleTavoSprite;
    Ref<Sprite> HandleCheckmarkSprite;
    /// Whether the knob turns into a checkmark on the last step.
    bool ShowCheckmarkAtEnd = true;
};

/// What the slider has built, and what a touch on it is doing.
struct TroubleshooterSliderState {
    Handle<RectTransform> SliderContainerRect;
    Handle<SceneObject> BackgroundBarObj;
    Handle<StylizedPanel> BackgroundPanelComp;
    Handle<SceneObject> ProgressBarObj;
    Handle<StylizedPanel> ProgressPanelComp;
    Handle<SceneObject> HandleContainerObj;
    Handle<SceneObject> HandleObjectObj;
    Handle<Image> HandleImageComp;
    /// The knob is being dragged.
    bool IsDragging = false;
    /// A press on the slider waits for its release.
    bool IsSliderClick = false;
};

/// The progress bar above the troubleshooter's thumbnails, with a knob at the step that is shown.
class TroubleshooterSlider {
public:
    /// Builds the slider under the strip, reusing what is already there.
    TroubleshooterSlider(RectTransform* parentScrollViewTransform, TroubleshooterSliderConfig* config);

    /// Draws it at a fraction 0 to 1 of its width.
    void SetValue(float normalizedValue);
    /// Where along the slider a pointer is, from 0 to 1.
    float GetNormalizedValueFromPosition(const PointerEventData& event, const Camera* pressCamera) const;
    void SetActive(bool active);
    /// Takes away what it built, except the dark backdrop.
    void Cleanup();

    RectTransform* SliderContainerRect() const { return _state.SliderContainerRect.Get(); }
    SceneObject* HandleObjectObj() const { return _state.HandleObjectObj.Get(); }
    SceneObject* HandleContainerObj() const { return _state.HandleContainerObj.Get(); }
    bool IsDragging() const { return _state.IsDragging; }
    void SetIsDragging(bool dragging) { _state.IsDragging = dragging; }
    bool IsSliderClick() const { return _state.IsSliderClick; }
    void SetIsSliderClick(bool click) { _state.IsSliderClick = click; }

private:
    static constexpr float HANDLE_CONTAINER_SIZE = 56;
    static constexpr float HANDLE_SIZE = 50;
    /// The knob's picture has its shadow below, so it sits that much lower to look centred on the bar.
    static constexpr float HANDLE_DROP = 6;

    void InitializeSliderComponents(RectTransform* parent);
    void BuildBars();
    void BuildHandle();

    TroubleshooterSliderConfig* _config;
    TroubleshooterSliderState _state;
};

} // namespace QudaPlatform::CoBuilding
