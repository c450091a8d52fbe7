#pragma once

#include "agents/top-panel/ITopPanelControl.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

/// Two rows of buttons in the top corners, which slide off the sides to hide.
class TopPanelPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// With the element's own callback and its id.
    Event<Action<>, std::string> ButtonClickedEvent;
    Event<Action<bool>, bool, std::string> ToggleClickedEvent;

    void SetupButton(const TopPanelButtonData& data, const ObjectTemplate& prefab);
    void SetupToggle(const TopPanelToggleData& data, const ObjectTemplate& prefab);
    void SetupConfigurableButton(const TopPanelConfigurableButtonData& data);
    void ClearButtonsAndToggles();
    SceneObject* GetButton(const std::string& buttonId) const;
    void SetCustomization(FranchiseData* franchiseData);

    void AddElement(ITopPanelElement& element, const TopPanelElementOptions& options);
    void RemoveElement(ITopPanelElement& element);

    void SetAnimationMargins(float leftMargin, float rightMargin);
    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;
    void ShowImmediate() override;
    void HideImmediate() override;
    /// The device's back key, Escape, presses the back button whenever a touch could, while the panel shows or comes
    /// back, unless the key is held.
    void OnLateUpdate() override;
    void HoldBackKey(bool isHeld) { _isBackKeyHeld = isHeld; }

private:
    RectTransform* GroupFor(bool alignLeft) const { return alignLeft ? _leftGroup : _rightGroup; }
    SceneObject* Setup(const TopPanelElementData& data, const ObjectTemplate& prefab);
    Action<> ClickOf(const Action<>& onClick, const std::string& id);

    Handle<RectTransform> _leftGroup;
    Handle<RectTransform> _rightGroup;
    std::vector<Handle<SceneObject>> _buttonsAndToggles;
    /// The button that the back key presses.
    Handle<SceneObject> _back;
    bool _isBackKeyHeld = false;
};

} // namespace QudaPlatform
