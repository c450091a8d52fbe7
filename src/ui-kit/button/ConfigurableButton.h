#pragma once

#include <memory>

#include "ui-kit/button/ButtonOptions.h"
#include "ui-kit/button/MorvikButton.h"

namespace QudaPlatform {

class ButtonStateController;
class ComponentManager;

/// The design system's button. It builds its own children from its options, sizes itself, and animates between its
/// enabled, pressed and disabled looks.
class ConfigurableButton : public MorvikButton {
public:
    /// While it is held, ever faster.
    Event<> OnRepeat;
    Event<> OnRepeatStopped;
    /// Once in a long press.
    Event<> OnHold;

    ConfigurableButton();
    ~ConfigurableButton() override;

    static SceneObject* GenerateButton(const ButtonOptions& options, std::string name, Transform* parent,
                                       Action<> action, Action<> repeatAction = {}, Action<> holdAction = {});

    /// Never null. The record is shared: change it, then hand it to `SetOptions` again.
    const std::shared_ptr<ButtonOptions>& GetOptions() const { return _options; }
    void SetOptions(std::shared_ptr<ButtonOptions> options);
    void SetOptions(const ButtonOptions& options) { SetOptions(std::make_shared<ButtonOptions>(options)); }
    void SetText(const std::string& text);
    void SetColorStyle(Types::ColorStyle style);
    void SetAppearance(Types::Appearance appearance);
    void SetMuteClickSound(bool mute);
    void SetAudioId(std::string id) { _options->audioId = std::move(id); }
    /// The colour counts only with `useOverwriteIconColor`.
    void SetIcon(Sprite* sprite, Color color) override;
    /// Does nothing without an icon.
    void SetIconOrientation(float angle) override;
    /// The part of the width that is filled, with `showProgress`.
    virtual void SetProgress(float progress);

    void SetEnabled(bool enabled) override;
    /// A waiting button is disabled and shows a spinner. Ending the wait always enables it.
    void SetWaiting(bool waiting);
    bool IsWaiting() const { return _waiting; }
    /// A locked button ignores all input and keeps its look.
    void SetLocked(bool locked) { _locked = locked; }
    bool IsLocked() const { return _locked; }
    bool IsInitialized() const { return _isInitialized; }
    Types::ButtonState State() const { return _state; }
    ButtonStateController GetCurrentState();

    bool IsRepeatEnabled() const { return OnRepeat.HasSubscribers(); }
    bool IsHoldEnabled() const { return OnHold.HasSubscribers(); }
    float GetRepeatStartTime() const { return _options->repeatStartTime; }
    float GetRepeatInterval() const { return _options->repeatInterval; }
    float GetHoldTime() const { return _options->holdTime; }
    /// Each is at least a tenth of a second.
    void SetRepeatStartTime(float seconds);
    void SetRepeatInterval(float seconds);
    void SetHoldTime(float seconds);

    void Pressed() override;
    void Released() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    /// Not while it is locked, which keeps its look: a disabled one still hears a tap, to say why it cannot be pressed.
    bool TakesClicks() const override { return !_locked; }
    void OnPointerExit(PointerEventData& event) override;

protected:
    void OnCreate() override { Parts(); }
    void OnEnable() override { OnRectChanged(); }
    void OnFirstFrame() override { SetOptions(_options); }
    void OnUpdate() override;
    void OnDisable() override { ResetPress(); }
    void OnDestroy() override;
    void OnRectChanged() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    /// One press, from the finger coming down until it leaves.
    struct Press {
        bool IsDown = false;
        float RepeatTimer = 0;
        float HoldTimer = 0;
        bool HasStartedRepeating = false;
        bool HasTriggeredHold = false;
    };

    ComponentManager& Parts();
    void SetState(Types::ButtonState state);
    void RefreshSize();
    void AdvancePress();
    void ResetPress();

    std::shared_ptr<ButtonOptions> _options = std::make_shared<ButtonOptions>();
    std::unique_ptr<ComponentManager> _componentManager;
    Types::ButtonState _state = Types::ButtonState::Enabled;
    Press _press;
    float _repeatInterval = 0.5f;
    bool _isInitialized = false;
    bool _isResizing = false;
    bool _waiting = false;
    bool _locked = false;
};

namespace ConfigurableButtonEvents {

/// Every click on a button that is not locked, even on a disabled one.
inline Event<const ButtonOptions&, ConfigurableButton*> GlobalButtonClicked;

inline void RaiseGlobalButtonClicked(const ButtonOptions& options, ConfigurableButton* button) {
    GlobalButtonClicked(options, button);
}
inline void ResetStaticEvents() { GlobalButtonClicked.Clear(); }

} // namespace ConfigurableButtonEvents

namespace AnimationEventBroadcaster {

/// Every tick of a button's animation, so that the frame rate can be raised for it.
inline Event<> OnAnimationUpdate;

inline void NotifyAnimationUpdate() { OnAnimationUpdate(); }

} // namespace AnimationEventBroadcaster

} // namespace QudaPlatform
