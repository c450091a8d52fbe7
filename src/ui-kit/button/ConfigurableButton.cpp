/*
 * Drives the button from a shared options record and one state value. Setters edit the record and
 * hand it back to `SetOptions`, which activates the state again and sizes the button anew. Pointer
 * events move the state and start or end a press, whose timers `OnUpdate` advances to raise holds
 * and repeats. The child parts are built on first use, so options may arrive before the
 * component's own creation step.
 */
#include "ui-kit/button/ConfigurableButton.h"

#include "engine/async/Time.h"
#include "engine/core/ScopeExit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/layout/Layout.h"
#include "ui-kit/button/ButtonStateController.h"
#include "ui-kit/components/LayoutHelpers.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform {
namespace {

using Types::ButtonState;

// The floor for the start time, interval and hold time setters: 0.02 becomes 0.1.
constexpr float SHORTEST_TIME = 0.1f;

} // namespace

// Defined here because the header merely declares `ComponentManager`, and the `unique_ptr` needs
// the full type to destroy it.
ConfigurableButton::ConfigurableButton() = default;
ConfigurableButton::~ConfigurableButton() = default;

// The options are copied into a record of the button's own. Empty actions are not subscribed,
// because having a subscriber is what switches repeat and hold on.
SceneObject* ConfigurableButton::GenerateButton(const ButtonOptions& options, std::string name, Transform* parent,
                                                Action<> action, Action<> repeatAction, Action<> holdAction) {
    SceneObject* object = SceneObject::Create<RectTransform>(std::move(name), parent);
    auto* button = object->AddComponent<ConfigurableButton>();
    button->SetOptions(options);
    if (action) button->OnClick += action;
    if (repeatAction) button->OnRepeat += repeatAction;
    if (holdAction) button->OnHold += holdAction;
    return object;
}

// The canvas group is added here, which `TakesInput` later consults. The background's width can
// change without a call to `SetProgress`, hence the subscription that refreshes the progress.
ComponentManager& ConfigurableButton::Parts() {
    if (!_componentManager) {
        GetSceneObject()->GetOrAddComponent<CanvasGroup>();
        _componentManager = std::make_unique<ComponentManager>(GetRectTransform());
        RectOf(_componentManager->BackgroundStylizedPanel)->RectChanged +=
            Bind(this, [this] { _componentManager->RefreshProgress(); });
    }
    return *_componentManager;
}

// Built from the present `_state` on each call, so `_state` must be changed before calling this to
// activate the new look.
ButtonStateController ConfigurableButton::GetCurrentState() { return {_state, *_options, Parts()}; }

void ConfigurableButton::SetOptions(std::shared_ptr<ButtonOptions> options) {
    if (!options) throw ArgumentNullException("options");
    _options = std::move(options);
    _isInitialized = true;
    // The previous state passed here is the current one: the options changed, not the state.
    GetCurrentState().Activate(_state);
    RefreshSize();
    // Puts the spinner back after the activation. The state is normally Disabled already, so
    // `SetState` returns at once and the spinner call does the work.
    if (_waiting) SetWaiting(true);
}

void ConfigurableButton::SetText(const std::string& text) {
    // Compares with the shared record, so whoever edits its text directly must call `SetOptions`
    // rather than this.
    if (text == _options->text) return;
    _options->text = text;
    SetOptions(_options);
}

void ConfigurableButton::SetColorStyle(Types::ColorStyle style) {
    _options->style = style;
    SetOptions(_options);
}

void ConfigurableButton::SetAppearance(Types::Appearance appearance) {
    _options->appearance = appearance;
    SetOptions(_options);
}

void ConfigurableButton::SetMuteClickSound(bool mute) {
    _options->muteClickSound = mute;
    SetOptions(_options);
}

void ConfigurableButton::SetIcon(Sprite* sprite, Color color) {
    // Replaces the whole sprite record, so an angle set earlier by `SetIconOrientation` goes with
    // it.
    _options->overwriteIconSpriteData = {sprite};
    _options->overwriteIconColor = color;
    SetOptions(_options);
}

void ConfigurableButton::SetIconOrientation(float angle) {
    const auto icon = _options->GetIcon(Parts().Resources);
    if (!icon) return;
    // The icon in use becomes the override before it is turned, so that the override carries its
    // sprite along with the angle.
    _options->overwriteIconSpriteData = *icon;
    _options->overwriteIconSpriteData.Rotation = angle;
    SetOptions(_options);
}

void ConfigurableButton::SetProgress(float progress) { Parts().SetProgress(progress); }

void ConfigurableButton::SetEnabled(bool enabled) {
    if (std::exchange(_enabled, enabled) != enabled) SetState(enabled ? ButtonState::Enabled : ButtonState::Disabled);
}

void ConfigurableButton::SetWaiting(bool waiting) {
    _enabled = !waiting;
    _waiting = waiting;
    SetState(waiting ? ButtonState::Disabled : ButtonState::Enabled);
    GetCurrentState().SetSpinner(waiting);
}

void ConfigurableButton::SetRepeatStartTime(float seconds) {
    _options->repeatStartTime = Math::Max(seconds, SHORTEST_TIME);
}

void ConfigurableButton::SetRepeatInterval(float seconds) {
    // The running interval is set too, so a press that is already repeating takes the new pace.
    _repeatInterval = _options->repeatInterval = Math::Max(seconds, SHORTEST_TIME);
}

