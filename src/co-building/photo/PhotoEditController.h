#pragma once

#include <string>
#include <vector>

#include "co-building/photo/stickers/StickerData.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform::CoBuilding {

class IPhotoMomentOverlayData;
class StickerController;
class StickerPlacementController;
class VarnelFranchiseData;

/// The edit screen of the group photo: stickers onto the photo, then save or skip. It hands over the stickers as
/// fractions of the photo, and never renders a picture itself.
class PhotoEditController final : public UiComponent {
public:
    static constexpr float QUICK_SAVE_COOLDOWN = 1;
    /// On a tablet, between the sticker tray and the frame that rests beside it.
    static constexpr float TABLET_TRAY_GAP = 32;

    Handle<CanvasGroup> _editPhotoContainer;
    Handle<Image> _editPhotoImage;
    Handle<CanvasGroup> _stickersParentContainer;
    Handle<StickerDataFiller> _stickerDataFiller;
    Handle<ConfigurableButton> _closeButton, _doneButton, _quickSaveButton;
    Handle<RectTransform> _rightSideButtonsContainer, _bottomButtonsContainer;
    Handle<RectTransform> _polaroid;
    Handle<RectTransform> _polaroidResizer;
    Handle<StickerPlacementController> _sourceStorageStickerPlacementController;
    Handle<ConfigurableButton> _saveButton, _skipSaveButton, _backSaveButton;
    Handle<RectTransform> _saveButtonsContainer;
    Handle<RectTransform> _leftSideButtons;
    Handle<RectTransform> _polaroidHolder;

    Event<> EditPhotoCloseButtonClicked;
    Event<> EditPhotoDoneButtonClicked;
    Event<> EditPhotoSaveSkipButtonClicked;
    Event<const std::vector<StickerSnapshotData>&> EditPhotoSaveButtonClicked;
    Event<const std::vector<StickerSnapshotData>&> EditPhotoQuickSaveButtonClicked;
    /// The tracking label of the button.
    Event<const std::string&> ButtonClicked;
    Event<StickerController*, const std::string&> StickerActionOccurred;

    Task<> ShowEditPhotoSequence(Ref<Sprite> photoSprite);
    /// True goes from edit mode to save mode, false back.
    Task<> ShowSavePhotoSequence(bool show);
    void HideEditPhoto();
    /// Back to edit mode, without stickers or photo.
    void ResetEditPhotoState();
    void SetSaveButtonText(const std::string& text);
    void SetSkipButtonText(const std::string& text);
    /// Fills the tray with the dressing's sticker set, or the one it holds, or the default one.
    void SetFranchiseData(const VarnelFranchiseData* franchiseData, const IPhotoMomentOverlayData* overlayData);
    std::vector<StickerSnapshotData> ComputeStickersData() const;

    bool IsQuickSaveOnCooldown() const { return _isQuickSaveOnCooldown; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnClose();
    void OnDone();
    void OnBack();
    void OnSave();
    void OnQuickSave();
    void OnSkip();
    Task<> QuickSaveCooldown();
    void ApplyTabletLayout();
    void PlaceFrameBesideTray();
    void Relay(StickerController* sticker, const char* action) { StickerActionOccurred(sticker, action); }

    bool _isQuickSaveOnCooldown = false;
    float _polaroidResizerInitialRightPosition = 0;
};

} // namespace QudaPlatform::CoBuilding
