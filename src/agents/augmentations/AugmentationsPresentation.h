/*
 * Declares the view with its configurations and its two events. An owner fills a part with its Set
 * method and turns it on with the matching Show method; opening and closing the popup is likewise
 * left to whoever listens to the events.
 */
#pragma once

#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"
#include <array>

namespace QudaPlatform {

// The values serve as indexes into the buttons and into PopupAugmentationConfiguration, so a new
// one needs a button at the same place in Template and a larger array.
enum class InspirationalButtonType { BrickSeparator, Left, Center, Right };

struct HeadlineAugmentationConfiguration {
    std::string Headline;
    std::string Subtitle;
};

/// Which buttons show, by `InspirationalButtonType`.
using PopupAugmentationConfiguration = std::array<bool, 4>;

/// A headline at the top, a row of buttons at the bottom, and the popup that they open.
class AugmentationsPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<InspirationalButtonType> AugmentationButtonClicked;
    Event<> ClosePopupButtonClicked;

    void SetHeadlineAugmentation(const HeadlineAugmentationConfiguration& configuration);
    void ShowHeadlineAugmentation() { _headlineContainer->SetActive(true); }
    void HideHeadlineAugmentation() { _headlineContainer->SetActive(false); }

    void SetPopupAugmentation(const PopupAugmentationConfiguration& configuration);
    void ShowPopupAugmentation() { _popupContainer->SetActive(true); }
    void HidePopupAugmentation() { _popupContainer->SetActive(false); }

    void ShowPopup(const std::string& headline, Texture* popupImage, const std::string& legal);
    // Only switches the popup off; its texts and picture stay until the next ShowPopup.
    void HidePopup() { _popup->SetActive(false); }

    // Turns on the root alone and leaves each part as it was.
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    void HideImmediate() override;

private:
    void OnCreate() override;
    void FitPopupPicture(const Texture* picture);

    Handle<SceneObject> _headlineContainer;
    Handle<Text> _title;
    Handle<Text> _subtitle;
    Handle<SceneObject> _popupContainer;
    std::vector<Handle<ConfigurableButton>> _buttons;
    Handle<SceneObject> _popup;
    Handle<Text> _popupHeadline;
    Handle<RectTransform> _popupPictureArea;
    Handle<RawImage> _popupImage;
    Handle<Text> _popupLegal;
    Handle<ConfigurableButton> _closePopupButton;
};

} // namespace QudaPlatform
