/*
 * Runs the photo editor's two modes, placing stickers and saving, and passes the user's choices on
 * to its owner. Button handlers report a button id through ButtonClicked and then call the
 * matching notification; done and back also start ShowSavePhotoSequence, which moves between the
 * modes. ShowEditPhotoSequence brings in a photo, and ResetEditPhotoState returns to sticker mode
 * and clears it. The frame's resting x is shared state: it is taken in OnCreate, replaced on a
 * tablet when the editor is shown, and used as the target on the way back from saving.
 */
#include "co-building/photo/PhotoEditController.h"

#include <algorithm>

#include "co-building/photo/PhotoMomentOverlayData.h"
#include "co-building/photo/stickers/StickerController.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

void SetActive(const auto& handle, bool active) {
    if (handle) handle->GetSceneObject()->SetActive(active);
}

// The insets are all given as positive distances inwards, so the top and right ones change sign:
// 88 at the top becomes an upper offset of -88.
void SetInsets(RectTransform* rect, float top, float right, float left, float bottom) {
    if (!rect) return;
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
}

} // namespace

void PhotoEditController::OnCreate() {
    // Read before anything slides the frame, since this is the place it returns to when saving is
    // left.
    if (_polaroidResizer) _polaroidResizerInitialRightPosition = _polaroidResizer->AnchoredPosition().x;
    // The table holds pointers to the handles, and a button that is not set is skipped.
    const std::pair<Handle<ConfigurableButton>*, void (PhotoEditController::*)()> buttons[] = {
        {&_closeButton, &PhotoEditController::OnClose},         {&_doneButton, &PhotoEditController::OnDone},
        {&_backSaveButton, &PhotoEditController::OnBack},       {&_saveButton, &PhotoEditController::OnSave},
        {&_quickSaveButton, &PhotoEditController::OnQuickSave}, {&_skipSaveButton, &PhotoEditController::OnSkip},
    };
    for (const auto& [button, handler] : buttons)
        if (*button) (*button)->OnClick += Bind(this, handler);
    if (DisplayUtility::IsTablet()) ApplyTabletLayout();
    if (StickerPlacementController* placement = _sourceStorageStickerPlacementController) {
        // The sticker events share one relay and differ only in the name handed to it.
        placement->StickerDestroyed += Bind(this, [this](StickerController* sticker) { Relay(sticker, "deleted"); });
        placement->StickerPlaced +=
            Bind(this, [this](StickerController* sticker) { Relay(sticker, "placed_from_source_to_photo"); });
        placement->StickerMovedInside +=
            Bind(this, [this](StickerController* sticker) { Relay(sticker, "moved_in_photo"); });
        placement->StickerScaled +=
            Bind(this, [this](StickerController* sticker) { Relay(sticker, "scaled_in_photo"); });
        placement->StickerRotated +=
            Bind(this, [this](StickerController* sticker) { Relay(sticker, "rotated_in_photo"); });
    }
}

// The back key presses whichever shows: the close button while stickers go on, the back button while saving.
void PhotoEditController::OnUpdate() {
    for (const Handle<ConfigurableButton>& button : {_closeButton, _backSaveButton})
        if (button) ClickOnBackKey(button->GetSceneObject());
}

// The placement controller's handlers are bound to this component, so they fall silent with it.
void PhotoEditController::OnDestroy() { Tweens::Kill(this); }

// On a tablet the done and quick save buttons go to the bottom row, and the frame leaves room above and below.
void PhotoEditController::ApplyTabletLayout() {
    SetInsets(_polaroidHolder, 0, 0, 0, 0);
    // Without a bottom container the two buttons stay under their present parent.
    for (const Handle<ConfigurableButton>& button : {_quickSaveButton, _doneButton})
        if (button && _bottomButtonsContainer) button->GetTransform()->SetParent(_bottomButtonsContainer, false);
    SetInsets(_polaroidHolder, 88, 0, 0, 88);
}

// The tray and the frame stand side by side as one group in the middle of the screen, a gap apart; saving still
// slides the frame to its anchor by the right edge, and a screen too narrow for the group keeps the frame there.
void PhotoEditController::PlaceFrameBesideTray() {
    if (!_polaroidResizer || !_stickersParentContainer || !_polaroidHolder) return;
    auto* tray = _stickersParentContainer->GetComponent<RectTransform>();
    const float width = _polaroidHolder->Size().x;
    const float side = _polaroidResizer->Size().x;
    // A holder without a width gives no middle to place the group around, so both parts stay where
    // they are.
    if (!tray || width <= 0) return;
    const float trayWidth = tray->Size().x;
    // Taking a gap of 20 as an example, a holder of 1400, a tray of 300 and a frame of 800 leave
    // 280 free, so the group starts at 140.
    const float groupLeft = (width - trayWidth - TABLET_TRAY_GAP - side) / 2;
    // The tray's x is counted from the holder's middle: with a pivot of 0.5 the example gives 140
    // + 150 - 700 = -410.
    tray->SetAnchoredPosition({groupLeft + trayWidth * tray->Pivot().x - width / 2, tray->AnchoredPosition().y});
    // The mover's pivot lies inside the frame, at a share of its width from its left edge.
    const float frameLeft = groupLeft + trayWidth + TABLET_TRAY_GAP;
    // The frame's x is counted from the holder's right edge. In the example its left edge is at
    // 460, and a pivot of 0.1 gives 460 + 80 - 1400 = -860. In a holder of 1000 the same sum gives
    // -660, and the limit holds it at -800.
    const float restX = std::min(frameLeft + _polaroidResizer->Pivot().x * side - width, -side);
    _polaroidResizer->SetAnchoredPosition({restX, _polaroidResizer->AnchoredPosition().y});
    // Without this, leaving the save mode would slide the frame back to the position from OnCreate
    // and away from the tray.
    _polaroidResizerInitialRightPosition = restX;
}