void ConfigurableButton::SetHoldTime(float seconds) { _options->holdTime = Math::Max(seconds, SHORTEST_TIME); }

void ConfigurableButton::SetState(ButtonState state) {
    if (state == _state) return;
    // Runs before the state changes, so `OnRepeatStopped` is raised while the button still reports
    // its old state.
    if (state == ButtonState::Disabled) ResetPress();
    const ButtonState previous = std::exchange(_state, state);
    GetCurrentState().Activate(previous);
    if (_isInitialized) RefreshSize();
}

// Sizes the content first, then the root. The height comes from the size option and is also the
// least width: at height 48, a needed width of 30 gives 48 by 48.
void ConfigurableButton::RefreshSize() {
    RectTransform* root = GetRectTransform();
    const float givenWidth = root->SizeDelta().x;
    const float neededWidth = GetCurrentState().SizeContent(_options->fitMinWidth ? 0 : givenWidth);
    const float height = MorvikResources::GetButtonSize(_options->GetSize());
    // Resizing the root can come back through `OnRectChanged`. The flag stops that from starting
    // another refresh inside this one, and the scope guard clears it on an exception too.
    _isResizing = true;
    const ScopeExit done([this] { _isResizing = false; });
    SetSizeUnlessStretched(root, {Math::Max(_options->fitMinWidth ? neededWidth : givenWidth, height), height});
    Layout::RebuildImmediate(root);
    Parts().RefreshProgress();
}

void ConfigurableButton::OnRectChanged() {
    if (_options->refreshOnResize && _isInitialized && !_isResizing) RefreshSize();
}

void ConfigurableButton::OnUpdate() {
    if (_waiting) Parts().TurnSpinner();
    if (_press.IsDown && _enabled && !_locked && !_waiting) AdvancePress();
}

void ConfigurableButton::AdvancePress() {
    _press.RepeatTimer += Time::Delta();
    _press.HoldTimer += Time::Delta();
    // The hold timer runs on after the hold, so the flag is what keeps it to one per press.
    if (IsHoldEnabled() && !_press.HasTriggeredHold && _press.HoldTimer >= _options->holdTime) {
        _press.HasTriggeredHold = true;
        OnHold();
    }
    // A hold subscriber may have disabled the button, which clears the press, so it is checked
    // again.
    if (!IsRepeatEnabled() || !_press.IsDown) return;
    if (!_press.HasStartedRepeating) {
        if (_press.RepeatTimer < _options->repeatStartTime) return;
        _press.HasStartedRepeating = true;
        _repeatInterval = _options->repeatInterval;
    } else {
        // The timer keeps the start time in it and loses one interval per repeat, so a late
        // frame's surplus counts towards the next. With start 0.5, interval 0.3, acceleration 0.05
        // and minimum 0.1, repeats come at 0.5, 0.8, 1.05 and 1.25 seconds.
        if (_press.RepeatTimer < _options->repeatStartTime + _repeatInterval) return;
        _press.RepeatTimer -= _repeatInterval;
        _repeatInterval =
            Math::Max(_repeatInterval - _options->repeatIntervalAcceleration, _options->repeatIntervalMin);
    }
    OnRepeat();
}

void ConfigurableButton::ResetPress() {
    // The press is cleared before the event is raised, so a subscriber that ends the press again
    // does not raise it twice.
    if (std::exchange(_press, {}).HasStartedRepeating && IsRepeatEnabled()) OnRepeatStopped();
}

void ConfigurableButton::Pressed() {
    if (!_locked) SetState(ButtonState::Pressed);
}

void ConfigurableButton::Released() {
    if (!_locked) SetState(_enabled ? ButtonState::Enabled : ButtonState::Disabled);
}

void ConfigurableButton::OnPointerDown(PointerEventData&) {
    if (_state != ButtonState::Enabled || !TakesInput()) return;
    Pressed();
    _press = {.IsDown = true};
}

void ConfigurableButton::OnPointerUp(PointerEventData&) {
    // Even a button whose group was switched off during the press must come up, or it would stay down and repeat.
    if (!TakesInput() && _state != ButtonState::Pressed) return;
    // The look comes up first, so subscribers to `OnRepeatStopped` see a released button.
    Released();
    ResetPress();
}

void ConfigurableButton::OnPointerExit(PointerEventData&) {
    // Ends holding and repeating at once, but leaves the pressed look until the pointer comes up.
    if (TakesInput()) ResetPress();
}

void ConfigurableButton::OnPointerClick(PointerEventData& event) {
    if (_locked) return;
    // A subscriber may give the button other options.
    const auto options = _options;
    ConfigurableButtonEvents::RaiseGlobalButtonClicked(*options, this);
    // A subscriber to the global event may have destroyed the button. The base class then picks
    // between `OnClick` and `OnDisabledClick`.
    if (!IsDestroyed()) MorvikButton::OnPointerClick(event);
}

void ConfigurableButton::OnDestroy() {
    // Tests the pointer instead of calling `Parts()`, which would build the children during
    // destruction.
    if (_componentManager) _componentManager->KillAnimations();
}

// Copies the values, not the pointer, so that a later setter on one button leaves the other's
// record alone.
void ConfigurableButton::CopyFrom(const Component& original, const CopyMap&) {
    *_options = *static_cast<const ConfigurableButton&>(original)._options;
}

} // namespace QudaPlatform
