#pragma once

#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Up to eight full figures in two fanned groups in the bottom corners of a container, each group stepping up and
/// tilting more towards the outer edge; it works out every place itself.
class PhotoAvatarLayout final : public UiComponent {
public:
    static constexpr int MAX_AVATARS = 8;

    std::vector<Handle<Image>> _avatarImagesAll;
    Handle<RectTransform> _avatarsContainer;
    Handle<RectTransform> _bottomLeftContainer;
    Handle<RectTransform> _bottomRightContainer;
    /// Its height sizes the boxes: the avatars container, or this component's own rectangle.
    Handle<RectTransform> parentRect;

    float ContainerSizeMultiplier() const { return _containerSizeMultiplier; }
    void SetContainerSizeMultiplier(float value) { Resize(_containerSizeMultiplier, value); }
    float ContainerWidthOverride() const { return _containerWidthOverride; }
    void SetContainerWidthOverride(float value) { Resize(_containerWidthOverride, value); }
    float ContainerHeightOverride() const { return _containerHeightOverride; }
    void SetContainerHeightOverride(float value) { Resize(_containerHeightOverride, value); }
    Vector2 CurrentContainerSize() const;

    void SetSprites(const std::vector<Ref<Sprite>>& avatars);
    Task<> AnimateAvatars(bool animateIn);
    void UpdateSideContainers();

    /// (x, y, angle) of position k in a group of m, in halves of the box from its bottom centre.
    static Vector3 GetAvatarGridPosition(int avatarIndex, int totalCount);
    static float GetHeightMultiplier(int avatarCount);
    /// The grid point in the side container's anchored coordinates.
    static Vector2 ConvertGridToContainerPosition(float gridX, float gridY, float containerWidth, float containerHeight,
                                                  bool isLeftSide);

protected:
    void OnFirstFrame() override;

private:
    void InitializeAvatarImages();
    void CreateSideContainers();
    void LayoutAvatarsOnSide(const std::vector<std::pair<int, Ref<Sprite>>>& group, bool isLeftSide, float avatarHeight,
                             RectTransform* sideContainer);
    void Resize(float& field, float value);

    float _containerSizeMultiplier = 0.4f;
    float _containerWidthOverride = -1;
    float _containerHeightOverride = -1;
};

} // namespace QudaPlatform::CoBuilding
