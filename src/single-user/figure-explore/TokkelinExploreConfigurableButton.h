#pragma once

#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {

/// A design-system button that also tells whether a finger holds it down.
class TokkelinExploreConfigurableButton final : public ConfigurableButton {
public:
    bool IsPressed = false;

    void Pressed() override {
        ConfigurableButton::Pressed();
        IsPressed = true;
    }
    void Released() override {
        ConfigurableButton::Released();
        IsPressed = false;
    }

private:
    /// A button that goes away under the finger is no longer held.
    void OnDisable() override {
        ConfigurableButton::OnDisable();
        IsPressed = false;
    }
};

} // namespace QudaPlatform
