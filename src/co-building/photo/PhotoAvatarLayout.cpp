/*
 * Places figures in two mirrored groups, even indexes in the bottom left box and odd ones in the
 * bottom right, and slides them in or out. SetSprites creates whatever is missing, hides all the
 * images, sizes the boxes from parentRect and then lays out each side from a table of grid
 * positions. AnimateAvatars works from the positions the images have at that moment, so SetSprites
 * has to come before sliding in. The image list, the two boxes and parentRect are shared by all
 * these steps.
 */
#include "co-building/photo/PhotoAvatarLayout.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"

namespace QudaPlatform::CoBuilding {
namespace {

// One corner serves as both anchors and pivot, so the child sits in that corner of its parent and
// grows away from it.
RectTransform* CreateChild(const char* name, Transform* parent, Vector2 corner) {
    SceneObject* object = SceneObject::Create<RectTransform>(name, parent);
    auto* rect = static_cast<RectTransform*>(object->GetTransform());
    rect->SetAnchorsAndPivot(corner);
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

} // namespace

void PhotoAvatarLayout::OnFirstFrame() {
    InitializeAvatarImages();
    parentRect = _avatarsContainer ? _avatarsContainer.Get() : GetRectTransform();
}

// Can be called repeatedly: containers are created only where none is set, and the images only
// while the list is empty. SetSprites relies on this, as it may run before the first frame.
void PhotoAvatarLayout::InitializeAvatarImages() {
    if (!_avatarsContainer) {
        RectTransform* container = CreateChild("AvatarsContainer", GetTransform(), {0, 0});
        container->SetAnchors({0, 0}, {1, 1});
        container->SetSizeDelta({0, 0});
        _avatarsContainer = container;
    }
    CreateSideContainers();
    if (!_avatarImagesAll.empty()) {
        Log::Info("[PhotoAvatarLayout] Avatar images already initialized, skipping creation");
        return;
    }
    for (int i = 0; i < MAX_AVATARS; ++i) {
        // The parity used here must match the split in SetSprites, because an image is never moved
        // to the other box later.
        RectTransform* box = i % 2 == 0 ? _bottomLeftContainer.Get() : _bottomRightContainer.Get();
        SceneObject* object = SceneObject::Create<RectTransform>(Format("Avatar_{0}", i), box);
        // In each box the lower index is drawn last, in front.
        object->GetTransform()->SetAsFirstSibling();
        auto* image = object->AddComponent<Image>();
        image->SetPreserveAspect(false);
        auto* rect = image->GetRectTransform();
        rect->SetAnchors({0.5f, 0}, {0.5f, 0});
        // The pivot lies a quarter of the way up the figure, so a grid position places that point
        // and the tilt turns around it.
        rect->SetPivot({0.5f, 0.25f});
        object->SetActive(false);
        _avatarImagesAll.push_back(image);
    }
    Log::Info(Format("[PhotoAvatarLayout] Initialized {0} avatar images with configurable container sizing "
                     "(multiplier={1})",
                     MAX_AVATARS, _containerSizeMultiplier));
}

void PhotoAvatarLayout::CreateSideContainers() {
    if (!_bottomLeftContainer) _bottomLeftContainer = CreateChild("BottomLeftContainer", _avatarsContainer, {0, 0});
    if (!_bottomRightContainer) _bottomRightContainer = CreateChild("BottomRightContainer", _avatarsContainer, {1, 0});
}

// A parent 1000 high with the multiplier 0.4 gives a box of 400 by 400. An override above 0
// replaces its own side alone, and the default of -1 leaves the computed side in force.
Vector2 PhotoAvatarLayout::CurrentContainerSize() const {
    if (!parentRect) return {};
    const float side = parentRect->Height() * _containerSizeMultiplier;
    return {_containerWidthOverride > 0 ? _containerWidthOverride : side,
            _containerHeightOverride > 0 ? _containerHeightOverride : side};
}

// Before the boxes exist only the value is stored; SetSprites applies it later. Figures already
// placed keep their size and position until the next SetSprites.
void PhotoAvatarLayout::Resize(float& field, float value) {
    field = value;
    if (_bottomLeftContainer && _bottomRightContainer) UpdateSideContainers();
}

void PhotoAvatarLayout::UpdateSideContainers() {
    if (!parentRect) return;
    const Vector2 size = CurrentContainerSize();
    _bottomLeftContainer->SetSizeDelta(size);
    _bottomRightContainer->SetSizeDelta(size);
}

// Takes the number of figures on both sides together, so the two groups shrink alike.
float PhotoAvatarLayout::GetHeightMultiplier(int avatarCount) {
    if (avatarCount >= 1 && avatarCount <= 4) return 1;
    if (avatarCount == 5 || avatarCount == 6) return 0.875f;
    return 0.75f;
}

Vector3 PhotoAvatarLayout::GetAvatarGridPosition(int k, int m) {
    struct Entry {
        int K, From, To;
        Vector3 Place;
    };
    // The ranges cover each k below m for groups of up to four. The innermost figure changes place
    // with the group: alone it stands at -0.25, with company at 0.25.
    static constexpr Entry TABLE[] = {
        {0, 1, 1, {-0.25f, 0, 0}}, {0, 2, 4, {0.25f, 0, 0}},      {1, 2, 2, {-0.4f, 0.2f, 5}}, {1, 3, 4, {-0.4f, 0, 5}},
        {2, 3, 3, {-1, 0.5f, 15}}, {2, 4, 4, {-0.75f, 0.5f, 15}}, {3, 4, 4, {-1, 1.2f, 25}},
    };
    for (const Entry& entry : TABLE)
        if (entry.K == k && m >= entry.From && m <= entry.To) return entry.Place;
    // Reached for pairs outside the table, such as k = 4 in a group of five, which gives a height
    // of 0.8 and an angle of 40.
    return {0, k * 0.2f, k * 10.0f};
}

void PhotoAvatarLayout::SetSprites(const std::vector<Ref<Sprite>>& avatars) {
    InitializeAvatarImages();
    parentRect = _avatarsContainer ? _avatarsContainer.Get() : GetRectTransform();
    Log::Info(Format("[PhotoIntro] ArrangeAvatars called with {0} avatars", avatars.size()));
    // Everything is hidden first, so that no figure is left over from an earlier call with more
    // avatars.
    for (const Handle<Image>& image : _avatarImagesAll) {
        if (!image) continue;
        image->GetSceneObject()->SetActive(false);
        image->SetSprite(nullptr);
    }
    if (avatars.empty()) {
        Log::Info("[PhotoIntro] No avatars to arrange");
        return;
    }
    const float heightMultiplier = GetHeightMultiplier(static_cast<int>(avatars.size()));
    const float containerHeight = CurrentContainerSize().y;
    const float avatarHeight = heightMultiplier * containerHeight;
    std::vector<std::pair<int, Ref<Sprite>>> left, right;
    // Five avatars give 0, 2 and 4 to the left and 1 and 3 to the right. Avatars beyond the number
    // of images are dropped. The original index travels along because it selects the image.
    for (int i = 0; i < static_cast<int>(avatars.size()) && i < static_cast<int>(_avatarImagesAll.size()); ++i)
        (i % 2 == 0 ? left : right).emplace_back(i, avatars[i]);
    // Must precede the layout, which reads the box sizes back from the size deltas.
    UpdateSideContainers();
    LayoutAvatarsOnSide(left, true, avatarHeight, _bottomLeftContainer);
    LayoutAvatarsOnSide(right, false, avatarHeight, _bottomRightContainer);
    Log::Info(Format("[PhotoIntro] ArrangeAvatars completed - containerHeight:{0:F1}, avatarHeight:{1:F1}, "
                     "heightMultiplier:{2:F2}",
                     containerHeight, avatarHeight, heightMultiplier));
}

// In a box of 400 by 400 the grid point (-0.4, 0.2) becomes (-80, 40) on the left and (80, 40) on
// the right.
Vector2 PhotoAvatarLayout::ConvertGridToContainerPosition(float gridX, float gridY, float containerWidth,
                                                          float containerHeight, bool isLeftSide) {
    // The right side mirrors the left one.
    return {containerWidth * 0.5f * (isLeftSide ? gridX : -gridX), containerHeight * 0.5f * gridY};
}

void PhotoAvatarLayout::LayoutAvatarsOnSide(const std::vector<std::pair<int, Ref<Sprite>>>& group, bool isLeftSide,
                                            float avatarHeight, RectTransform* sideContainer) {
    if (group.empty() || !sideContainer) return;
    const Vector2 box = sideContainer->SizeDelta();
    const int m = static_cast<int>(group.size());
    for (int k = 0; k < m; ++k) {
        const auto& [i, sprite] = group[k];
        // A missing sprite or one without height is treated as square, which avoids a division by
        // zero.
        const float aspect = sprite && sprite->Rect.height > 0 ? sprite->Rect.width / sprite->Rect.height : 1;
        const Vector3 grid = GetAvatarGridPosition(k, m);
        const Vector2 position = ConvertGridToContainerPosition(grid.x, grid.y, box.x, box.y, isLeftSide);
        const float tilt = isLeftSide ? -grid.z : grid.z;
        if (i >= static_cast<int>(_avatarImagesAll.size()) || !_avatarImagesAll[i]) continue;
        Image* image = _avatarImagesAll[i];
        image->GetSceneObject()->SetActive(true);
        image->SetSprite(sprite);
        RectTransform* rect = image->GetRectTransform();
        rect->SetSizeDelta({aspect * avatarHeight, avatarHeight});
        rect->SetAnchoredPosition(position);
        rect->SetLocalEulerAngles({0, 0, tilt});
        Log::Info(Format("[PhotoIntro] Avatar {0} positioned at {1} with rotation {2}° in {3} container", i, position,
                         tilt, isLeftSide ? "left" : "right"));
    }
}

Task<> PhotoAvatarLayout::AnimateAvatars(bool animateIn) {
    Log::Info(Format("[PhotoIntro] AnimateAvatars started - animateIn: {0}", animateIn));
    // The longest tween sets the wait: eight images give 7 * 0.1 + 0.5 = 1.2 seconds. Images that
    // are switched off count too, so the time does not depend on how many figures show.
    const float total = (static_cast<float>(_avatarImagesAll.size()) - 1) * 0.1f + 0.5f;
    Log::Info(Format("[PhotoIntro] Animation duration will be: {0}s", total));
    if (_avatarsContainer) _avatarsContainer->GetSceneObject()->SetActive(true);
    Log::Info(Format("[PhotoIntro] Animating {0} avatars", _avatarImagesAll.size()));
    const float offset = Screen::Height() * 0.4f;
    for (int j = 0; j < static_cast<int>(_avatarImagesAll.size()); ++j) {
        if (!_avatarImagesAll[j]) continue;
        RectTransform* rect = _avatarImagesAll[j]->GetRectTransform();
        const Vector3 p = rect->LocalPosition();
        // The tweens all start together; a higher index arrives later because it moves for longer.
        const float duration = j * 0.1f + 0.5f;
        if (animateIn) {
            // The layout position is read before the image is moved down, and it is where the
            // tween ends.
            rect->SetLocalPosition({p.x, -offset, p.z});
            Tweens::LocalMove(rect, p, duration);
        } else {
            Tweens::LocalMove(rect, {p.x, p.y - offset, p.z}, duration);
        }
    }
    Log::Info(Format("[PhotoIntro] Waiting for all avatar animations to complete ({0}ms)", total * 1000));
    // The tweens are not awaited one by one; this delay stands in for them.
    co_await Delay(total);
    Log::Info("[PhotoIntro] AnimateAvatars completed");
}

} // namespace QudaPlatform::CoBuilding
