/*
 * Builds a dialog from a portrait or landscape template, fills it with a popup's data and animates
 * it in. The templates bind the private handles while the tree is built, so PopulatePopup and Show
 * work only on a dialog made from one of them. Taps come out as events, and closing is left to
 * whoever listens.
 */
#pragma once

#include "agents/popups/PopupData.h"
#include "engine/async/Routine.h"
#include "engine/ui/widgets/Toggle.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class PopUpLayoutContentController;

/// One dialog. It stays invisible until its layout has settled, and then rises into place.
class Popup final : public UiComponent {
public:
    /// The picture above the texts, or beside them.
    static Ui::Node PortraitTemplate(float width);
    static Ui::Node LandscapeTemplate();

    Event<> OnPrimaryActionClicked;
    Event<> OnSecondaryActionClicked;
    Event<> OnCloseButtonClicked;
    Event<bool> OnClearQueueToggleChanged;

    /// A button is null when it has no text.
    Handle<ConfigurableButton> PrimaryButton;
    Handle<ConfigurableButton> SecondaryButton;
    Handle<Text> Title;
    Handle<Text> Description;

    // Call it once per dialog: a second call would add the buttons and the subscriptions again.
    // The data are not const because they are given a GetActivePopup that returns this dialog.
    void PopulatePopup(PopupData& data, const std::string& primaryButtonText, const std::string& secondaryButtonText,
                       const std::string& titleText, const std::string& descriptionText);
    // Immediate skips the rise, but still waits for the layout to settle.
    void Show(bool immediate);
    /// Calls back first, and then goes.
    void Close(Action<> onComplete);
    bool ClearQueueToggleValue() const { return _clearMessageQueueToggle->IsOn(); }
    // Does not raise OnClearQueueToggleChanged.
    void SetClearQueueToggleValue(bool value) { _clearMessageQueueToggle->SetIsOnWithoutNotify(value); }
    void ForceRebuildLayout() { Layout::RebuildImmediate(_popupPanel); }

private:
    static Ui::Node Frame(float width, Ui::Node card, bool portrait);
    static Ui::Node Column(Ui::Node column, std::vector<Ui::Node> visuals, Ui::Node buttons, bool portrait);
    static std::vector<Ui::Node> Visuals();
    static Ui::Node CloseButton();

    ConfigurableButton* CreateButton(std::string name, ButtonOptions options, Action<> onClick);
    void ApplyColors(Types::ColorStyle style);
    SceneObject* ShowContent(const PopupData& data);
    Routine Enter(float duration);
    // A screen 800 wide leaves 800 - 2 * 144 = 512 for the card; the result is kept between 480
    // and 700.
    void FitBetweenTopCorners();

    Handle<CanvasGroup> _canvasGroup;
    Handle<RectTransform> _popupPanel;
    Handle<StylizedPanel> _backgroundPanel;
    Handle<RectTransform> _buttonParent;
    Handle<ConfigurableButton> _closeButton;
    Handle<Image> _image;
    Handle<RectTransform> _contentParent;
    Handle<Toggle> _clearMessageQueueToggle;
    Handle<PopUpLayoutContentController> _layoutController;
};

} // namespace QudaPlatform