void PhotoEditController::OnClose() {
    Log::Info("[PhotoEdit] Close button clicked");
    ButtonClicked("vn-photomoment-edit-exit");
    EditPhotoCloseButtonClicked();
}

void PhotoEditController::OnDone() {
    Log::Info("[PhotoEdit] Done button clicked");
    ButtonClicked("vn-photomoment-edit-continue");
    EditPhotoDoneButtonClicked();
    // The slide is started and not waited for, so the handler returns while the animation may
    // still be running.
    ShowSavePhotoSequence(true).Forget();
}

void PhotoEditController::OnBack() {
    Log::Info("[PhotoEdit] Back save button clicked");
    ButtonClicked("vn-photomoment-save-back");
    ShowSavePhotoSequence(false).Forget();
}

void PhotoEditController::OnSave() {
    Log::Info("[PhotoEdit] Save button clicked");
    ButtonClicked("vn-photomoment-save-save");
    // The stickers are collected at the moment of the press and handed over with the notification.
    EditPhotoSaveButtonClicked(ComputeStickersData());
}

void PhotoEditController::OnQuickSave() {
    // The flag turns a click away even if the button itself could not be disabled, and it is
    // tested before anything is reported, so an ignored click leaves only a log line.
    if (_isQuickSaveOnCooldown) {
        Log::Info("[PhotoEdit] Quick Save button on cooldown, ignoring click");
        return;
    }
    Log::Info("[PhotoEdit] Quick Save button clicked");
    ButtonClicked("vn-photomoment-edit-quicksave");
    EditPhotoQuickSaveButtonClicked(ComputeStickersData());
    QuickSaveCooldown().Forget(Bind(this, [](std::exception_ptr error) {
        // An exception_ptr gives up its message only when rethrown. The catch covers types derived
        // from std::exception.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            Log::Error(Format("[PhotoEdit] Quick Save cooldown error: {0}", exception.what()));
        }
    }));
}

void PhotoEditController::OnSkip() {
    Log::Info("[PhotoEdit] Skip Save button clicked");
    ButtonClicked("vn-photomoment-save-skip");
    EditPhotoSaveSkipButtonClicked();
}

Task<> PhotoEditController::QuickSaveCooldown() {
    _isQuickSaveOnCooldown = true;
    if (_quickSaveButton) _quickSaveButton->SetEnabled(false);
    Log::Info("[PhotoEdit] Quick Save button cooldown started");
    // The token ties the wait to this component's life, as the lines after it touch its members.
    co_await Delay(QUICK_SAVE_COOLDOWN, DestroyCancellationToken());
    _isQuickSaveOnCooldown = false;
    if (_quickSaveButton) _quickSaveButton->SetEnabled(true);
    Log::Info("[PhotoEdit] Quick Save button cooldown ended");
}

Task<> PhotoEditController::ShowEditPhotoSequence(Ref<Sprite> photoSprite) {
    Log::Info("[PhotoEdit] ShowEditPhotoSequence started with photoTexture: " +
              (photoSprite ? photoSprite->Name : std::string("null")));
    SetActive(_editPhotoContainer, true);
    if (DisplayUtility::IsTablet()) PlaceFrameBesideTray();
    if (_editPhotoImage) _editPhotoImage->SetSprite(photoSprite);
    if (_sourceStorageStickerPlacementController)
        _sourceStorageStickerPlacementController->SetCurrentPhoto(photoSprite);
    // The container is already active, so it is made transparent before the first wait; otherwise
    // it could flash at full strength before the fade.
    if (_editPhotoContainer) _editPhotoContainer->SetAlpha(0);
    Log::Info("[PhotoEdit] Starting fade in animation for edit photo");
    if (_editPhotoContainer) co_await Tweens::Fade(_editPhotoContainer.Get(), 1, 0.5f);
    Log::Info("[PhotoEdit] ShowEditPhotoSequence completed");
}

