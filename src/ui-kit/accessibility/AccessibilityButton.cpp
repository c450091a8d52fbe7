/*
 * Keeps one button registered in two places, as a node for the screen reader and as a handle for
 * voice access. OnEnable creates both and OnDisable removes both, while label and enabled changes
 * in between are passed on. The screen reader gets a callback for the frame, but voice access gets
 * a copy, which OnSettled renews. An activation by voice is turned into a pointer click on the
 * object.
 */
#include "ui-kit/accessibility/AccessibilityButton.h"

#include "engine/device/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "framework/helpers/TimedRoutines.h"
#include "ui-kit/accessibility/AccessibilityFacade.h"

namespace QudaPlatform {

void AccessibilityButton::SetLabel(std::string label) {
    _label = std::move(label);
    if (_node) _node->Label = _label;
    // Voice access takes the label at registration, so a registered button is registered anew.
    // Otherwise the stored label serves the next registration.
    if (!_voiceHandle) return;
    UnregisterVoice();
    RegisterVoice();
}

void AccessibilityButton::SetEnabled(bool enabled) {
    // The new value is stored even while the component is inactive. OnEnable then applies it to
    // the fresh node.
    if (std::exchange(_enabled, enabled) == enabled || !_node) return;
    ApplyEnabledState();
    if (enabled)
        RegisterVoice();
    else
        UnregisterVoice();
    AccessibilityFacade::NotifyAccessibilityUpdate();
}

void AccessibilityButton::OnEnable() {
    _node = AccessibilityFacade::RegisterNode(_label, AccessibilityRole::Button,
                                              Bind(this, &AccessibilityButton::ComputeScreenFrame),
                                              Bind(this, &AccessibilityButton::OnInvoked));
    RegisterVoice();
    ApplyEnabledState();
    AccessibilityFacade::NotifyAccessibilityUpdate();
    // The frame measured above may still be moving with the layout or an animation, so it is
    // measured again after 0.4 seconds.
    StartRoutine(Utils::WaitAndActionCo(SettleSeconds, Bind(this, &AccessibilityButton::OnSettled)));
}

void AccessibilityButton::OnDisable() {
    AccessibilityFacade::UnregisterNode(std::exchange(_node, nullptr));
    UnregisterVoice();
    AccessibilityFacade::NotifyAccessibilityUpdate();
}

void AccessibilityButton::ApplyEnabledState() {
    _node->IsActive = _enabled;
    _node->State = _enabled ? AccessibilityState::None : AccessibilityState::Disabled;
}

void AccessibilityButton::RegisterVoice() {
    // At most one handle is held at a time, so repeated calls add no second registration.
    if (_voiceHandle) return;
    const int handle = AccessibilityFacade::NextVoiceHandle();
    AccessibilityFacade::VoiceActivation().Register(handle, _label, ComputeScreenFrame(),
                                                    Bind(this, &AccessibilityButton::OnVoiceActivated));
    _voiceHandle = handle;
}

void AccessibilityButton::UnregisterVoice() {
    if (const auto handle = std::exchange(_voiceHandle, std::nullopt))
        AccessibilityFacade::VoiceActivation().Unregister(*handle);
}

void AccessibilityButton::OnSettled() {
    // The button may have been disabled during the wait, which leaves no node or handle to update.
    if (_node) AccessibilityFacade::RefreshFrames();
    if (_voiceHandle) AccessibilityFacade::VoiceActivation().UpdateFrame(*_voiceHandle, ComputeScreenFrame());
}

void AccessibilityButton::OnVoiceActivated() {
    if (!_enabled || !EventSystem::Current()) return;
    AccessibilityFacade::NotifyInteractionTriggered();
    const Vector2 center = ComputeScreenFrame().Center();
    // The frame counts y from the top, pointer events from the bottom. On a screen 1000 high, a
    // centre at y = 200 becomes 800.
    PointerEventData tap{.Position = {center.x, Screen::Height() - center.y}};
    EventSystem::Send(GetSceneObject(), &IPointerClickHandler::OnPointerClick, tap);
}

/// The screen reader taps the node itself.
bool AccessibilityButton::OnInvoked() {
    if (_enabled) AccessibilityFacade::NotifyInteractionTriggered();
    return _enabled;
}

// Uses two opposite corners and flips y to count from the top. On a screen 1000 high, a button
// from y = 100 to 160 gets a top of 840 and a height of 60.
Rect AccessibilityButton::ComputeScreenFrame() const {
    const Canvas* canvas = GetCanvas();
    const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    const auto corners = GetRectTransform()->WorldCorners();
    const Vector2 min = RectTransform::WorldToScreenPoint(corners[0], camera);
    const Vector2 max = RectTransform::WorldToScreenPoint(corners[2], camera);
    return {{min.x, Screen::Height() - max.y}, max - min};
}

} // namespace QudaPlatform
