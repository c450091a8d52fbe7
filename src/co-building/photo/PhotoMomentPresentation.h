#pragma once

#include <memory>
#include <string>
#include <vector>

#include "co-building/avatars/AvatarLayoutManager.h"
#include "co-building/photo/IPhotoMomentControl.h"
#include "co-building/photo/stickers/StickerData.h"
#include "engine/async/Task.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/effects/GradientBackground.h"

namespace QudaPlatform::CoBuilding {

class AvatarFullImage;
class IPhotoMomentOverlayData;
class PhotoEditController;
class PhotoIntroController;
class StickerController;

/// The group photo's view: the intro, which takes and reveals the photo, and the editor, whose events it passes on.
/// It shows and hides at once.
class PhotoMomentPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Handle<PhotoIntroController> _photoIntroController;
    Handle<PhotoEditController> _photoEditController;

    Event<> EditPhotoCloseButtonClicked;
    Event<> EditPhotoSaveSkipButtonClicked;
    Event<const std::vector<StickerSnapshotData>&> EditPhotoSaveButtonClicked;
    Event<const std::vector<StickerSnapshotData>&> EditPhotoQuickSaveButtonClicked;
    Event<const std::string&> ButtonClicked;
    Event<StickerController*, const std::string&> StickerActionOccurred;

    void SetFranchiseData(const VarnelFranchiseData* franchiseData, const IPhotoMomentOverlayData* overlayData);
    /// Each ends when the stage of its component does, and at once without that component.
    Task<> TakePhotoSequence(std::vector<Ref<Sprite>> avatars, std::vector<int> avatarIndexes);
    Task<> RevealPhotoSequence(Ref<Sprite> photoSprite);
    Task<> ShowEditPhotoSequence(Ref<Sprite> photoSprite);

    void Show(Action<> onComplete) override;
    void ShowImmediate() override;
    void Hide(Action<> onComplete) override;
    void HideImmediate() override;

protected:
    void OnCreate() override;
    void UpdateLocalizations() override;

private:
    Handle<const VarnelFranchiseData> _franchiseData;
};

using IPhotoMomentPresentation = PhotoMomentPresentation;

/// The model menu's card that invites the builders to the group photo: the finished model over the theme's colours,
/// the builders in front and a button.
class PhotoMomentCard final : public UiComponent {
public:
    static Ui::Node Template();

    Handle<LinearGradientBackground> _gradientBackground;
    Handle<LinearGradientBackground> _middleGradientBackground;
    Handle<Image> _middleFlatBackground;
    Handle<LinearGradientBackground> _bottomGradientBackground;
    Handle<Image> _stepImage;
    Ref<AvatarLayoutConfiguration> _avatarLayoutConfiguration;
    Handle<RectTransform> _avatarContainer;
    ObjectTemplate _avatarImageTemplate;
    Handle<ConfigurableButton> ActionButton;

    /// Takes over the data's picture.
    void SetData(const PhotoMomentCardData* data);
    void SetStepImage(const Ref<RenderTexture>& renderTexture);
    void SetStepBackground(Color identityContentLight, Color identityContentDark);
    void SetAvatarSprites(const std::vector<Ref<Sprite>>& avatars, const std::vector<int>& avatarIndexes);
    void SetFranchiseData(const VarnelFranchiseData* franchiseData) { _franchiseData = franchiseData; }
    void CleanUpAvatars();

    int AvatarCount() const { return static_cast<int>(_avatarImages.size()); }

protected:
    void OnDestroy() override;

private:
    void DestroyStepSprite();

    Handle<const VarnelFranchiseData> _franchiseData;
    std::vector<Handle<RectTransform>> _avatarParents;
    std::vector<Handle<AvatarFullImage>> _avatarImages;
};

} // namespace QudaPlatform::CoBuilding
