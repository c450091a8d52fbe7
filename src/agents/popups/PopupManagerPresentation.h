#pragma once

#include "agents/popups/IPopupManagerControl.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"

namespace QudaPlatform {

/// The dimmed layer on which one dialog stands.
class PopupManagerPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> OnPrimaryAction;
    Event<> OnSecondaryAction;
    Event<> OnCloseButtonPressed;
    Event<bool> OnClearQueueToggleChanged;

    /// The dialog's object takes the popup's name.
    void ShowPopup(const std::string& name, std::shared_ptr<PopupData> popupData, bool immediate);
    bool HasPopup() const { return _currentPopup.IsAlive(); }
    /// Calls back at once, when the layer has let go of its dialog.
    void CloseCurrentPopup(Action<> onComplete);
    void HideCurrentPopup(Action<> onComplete);
    void SetClearQueueToggleValue(bool value);
    void SetDefaultPopupManagerPrefab(PopupPrefabs popupPrefabs) { _popupPrefabs = std::move(popupPrefabs); }

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;

private:
    static constexpr float EnterTime = 0.4f;
    static constexpr float ExitTime = 0.3f;

    void UpdateLayout() override;
    void OnUpdate() override;
    void InternalOnDestroy() override { _fade.Kill(); }
    const ObjectTemplate& DefaultPrefab() const;
    std::string TextOf(const std::string& term, const std::string& customText) const;
    void PlayFade(Tween fade, std::string name, Action<> onEnd);

    Handle<Image> _backgroundImage;
    Handle<CanvasGroup> _canvasGroup;
    Handle<RectTransform> _popupParent;
    PopupPrefabs _popupPrefabs;
    Handle<Popup> _currentPopup;
    std::shared_ptr<PopupData> _currentPopupData;
    std::string _currentPopupName;
    /// The screen that the dialog was built for.
    ScreenOrientation _builtFor{};
    Tween _fade;
};

} // namespace QudaPlatform
