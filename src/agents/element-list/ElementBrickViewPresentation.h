#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// A switch whose knob slides down to the model, or up to the single brick.
class ElementBrickToggle final : public Component {
public:
    static Ui::Node Template();

    /// After a click; true for the model.
    Event<bool> Toggled;

    void SetToggled(bool on, bool instant);

private:
    void OnCreate() override;

    Handle<RectTransform> _knob;
    Handle<Image> _onIcon;
    Handle<Image> _offIcon;
    Sequence _slide;
    bool _isOn = true;
};

/// The buttons and labels around one element, and its picture when it is shown alone.
class ElementBrickViewPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> BackButtonPressed;
    Event<> SupportButtonPressed;
    Event<> CopyIdButtonPressed;
    Event<bool> ToggleChanged;

    void SetBrickData(const std::string& brickSap, const std::string& brickCount);
    void SetToggle(bool isOn, bool instant) { _elementBrickToggle->SetToggled(isOn, instant); }
    void SetToggleVisibility(bool visible) { _elementBrickToggle->GetSceneObject()->SetActive(visible); }
    /// Null hides the picture.
    void SetBrickTexture(Texture* texture);
    void ShowNotUsedInModelIndicator(bool show) { _notUsedInModelIndicator->SetActive(show); }
    void SetBackgroundData(bool isOn, Color color);
    void SetSupportButtonVisibility(bool visible) { _supportButton->GetSceneObject()->SetActive(visible); }

    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }

private:
    void OnCreate() override;
    /// The device's back key goes back, as the back button does.
    void OnUpdate() override;
    void UpdateLocalizations() override;
    void OnCopyClicked();

    Handle<Image> _bg;
    Handle<RawImage> _brickTextureImage;
    Handle<ConfigurableButton> _backButton;
    Handle<ConfigurableButton> _supportButton;
    Handle<Engine::Button> _copyIdButton;
    Handle<CanvasGroup> _copiedIndicator;
    Handle<Text> _copiedText;
    Handle<SceneObject> _notUsedInModelIndicator;
    Handle<Text> _notUsedInModelText;
    Handle<Text> _brickIdText;
    Handle<Text> _brickCount;
    Handle<ElementBrickToggle> _elementBrickToggle;
    Sequence _confirmation;
};

} // namespace QudaPlatform
