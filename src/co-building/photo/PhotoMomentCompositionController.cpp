/*
 * Builds the card that is photographed as a group photo and fills it in on request. Template makes
 * the node tree and stores handles to its parts, which the setters then write to, so an instance
 * is normally obtained through LoadFromResources. The frame inset and the sticker positions are
 * computed from the card's size at the time of the call, so SetSize has to come before
 * SetShowFrame and SetStickers. ApplyPhotoMomentOverlayData may replace the step image and the
 * gradient, so it belongs after the setters for those. Avatars live in two lists shared by
 * ArangeAvatars and the clean-up paths.
 */
#include "co-building/photo/PhotoMomentCompositionController.h"

#include "co-building/avatars/AvatarFullImage.h"
#include "co-building/photo/GroupPhotoLayouts.h"
#include "co-building/photo/PhotoMomentOverlayData.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/layout/Layout.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/NativeDeviceConstantPixelScaler.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Pairs the class with TemplatePath; LoadFromResources looks templates up by path.
const Ui::ViewTemplate<PhotoMomentCompositionController> TEMPLATE{PhotoMomentCompositionController::TemplatePath};

// Compares the squared distance, so the tolerance is about 0.00001 on the colour scale. One
// channel at 254/255 already differs by 0.0039 and does not count as white. Alpha takes part as
// well: a fully transparent white is not white here.
bool IsWhite(Color color) {
    const Color d = color - Color::White;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}

} // namespace

// A camera canvas on which one unit is one point, so that a square of the screen's height in points fills a picture
// of the screen's height in pixels.
Ui::Node PhotoMomentCompositionController::Template() {
    using namespace Kit;
    using Self = PhotoMomentCompositionController;
    // clang-format off
    return Node()
        .With<NativeDeviceConstantPixelScaler>()
        .Set(&Canvas::SetRenderMode, CanvasRenderMode::Camera)
        .Do([](SceneObject& root) {
            // ArangeAvatars does nothing unless both of these are set, so an instance made without
            // this step shows no builders.
            auto& self = *root.GetComponent<Self>();
            self._avatarLayoutConfiguration = GroupPhotoLayouts::Polaroid();
            self._avatarImagePrefab = AvatarFullImage::Template().ToTemplate();
        })
        .Children({
            Box("Card", Colors::White).Size(360).Into(&Self::_sizeParent).Children({
                Node("Content").Stretch().Clip().Into(&Self::_contentParent).Children({
                    Backdrop("Background", Colors::White, Colors::White).Into(&Self::_stepBg),
                    Picture("Model").Anchors({0.08f, 0.22f}, {0.92f, 0.94f}).Into(&Self::_stepImage)
                        .With([](Image& image) { image.SetPreserveAspect(true); }),
                    Node("Avatars").Stretch().Into(&Self::_avatarsContainer),
                    Node("Stickers").Stretch().Into(&Self::_stickersContainer),
                    Picture("Overlay").Stretch().Inactive().Into(&Self::_overlayImage),
                }),
            }),
        });
    // clang-format on
}

// Looks up a template, instantiates it and hands the new instance to the caller through its
// controller.
PhotoMomentCompositionController* PhotoMomentCompositionController::LoadFromResources(const std::string& path) {
    const ObjectTemplate* found = ObjectTemplate::Find(path);
    if (!found) {
        Log::Error("PhotoMomentCompositionController: Could not load prefab from Resources at path: " + path);
        return nullptr;
    }
    SceneObject* instance = found->Instantiate();
    auto* controller = instance->GetComponent<PhotoMomentCompositionController>();
    // The caller gets null in this case and could not reach the instance, so it is destroyed here
    // instead of being left behind in the scene.
    if (!controller) {
        Log::Error("PhotoMomentCompositionController: Prefab does not contain PhotoMomentCompositionController "
                   "component");
        instance->Destroy();
    }
    return controller;
}

void PhotoMomentCompositionController::SetSize(float width, float height) {
    if (_sizeParent) _sizeParent->SetSizeDelta({width, height});
}

void PhotoMomentCompositionController::SetStepImage(const Ref<Sprite>& sprite) {
    if (_stepImage) _stepImage->SetSprite(sprite);
}

// Both ends of the gradient change together; without a backdrop the call is ignored.
void PhotoMomentCompositionController::SetStepBackground(Color light, Color dark) {
    if (!_stepBg) return;
    _stepBg->SetColor1(light);
    _stepBg->SetColor2(dark);
}

// Unlike the setters, the two getters do not check the handle: the backdrop must exist when they
// are called.
Color PhotoMomentCompositionController::StepBackgroundTop() const { return _stepBg->GetOptions().Color1; }
Color PhotoMomentCompositionController::StepBackgroundBottom() const { return _stepBg->GetOptions().Color2; }

void PhotoMomentCompositionController::SetShowFrame(bool showFrame) {
    if (!_contentParent || !_sizeParent) return;
    // A card 512 wide gets an inset of 512 / 1024 * 12 = 6. The width is read once, so after a
    // later SetSize this method must be called again to keep the proportion. Without a frame the
    // inset is 0 and the content fills the card.
    const float inset = showFrame ? _sizeParent->SizeDelta().x / 1024 * 12 : 0;
    _contentParent->SetAnchors({0, 0}, {1, 1});
    _contentParent->SetOffsetMin({inset, inset});
    _contentParent->SetOffsetMax({-inset, -inset});
}

