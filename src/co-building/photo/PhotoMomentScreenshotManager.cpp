/*
 * Makes the group photo in one call. A composition loaded once from a template waits as an
 * inactive scene object; for each photo it is switched on, filled from the options and given the
 * model's picture, which is rendered first when the caller brings none. A second rendering of the
 * model, with the composition laid over it, gives the final sprite, and the composition is
 * switched off again. After a cleanup the composition is not loaded anew, so later requests return
 * nothing.
 */
#include "co-building/photo/PhotoMomentScreenshotManager.h"

#include "co-building/images/SpriteExtensions.h"
#include "co-building/images/VarnelImageService.h"
#include "co-building/photo/PhotoMomentCompositionController.h"
#include "co-building/photo/PhotoMomentOverlayData.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "timeline/data/BiStep.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// Transparent margins cut from every picture, beyond what is visible.
constexpr int TRIM_PADDING = 16;

// Takes over the texture: it is destroyed here, and only after the sprite has been made from it,
// so a caller must not use it afterwards.
Ref<Sprite> ToSprite(const Ref<RenderTexture>& texture) {
    Ref<Sprite> sprite = SpriteExtensions::CreateSpriteFromRenderTexture(texture, true, TRIM_PADDING);
    texture->Destroy();
    return sprite;
}

} // namespace

PhotoMomentScreenshotManager::PhotoMomentScreenshotManager(BiStep* eoahStep, IVarnelImageService* imageService,
                                                           const VarnelFranchiseData* franchiseData,
                                                           std::shared_ptr<const IPhotoMomentOverlayData> overlayData,
                                                           std::string screenshotPrefix)
    : _eoahStep(eoahStep),
      _varnelImageService(imageService),
      _varnelFranchiseData(franchiseData),
      _photoMomentOverlayData(std::move(overlayData)),
      _screenshotPrefix(std::move(screenshotPrefix)) {
    // A template that fails to load leaves the manager constructed without a composition; a later
    // snapshot request then logs an error and returns nothing.
    _compositionController =
        PhotoMomentCompositionController::LoadFromResources(PhotoMomentCompositionController::TemplatePath);
    if (!_compositionController) {
        Log::Error("PhotoMomentScreenshotManager: loading the composition template failed during initialization.");
        return;
    }
    _compositionController->SetFranchiseData(franchiseData);
    _compositionController->GetSceneObject()->SetActive(false);
}

PhotoMomentScreenshotManager::~PhotoMomentScreenshotManager() { Cleanup(); }

std::optional<ComposedSnapshotResults>
PhotoMomentScreenshotManager::TakeComposedSnapshot(const ComposedSnapshotOptions& options) {
    if (!_eoahStep || !_varnelImageService) {
        Log::Error("PhotoMomentScreenshotManager: Cannot take screenshot, eoahStep or image service is null.");
        return std::nullopt;
    }
    PhotoMomentCompositionController* composition = _compositionController;
    if (!composition) {
        Log::Error("PhotoMomentScreenshotManager: PhotoMomentCompositionController is null.");
        return std::nullopt;
    }
    try {
        const int height = Screen::Height();
        // The composition is sized in scaled units, the renderings in pixels: with a height of
        // 1080 and a scale factor of 1.5, side is 720, while the model alone is rendered at 2160
        // by 2160 and the finished photo at 1080 by 1080.
        const float side = height / DisplayUtility::GetDisplayScaleFactor();
        composition->SetSize(side, side);
        composition->GetSceneObject()->SetActive(true);
        composition->ArangeAvatars(options.AvatarSprites, options.AvatarIndexes);
        composition->SetStickers(options.Stickers);
        composition->SetShowFrame(options.ShowFrame);

        ComposedSnapshotResults results;
        // A given picture is returned as the same sprite. Either one must be set before the second
        // rendering, which draws the composition.
        results.StepImageSnapshotSprite =
            options.StepImage ? options.StepImage
                              : ToSprite(_varnelImageService->GetHandoverSnapshot(_eoahStep, nullptr,
                                                                                  Vector2Int{height * 2, height * 2}));
        composition->SetStepImage(results.StepImageSnapshotSprite);
        if (_varnelFranchiseData)
            composition->SetStepBackground(_varnelFranchiseData->BxLight(), _varnelFranchiseData->BxDark());
        composition->ApplyPhotoMomentOverlayData(_photoMomentOverlayData.get());

        // The composition as it stands, over the model: no fitting, no arrows, no outline, no ghosted bricks.
        SnapshotSettings settings;
        settings.OverrideTextureSize = Vector2Int{height, height};
        settings.RenderNonOverlayUI = true;
        settings.UIOverlayInstance = composition;
        results.ComposedSnapshotSprite = ToSprite(_varnelImageService->GetStepSnapshot(_eoahStep, nullptr, settings));
        composition->GetSceneObject()->SetActive(false);
        return results;
    } catch (const std::exception& error) {
        Log::Error(std::string("PhotoMomentScreenshotManager: Error during composition - ") + error.what());
        // The member is read again, since a Cleanup during the call would have emptied it and
        // destroyed what the local pointer still names.
        if (_compositionController) _compositionController->GetSceneObject()->SetActive(false);
        return std::nullopt;
    }
}

void PhotoMomentScreenshotManager::Cleanup() {
    // The handle is emptied before anything is destroyed, so the destructor's call after an
    // explicit Cleanup does nothing.
    if (PhotoMomentCompositionController* composition = std::exchange(_compositionController, nullptr)) {
        composition->Cleanup();
        composition->GetSceneObject()->Destroy();
    }
}

} // namespace QudaPlatform::CoBuilding
