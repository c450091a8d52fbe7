#pragma once

#include "agents/settings-panel/ISettingsPanelControl.h"
#include "engine/animation/Animator.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// What the two views of the settings have in common: a toggle for sound effects and one for music.
class ISettingsPanelPresentation : public Presentation {
public:
    using Feature = ISettingsPanelControl::Feature;

    /// With the state before the click.
    Event<Feature, bool> OnFeatureClicked;
    Event<> OnCloseClicked;

    virtual void SetFeatureState(Feature feature, bool state) = 0;
    virtual void SetFeaturePanelActive(Feature feature, bool on) = 0;

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
};

/// A switch beside an icon, each with an animator that follows "ButtonOn" and "ButtonOff".
class SettingsPanelToggleButton final : public UiComponent {
public:
    /// The switch in a row with its icon and label.
    static Ui::Node Row(std::string name, Types::Icon on, Types::Icon off, Ui::Node label, Ui::Node toggle);

    /// With the state before the click.
    Event<bool> OnToggleClick;

    void SetFeatureState(bool state);

private:
    void OnCreate() override;
    void OnEnable() override { SetFeatureState(_state); }

    bool _state = false;
};

/// A card of switches that pops up over the screen.
class SettingsPanelPresentation final : public ISettingsPanelPresentation {
public:
    static Ui::Node Template();

    void SetFeatureState(Feature feature, bool state) override;
    void SetFeaturePanelActive(Feature feature, bool on) override;
    void Show(Action<> onComplete) override;
    void ShowImmediate() override { Animate("ShowSettingsImmediate"); }
    void HideImmediate() override { Animate("HideSettings"); }
    bool IsShowing() const override { return _isShowing; }
    bool IsHidden() const override { return !_isShowing; }

private:
    void OnCreate() override;
    void OnDisable() override { OnHideOrShowAnimationEnded(); }
    void UpdateLocalizations() override;
    void OnHideOrShowAnimationEnded() { _fullRate.reset(); }
    void Animate(std::string_view trigger);
    SettingsPanelToggleButton* ButtonOf(Feature feature) const;

    Handle<Animator> _animator;
    Handle<SettingsPanelToggleButton> _soundButton;
    Handle<SettingsPanelToggleButton> _musicButton;
    Handle<Text> _title;
    Handle<Text> _soundLabel;
    Handle<Text> _musicLabel;
    std::optional<HighRefreshRateHold> _fullRate;
    bool _isShowing = false;
};

/// Two large named buttons whose icons show their state, with a close button of its own.
class SettingsPanelNewPresentation final : public ISettingsPanelPresentation {
public:
    static constexpr float ButtonsSpacing = 16;
    static constexpr Vector2 ButtonsContainerSizePhone{796, 250};
    static constexpr Vector2 ButtonsContainerSizeTablet{1146, 377};

    static Ui::Node Template();

    void SetFeatureState(Feature feature, bool state) override;
    /// Both toggles always show.
    void SetFeaturePanelActive(Feature, bool) override {}
    void ShowImmediate() override { _container->SetActive(true); }
    void HideImmediate() override { _container->SetActive(false); }

private:
    void OnCreate() override;
    /// The device's back key closes it, as its close button does.
    void OnUpdate() override;
    void UpdateLocalizations() override;

    Handle<SceneObject> _container;
    Handle<ConfigurableButton> _closeButton;
    Handle<ConfigurableButton> _soundsToggle;
    Handle<ConfigurableButton> _musicToggle;
    Handle<Text> _soundLabel;
    Handle<Text> _musicLabel;
    bool _sfxOn = false;
    bool _musicOn = false;
};

} // namespace QudaPlatform