// Null data hides the overlay picture and leaves the step image and gradient as they were. The
// overlay, the step image and the colours are handled independently, so a dressing may bring just
// some of them.
void PhotoMomentCompositionController::ApplyPhotoMomentOverlayData(const IPhotoMomentOverlayData* overlayData) {
    Log::Info(Format("[PhotoMomentOverlay] Applying in PhotoMomentCompositionController - HasOverlayData: {0}, "
                     "HasOverlay: {1}, HasStepImageOverride: {2}",
                     overlayData != nullptr, overlayData && overlayData->HasOverlay(),
                     overlayData && overlayData->HasStepImageOverride()));
    if (_overlayImage) {
        const bool shown = overlayData && overlayData->HasOverlay();
        // The sprite is set before the picture is made active, and a hidden overlay keeps its
        // former sprite.
        if (shown) _overlayImage->SetSprite(overlayData->GetOverlay());
        _overlayImage->GetSceneObject()->SetActive(shown);
    }
    if (!overlayData) return;
    if (overlayData->HasStepImageOverride()) SetStepImage(overlayData->GetStepImageOverride());
    const Color top = overlayData->GetBgColorTop(), bottom = overlayData->GetBgColorBottom();
    // White at either end means that the dressing brings no gradient, and the current one stays. A
    // red top with a white bottom therefore changes nothing.
    if (IsWhite(top) || IsWhite(bottom)) return;
    SetStepBackground(bottom, top);
}

// Replaces the builders on the card. The two lists run in parallel: the index at a position
// belongs to the sprite at the same position.
void PhotoMomentCompositionController::ArangeAvatars(const std::vector<Ref<Sprite>>& avatars,
                                                     const std::vector<int>& avatarIndexes) {
    Log::Info(Format("[PhotoMomentCompositionController] ArangeAvatars called with {0} avatars", avatars.size()));
    if (_avatarLayoutConfiguration && _avatarImagePrefab) {
        CleanUpAvatars();
        // The layout is brought up to date first, so that the avatars are arranged in a container
        // that already has the size last given to the card.
        if (_sizeParent) Layout::RebuildImmediate(_sizeParent);
        AvatarLayoutManager::ArrangementResult result = AvatarLayoutManager::ArrangeAvatars({
            .Avatars = avatars,
            .AvatarIndexes = avatarIndexes,
            .LayoutConfiguration = _avatarLayoutConfiguration.Get(),
            .Container = _avatarsContainer.Get(),
            .AvatarPrefab = &_avatarImagePrefab,
            .FranchiseData = _franchiseData.Get(),
            .UseDisplayScaleFactor = true,
            .ApplyTabletAdjustment = false,
            .ComponentName = "PhotoMomentCompositionController",
        });
        // The new handles are kept for the next CleanUpAvatars, and AvatarCount reads its number
        // from them.
        if (result.Success) {
            _avatarParents = std::move(result.AvatarParents);
            _avatarImages = std::move(result.AvatarImages);
        }
    }
    Log::Info("[PhotoMoment] ArangeAvatars completed");
}

// Reached from ArangeAvatars, ClearAvatars, Cleanup and OnDestroy, so it can run several times in
// a row and must cope with lists that were already cleaned.
void PhotoMomentCompositionController::CleanUpAvatars() {
    AvatarLayoutManager::CleanUpAvatars(_avatarParents, _avatarImages);
}

void PhotoMomentCompositionController::SetStickers(const std::vector<StickerSnapshotData>& stickers) {
    if (!_stickersContainer) return;
    // The card is laid out before the container stretched inside it, because the fractions below
    // are multiplied by the container's measured width and height.
    if (_sizeParent) Layout::RebuildImmediate(_sizeParent);
    Layout::RebuildImmediate(_stickersContainer);
    // Runs from the last child to the first, because detaching a child shifts the indexes of those
    // after it.
    for (int i = _stickersContainer->ChildCount() - 1; i >= 0; --i) {
        SceneObject* old = _stickersContainer->GetChild(i)->GetSceneObject();
        old->SetActive(false);
        // Detaching takes the old sticker out of the container at once, so it is no longer among
        // the children when the new ones are added, whenever the destruction takes effect.
        old->GetTransform()->SetParent(nullptr, false);
        old->Destroy();
    }
    const float width = _stickersContainer->Width(), height = _stickersContainer->Height();
    Log::Info(Format("[PhotoMoment] SetStickers - Target container size: {0}", Vector2{width, height}));
    Log::Info(Format("[PhotoMoment] SetStickers - Processing {0} stickers", stickers.size()));
    for (const StickerSnapshotData& sticker : stickers) {
        auto* image = Ui::Picture("StickerImage", sticker.StickerSprite)
                          .With([](Image& picture) { picture.SetPreserveAspect(true); })
                          .Build<Image>(_stickersContainer);
        RectTransform* rect = image->GetRectTransform();
        // With anchors and pivot in the middle, positions count from the container's centre and
        // the sticker turns around its own centre.
        rect->SetAnchorsAndPivot({0.5f, 0.5f});
        rect->SetSizeDelta({width * sticker.PercentSize.x, height * sticker.PercentSize.y});
        // In a container of 1000 by 800, a position of (0.25, -0.1) gives (250, -80) from the
        // centre, and a size of (0.2, 0.2) a box of 200 by 160. Because of the preserved aspect
        // the sprite may fill less than that box.
        rect->SetAnchoredPosition({width * sticker.PercentPosition.x, height * sticker.PercentPosition.y});
        rect->SetLocalEulerAngles({0, 0, sticker.Rotation});
    }
}

// The avatars go first, while the objects they hang from are still untouched by the base class.
void PhotoMomentCompositionController::Cleanup() {
    Log::Info("PhotoMomentCompositionController: Cleaning up");
    CleanUpAvatars();
    BaseSnapshotUIOverlayController::Cleanup();
}

} // namespace QudaPlatform::CoBuilding
