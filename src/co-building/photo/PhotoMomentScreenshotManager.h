#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "co-building/photo/stickers/StickerData.h"
#include "engine/core/Handle.h"

namespace QudaPlatform {
class BiStep;
}

namespace QudaPlatform::CoBuilding {

class IPhotoMomentOverlayData;
class IVarnelImageService;
class PhotoMomentCompositionController;
class VarnelFranchiseData;

struct ComposedSnapshotOptions {
    bool ShowFrame = false;
    /// The builders' full figures, with their avatar indexes beside them.
    std::vector<Ref<Sprite>> AvatarSprites;
    std::vector<int> AvatarIndexes;
    /// The picture of the model; without one it is rendered.
    Ref<Sprite> StepImage;
    std::vector<StickerSnapshotData> Stickers;
};

/// Both belong to the caller.
struct ComposedSnapshotResults {
    Ref<Sprite> ComposedSnapshotSprite;
    /// The given picture of the model, or the one rendered for this composition.
    Ref<Sprite> StepImageSnapshotSprite;
};

/// Composes the group photo: the model's picture from the snapshot service with the composition laid over it, as a
/// square as high as the screen, in one frame.
class PhotoMomentScreenshotManager {
public:
    PhotoMomentScreenshotManager(BiStep* eoahStep, IVarnelImageService* imageService,
                                 const VarnelFranchiseData* franchiseData,
                                 std::shared_ptr<const IPhotoMomentOverlayData> overlayData,
                                 std::string screenshotPrefix);
    ~PhotoMomentScreenshotManager();
    PhotoMomentScreenshotManager(const PhotoMomentScreenshotManager&) = delete;
    PhotoMomentScreenshotManager& operator=(const PhotoMomentScreenshotManager&) = delete;

    /// Nothing, with an error, when the picture cannot be made.
    std::optional<ComposedSnapshotResults> TakeComposedSnapshot(const ComposedSnapshotOptions& options);
    void Cleanup();

    PhotoMomentCompositionController* Composition() const { return _compositionController; }

private:
    BiStep* _eoahStep;
    Handle<IVarnelImageService> _varnelImageService;
    Handle<const VarnelFranchiseData> _varnelFranchiseData;
    std::shared_ptr<const IPhotoMomentOverlayData> _photoMomentOverlayData;
    Handle<PhotoMomentCompositionController> _compositionController;
    std::string _screenshotPrefix;
};

} // namespace QudaPlatform::CoBuilding