// In both directions the buttons of the mode being left are hidden before the frame moves, and
// those of the new mode appear only once it has arrived. The tray fades out before the frame
// slides over and fades in after it has gone back.
Task<> PhotoEditController::ShowSavePhotoSequence(bool show) {
    if (show) {
        SetActive(_rightSideButtonsContainer, false);
        SetActive(_bottomButtonsContainer, false);
        if (_stickersParentContainer) {
            _stickersParentContainer->SetAlpha(1);
            co_await Tweens::Fade(_stickersParentContainer.Get(), 0, 0.25f);
        }
        // Fading only changes the alpha; switching the tray off takes it out of the scene until
        // the way back.
        SetActive(_stickersParentContainer, false);
        const float photoWidth = _polaroid ? _polaroid->Width() : 0;
        const float sideWidth = _leftSideButtons ? _leftSideButtons->Width() : 0;
        // On a phone the frame leaves room for the side buttons: a photo 900 wide beside buttons
        // 200 wide goes to -700, on a tablet to -900.
        const float targetX = (DisplayUtility::IsTablet() ? 0 : sideWidth) - photoWidth;
        if (_polaroidResizer) co_await Tweens::AnchoredPositionX(_polaroidResizer, targetX, 0.5f);
        // The save buttons follow the photo's width within limits: 900 gives 496, 300 stays 300,
        // and a missing photo frame, counted as 0, gives 200.
        if (_saveButtonsContainer)
            _saveButtonsContainer->SetSizeDelta(
                {std::clamp(photoWidth, 200.0f, 496.0f), _saveButtonsContainer->SizeDelta().y});
        SetActive(_saveButtonsContainer, true);
        SetActive(_leftSideButtons, true);
        co_return;
    }
    SetActive(_saveButtonsContainer, false);
    SetActive(_leftSideButtons, false);
    if (_polaroidResizer)
        co_await Tweens::AnchoredPositionX(_polaroidResizer, _polaroidResizerInitialRightPosition, 0.5f);
    SetActive(_stickersParentContainer, true);
    if (_stickersParentContainer) {
        // Set explicitly because a reset can come here without a save before it, when the tray is
        // still opaque.
        _stickersParentContainer->SetAlpha(0);
        co_await Tweens::Fade(_stickersParentContainer.Get(), 1, 0.5f);
    }
    SetActive(_rightSideButtonsContainer, true);
    SetActive(_bottomButtonsContainer, true);
}

// Only hides the editor; the stickers and the photo stay until ResetEditPhotoState.
void PhotoEditController::HideEditPhoto() {
    Log::Info("[PhotoEdit] HideEditPhoto called");
    SetActive(_editPhotoContainer, false);
}

void PhotoEditController::ResetEditPhotoState() {
    Log::Info("[PhotoEdit] ResetEditPhotoState called - resetting to edit mode from save mode");
    // Not awaited: the way back takes about a second of animation, and the clearing below does not
    // wait for it. The editor's container is left as visible as it was.
    ShowSavePhotoSequence(false).Forget();
    if (_sourceStorageStickerPlacementController) {
        _sourceStorageStickerPlacementController->ClearAllStickers();
        Log::Info("[PhotoEdit] Cleared stickers from placement controller");
    }
    if (_editPhotoImage) _editPhotoImage->SetSprite(nullptr);
    Log::Info("[PhotoEdit] ResetEditPhotoState completed");
}

void PhotoEditController::SetSaveButtonText(const std::string& text) {
    if (!_saveButton) return Log::Warning("[PhotoEdit] Save button is null, cannot set text");
    _saveButton->SetText(text);
    Log::Info("[PhotoEdit] Save button text set to: " + text);
}

void PhotoEditController::SetSkipButtonText(const std::string& text) {
    if (!_skipSaveButton) return Log::Warning("[PhotoEdit] Skip save button is null, cannot set text");
    _skipSaveButton->SetText(text);
    Log::Info("[PhotoEdit] Skip save button text set to: " + text);
}

void PhotoEditController::SetFranchiseData(const VarnelFranchiseData*, const IPhotoMomentOverlayData* overlayData) {
    Log::Info("[PhotoEdit] SetFranchiseData called");
    std::string overrideName;
    // The sticker set depends on the overlay data alone: an override passes its name on, and
    // without one the name stays empty.
    if (overlayData && overlayData->HasStickerDataManagerOverride()) {
        overrideName = overlayData->GetStickerDataManagerOverrideName();
        Log::Info("[PhotoEdit] Using StickerDataManager override: " + overrideName);
    }
    if (!_stickerDataFiller) return Log::Warning("[PhotoEdit] StickerDataFiller is null, cannot initialize stickers");
    _stickerDataFiller->UpdateStickersGrid();
    _stickerDataFiller->LoadStickerData(overrideName);
}

// Without a placement controller the list is empty, so both save notifications still go out, just
// without stickers.
std::vector<StickerSnapshotData> PhotoEditController::ComputeStickersData() const {
    return _sourceStorageStickerPlacementController ? _sourceStorageStickerPlacementController->ComputeStickersData()
                                                    : std::vector<StickerSnapshotData>{};
}

} // namespace QudaPlatform::CoBuilding
