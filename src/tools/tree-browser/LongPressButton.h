#pragma once

#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace QudaPlatform {

using namespace Engine;

/// Tells a tap from a long press: held for the threshold, it fires its long press once and drops the tap that the
/// release would give, while its colour blends towards the long-press colour and a ring fills over it.
class LongPressButton final : public UiComponent,
                              public virtual IPointerDownHandler,
                              public virtual IPointerUpHandler,
                              public virtual IPointerExitHandler,
                              public virtual IPointerClickHandler {
public:
    static constexpr std::string_view INDICATOR_NAME = "LongPressIndicator";
    static constexpr std::string_view RING_SPRITE = "UI/Circle";

    /// Seconds of frame time.
    float LongPressThreshold = 0.5f;
    bool ShowVisualFeedback = true;
    /// Reached at the threshold; the ring takes it at half alpha.
    Color LongPressColor{0.7f, 0.7f, 0.9f, 1};
    /// Read when the button wakes.
    bool ShowProgressIndicator = true;
    Color NormalColor{0.9f, 0.9f, 0.9f, 0.5f};
    Color HighlightedColor{0.8f, 0.8f, 0.8f, 0.7f};
    Color PressedColor{0.7f, 0.7f, 0.7f, 0.9f};

    Event<> OnClick;
    Event<> OnLongPress;

    bool IsPressed() const { return _isPressed; }
    Image* ProgressIndicator() const { return _progressIndicator; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    void CreateProgressIndicator();
    void SetTargetColor(Color color);
    void ShowIndicator(bool shown);
    static bool IsPrimary(const PointerEventData& event);

    bool _isPressed = false;
    double _pressStartTime = 0;
    bool _longPressTriggered = false;
    Handle<Image> _targetGraphic;
    Handle<Image> _progressIndicator;
};

} // namespace QudaPlatform
