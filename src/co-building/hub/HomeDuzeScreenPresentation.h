#pragma once

#include "co-building/hub/BaseDuzeScreen.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {

/// Leave at the top left, settings and the parts list at the top right, the party at the bottom left and the big
/// build button, filled to the session's progress, at the bottom right.
class HomeDuzeScreenPresentation final : public BaseDuzeScreenPresentation {
public:
    static Ui::Node Template();

    Event<> BackButtonClickedEvent, SettingsButtonClickedEvent, ElementListButtonClickedEvent,
        ContinueButtonClickedEvent, DevButtonClickedEvent;

    RectTransform* GetPartyPanelParent() const { return _partyPanelParent; }

    /// The waiting look, disabled and saying so, or the building look.
    void SetNoMoreSteps(bool noMoreSteps);
    void SetProgress(float progress) {
        _progress = progress / 100;
        if (_buildButton) _buildButton->SetProgress(_progress);
    }
    void SetDevButtonActive(bool active) {
        if (_devButton) _devButton->GetSceneObject()->SetActive(active);
    }
    /// Whether the building look carries its text.
    void ShowBuildText(bool show);
    /// While a window of the screen's own stands over it, its corner buttons, which no touch reaches then, step aside
    /// rather than peek out around the window's edges or from under its close button.
    void SetCovered(bool covered);

    /// The build button's fill, 0 to 1.
    float Progress() const { return _progress; }

protected:
    void OnCreate() override;
    /// The device's back key presses the back button whenever a touch could.
    void OnLateUpdate() override;

private:
    std::string ButtonText() const;

    Handle<RectTransform> _partyPanelParent;
    Handle<ConfigurableButton> _backButton, _settingsButton, _elementListButton, _devButton, _buildButton;
    float _progress = 0;
    bool _noMoreSteps = false;
    bool _showsBuildText = false;
};

} // namespace QudaPlatform::CoBuilding
