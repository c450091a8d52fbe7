#pragma once

#include "engine/core/Event.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform {

using namespace Engine;

/// A button of a top panel that switches between two pictures. Each kind gives its button's click to `Flip`.
class TopPanelToggleButton : public UiComponent {
public:
    Event<bool> OnToggle;

    void SetState(bool state, bool notify);

protected:
    virtual void RefreshVisuals(bool toggled) = 0;
    void Flip() { SetState(!_toggled, true); }

private:
    void OnEnable() override { RefreshVisuals(_toggled); }

    bool _toggled = true;
};

/// Drawn by the design-system button on its object.
class TopPanelMorvikToggleButton final : public TopPanelToggleButton {
public:
    Ref<Sprite> onStateImage;
    Ref<Sprite> offStateImage;

private:
    void OnCreate() override;
    void RefreshVisuals(bool toggled) override;
};

/// Drawn by a raw image; it adds that, and a plain button, where they are missing.
class TopPanelLegacyToggleButton final : public TopPanelToggleButton {
public:
    Ref<Texture> onStateImage;
    Ref<Texture> offStateImage;

private:
    void OnCreate() override;
    void RefreshVisuals(bool toggled) override;
};

} // namespace QudaPlatform
