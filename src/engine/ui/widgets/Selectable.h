#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

class Graphic;

/// What a widget's graphic is multiplied by in each of its states.
struct WidgetColors {
    Color Normal = Color::White;
    /// While a pointer is over it without holding it; the normal tint when unset.
    std::optional<Color> Highlighted;
    Color Pressed{0.78f, 0.78f, 0.78f};
    Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};
    /// For a change from black to white.
    float FadeSeconds = 0.1f;
};

/// A widget that can be pressed and switched off, and tints a graphic to show it.
class Selectable : public UiComponent,
                   public virtual IPointerDownHandler,
                   public virtual IPointerUpHandler,
                   public virtual IPointerEnterHandler,
                   public virtual IPointerExitHandler {
public:
    /// The graphic on its own object, unless another is set before it is first active.
    Handle<Graphic> TargetGraphic;
    WidgetColors Colors;
    bool Interactable = true;

    /// Also asks the canvas groups above it.
    bool IsInteractable() const;
    /// Held down, with the pointer still over it.
    bool IsPressed() const { return _isHeld && _isPointerInside; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

protected:
    /// Whether the widget acts on this pointer now.
    bool Accepts(const PointerEventData& event) const;

    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    /// Empty until the first tint, which is not faded to.
    std::optional<Color> _tint;
    bool _isHeld = false;
    bool _isPointerInside = false;
};

/// Raises an event when it is tapped.
class Button : public Selectable, public virtual IPointerClickHandler {
public:
    Event<> OnClick;

    void OnPointerClick(PointerEventData& event) override;
};

} // namespace Engine
