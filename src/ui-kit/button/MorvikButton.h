#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace QudaPlatform {
using namespace Engine;

/// The base of the design system's buttons: it takes input while it is enabled and its canvas group is interactable.
class MorvikButton : public UiComponent,
                     public virtual IPointerDownHandler,
                     public virtual IPointerUpHandler,
                     public virtual IPointerClickHandler,
                     public virtual IPointerExitHandler {
public:
    Event<> OnClick;
    /// A tap while it cannot be pressed, so that the screen may say why.
    Event<> OnDisabledClick;

    /// The icon keeps its own alpha.
    virtual void SetIcon(Sprite* sprite, Color color);
    virtual void SetIconOrientation(float angle);
    /// Whether it can be pressed. This hides the component's own switch, `Component::SetEnabled`.
    virtual void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    virtual void Pressed() = 0;
    virtual void Released() = 0;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void OnPointerExit(PointerEventData&) override {}

protected:
    bool TakesInput() const;

    Handle<Image> _iconImage;
    bool _enabled = true;
};

} // namespace QudaPlatform
