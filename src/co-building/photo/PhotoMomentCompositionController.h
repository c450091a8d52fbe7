#pragma once

#include <memory>
#include <string>
#include <vector>

#include "co-building/avatars/AvatarLayoutManager.h"
#include "co-building/photo/stickers/StickerData.h"
#include "engine/ui/Image.h"
#include "engine/ui/ViewBuilder.h"
#include "snapshots/BaseSnapshotUIOverlayController.h"
#include "ui-kit/effects/GradientBackground.h"

namespace QudaPlatform::CoBuilding {

class IPhotoMomentOverlayData;
class VarnelFranchiseData;

/// Lays out the group photo for its picture: the model over the theme's gradient, the builders in front, the stickers
/// where they were put, an optional frame and a dated overlay on top. It is drawn only while a picture is taken.
class PhotoMomentCompositionController final : public BaseSnapshotUIOverlayController {
public:
    static constexpr const char* TemplatePath = "PhotoMomentCompositionControllerPrefab";

    static Ui::Node Template();

    Handle<RectTransform> _sizeParent;
    Handle<RectTransform> _contentParent;
    Handle<RectTransform> _avatarsContainer;
    Handle<RectTransform> _stickersContainer;
    Handle<LinearGradientBackground> _stepBg;
    Handle<Image> _stepImage;
    Handle<Image> _overlayImage;
    Ref<AvatarLayoutConfiguration> _avatarLayoutConfiguration;
    ObjectTemplate _avatarImagePrefab;

    /// Instantiates the template at that path; null, with an error, when it is missing or lacks this component.
    static PhotoMomentCompositionController* LoadFromResources(const std::string& path);

    void SetSize(float width, float height);
    void SetStepImage(const Ref<Sprite>& sprite);
    /// The first colour is at the top.
    void SetStepBackground(Color light, Color dark);
    /// Insets the content by 12 units on every side of a card 1024 wide, and in proportion on others.
    void SetShowFrame(bool showFrame);
    void SetFranchiseData(const VarnelFranchiseData* data) { _franchiseData = data; }
    void ApplyPhotoMomentOverlayData(const IPhotoMomentOverlayData* overlayData);
    void ArangeAvatars(const std::vector<Ref<Sprite>>& avatars, const std::vector<int>& avatarIndexes);
    /// Replaces the stickers; each takes its place, size and angle from its fractions of the container.
    void SetStickers(const std::vector<StickerSnapshotData>& stickers);
    void CleanUpAvatars();
    void ClearAvatars() { CleanUpAvatars(); }
    void Cleanup() override;

    Color StepBackgroundTop() const;
    Color StepBackgroundBottom() const;
    int AvatarCount() const { return static_cast<int>(_avatarImages.size()); }

protected:
    void OnDestroy() override { CleanUpAvatars(); }

private:
    Handle<const VarnelFranchiseData> _franchiseData;
    std::vector<Handle<RectTransform>> _avatarParents;
    std::vector<Handle<AvatarFullImage>> _avatarImages;
};

} // namespace QudaPlatform::CoBuilding
