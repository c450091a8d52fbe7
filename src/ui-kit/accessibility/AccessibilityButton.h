#pragma once

#include <optional>
#include <string>

#include "engine/input/Accessibility.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform {

using namespace Engine;

/// Publishes the button on its object to the screen reader and to voice access, for as long as it is active.
class AccessibilityButton final : public UiComponent {
public:
    /// By then layout and entry animations have come to rest.
    static constexpr float SettleSeconds = 0.4f;

    void SetLabel(std::string label);
    /// Whether it can be activated. This hides the component's own switch, `Component::SetEnabled`.
    void SetEnabled(bool enabled);

private:
    void OnEnable() override;
    void OnDisable() override;
    void ApplyEnabledState();
    void RegisterVoice();
    void UnregisterVoice();
    void OnSettled();
    void OnVoiceActivated();
    bool OnInvoked();
    Rect ComputeScreenFrame() const;

    std::string _label;
    Handle<AccessibilityNode> _node;
    std::optional<int> _voiceHandle;
    bool _enabled = true;
};

} // namespace QudaPlatform
