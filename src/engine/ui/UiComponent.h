#pragma once

#include "engine/ui/RectTransform.h"

namespace Engine {

class Canvas;

/// A component of the interface. Adding one gives its object a rectangle.
class UiComponent : public Component {
public:
    RectTransform* GetRectTransform() const { return static_cast<RectTransform*>(GetTransform()); }
    /// The nearest canvas on or above the object, or null.
    Canvas* GetCanvas() const;

protected:
    void Construct() override { GetSceneObject()->AddComponent<RectTransform>(); }
    /// The size or the pivot has changed, while the component is active and enabled.
    virtual void OnRectChanged() {}
    /// Follows every `Change` that made a difference.
    virtual void OnSettingChanged() {}

    template <class T>
    void Change(T& setting, const std::type_identity_t<T>& value) {
        if (setting == value) return;
        setting = value;
        OnSettingChanged();
    }

private:
    friend class RectTransform;
};

/// A component that bears on how the graphics on and below its object are drawn.
class CanvasElement : public UiComponent {
protected:
    void OnEnable() override { OnSettingChanged(); }
    void OnDisable() override { OnSettingChanged(); }
    void OnSettingChanged() override { GetRectTransform()->InvalidateCanvas(); }
};

} // namespace Engine
