#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/ObjectTemplate.h"
#include "ui-kit/tokens/Types.h"

namespace QudaPlatform {

class Popup;

/// What a dialog says and how it looks. A term is a localisation key, "CUSTOM" for the custom text beside it, or empty
/// or "NONE" for no text; a button without a text is left out.
struct PopupData {
    static constexpr auto CUSTOM = "CUSTOM";

    /// Higher ones are shown first.
    int Priority = 0;
    /// In place of the default dialog.
    ObjectTemplate Prefab;

    std::string TitleTerm;
    std::string TitleCustomText;
    std::string DescriptionTerm;
    std::string DescriptionCustomText;

    std::string PrimaryButtonTerm;
    std::string PrimaryButtonCustomText;
    Types::ColorStyle PrimaryButtonColorStyle = Types::ColorStyle::Primary;
    Types::Appearance PrimaryButtonAppearance = Types::Appearance::Elevated;
    std::string SecondaryButtonTerm;
    std::string SecondaryButtonCustomText;
    Types::ColorStyle SecondaryButtonColorStyle = Types::ColorStyle::SecondaryOnWhite;
    Types::Appearance SecondaryButtonAppearance = Types::Appearance::Filled;

    Ref<Sprite> Image;
    Ref<Sprite> OverrideImageLandscape;
    /// Bounds of the picture's height; 0 for none.
    float maxHeight = 0;
    float minHeight = 0;
    bool noMargin = false;
    /// In place of the picture.
    ObjectTemplate ContentImagePrefab;

    /// Offers to drop the waiting debug dialogs along with this one.
    bool ClearQueueToggle = false;
    Ref<AudioClip> PrimaryButtonClick;
    Ref<AudioClip> SecondaryButtonClick;
    Ref<AudioClip> CloseButtonClick;
    /// Keeps the style below in place of the experience's default.
    bool OverrideBackgroundColorStyle = false;
    Types::ColorStyle BackgroundColorStyle = Types::ColorStyle::Secondary;

    Action<Popup*, SceneObject*> OnPopUpSpawned;
    Callback<Popup*()> GetActivePopup;

    Types::ColorStyle GetPrimaryButtonColorStyle() const { return PrimaryButtonColorStyle; }
    Types::ColorStyle GetSecondaryButtonColorStyle() const { return SecondaryButtonColorStyle; }
};

/// A `PopupData` as a resource. To add a popup, define one at file scope:
///
///     const Resource<PopupAsset> QUIT("PopupData/Quit", [] { return Make<PopupAsset>(PopupData{...}); });
struct PopupAsset final : Object {
    explicit PopupAsset(PopupData data) : Data(std::move(data)) {}
    const PopupData Data;
};

} // namespace QudaPlatform
