/*
 * Builds and scrolls a horizontal row in which each step owns a fixed slot, while a limited pool
 * of thumbnails moves between the slots near the viewport. SetTimelineSteps lays out the slots and
 * works out the scroll range; SnapToStep then picks a target position, and UpdateSnapping, called
 * once a frame, carries the row there. Whatever moves the row writes ContentPosition first, then
 * places the content and calls UpdateVisibleItems, which lends and takes back thumbnails by that
 * position. The selection frame is tied to a slot instead of a thumbnail, so it survives the
 * exchange.
 */
#include "co-building/troubleshooter/TroubleshooterViewport.h"

#include <cmath>

#include "co-building/images/VarnelImageLoader.h"
#include "co-building/troubleshooter/ItemSelector.h"
#include "co-building/troubleshooter/TroubleshooterContentItem.h"
#include "engine/async/Time.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Masks.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Shared by the painted fade and by the SoftMask that shows it. The painted alpha is fitted to
// this softness, so both must use the same value.
constexpr float FADE_MASK_SOFTNESS = 0.35f;

/// A thumbnail's card: a rounded rectangle as large as its slot, for images that stretch it over the slot.
Ref<Sprite> PaintItemBackground() {
    constexpr Vector2 SIZE{128, 72};
    return SpriteBuilder(SIZE.x, SIZE.y).Fill(Shape::Box({{0, 0}, SIZE}, 14)).Build();
}

/// Opaque in the middle, fading to nothing in a narrow band at the left and right ends. The mask's softness lets only
/// the middle of its alpha ramp show, so the band is painted for it: what shows fades from nothing at the very edge,
/// and a thumbnail that lies inside the strip is drawn whole. A ramp painted from 0 to 1 showed only around its half
/// way, a fifth of its width inside the edge, and dimmed the thumbnails next to the ends of a short row.
Ref<Sprite> PaintHorizontalFade() {
    constexpr int WIDTH = 512;
    // A thirty-second of the strip: 24 points on a phone held sideways.
    constexpr int FADE = 16;
    const auto texture = Make<Texture2D>(WIDTH, 4);
    for (int x = 0; x < WIDTH; ++x) {
        // Measured from pixel centres to the nearer end: column 0 gives 0.5 / 16, about 0.03,
        // column 15 gives about 0.97, and from column 16 on the value is clamped to 1.
        const float t = Math::Clamp01(std::min(x + 0.5f, WIDTH - x - 0.5f) / FADE);
        // Smoothstep, which is flat at both ends, so the fade meets the opaque middle without a
        // visible edge.
        const float shown = t * t * (3 - 2 * t);
        // Squeezes the fade into a ramp as wide as the softness and centred on one half: with 0.35
        // the alpha runs from 0.325 at the edge to 0.675 in the middle.
        const float alpha = 0.5f * (1 - FADE_MASK_SOFTNESS) + FADE_MASK_SOFTNESS * shown;
        for (int y = 0; y < 4; ++y) texture->SetPixel(x, y, Color::White.WithAlpha(alpha));
    }
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return Make<Sprite>(texture);
}

// The names are the keys that Resources::Load is given: the first is repeated in the constructor,
// the second is the default of FadeMaskTexturePath. Change them together.
const Resource<Sprite> ITEM_BACKGROUND("troubleshooter-item-bg", PaintItemBackground);
const Resource<Sprite> FADE_MASK("Textures/scroll-gradient-mask-horizontal", PaintHorizontalFade);

// Reuses a child of that name if the parent has one, so building the row again under the same
// parent does not add a second one.
RectTransform* FindOrAddRect(const std::string& name, Transform* parent) {
    if (Transform* existing = parent->Find(name)) return RectOf(existing);
    return RectOf(SceneObject::Create<RectTransform>(name, parent));
}

void SetAnchoredX(RectTransform& rect, float x) { rect.SetAnchoredPosition({x, rect.AnchoredPosition().y}); }

} // namespace

// The config is kept as a plain pointer and also written to, so it must outlive the viewport. The
// elements come before the pool because the pooled thumbnails are created under the content
// rectangle. No slots exist until SetTimelineSteps is called.
TroubleshooterViewport::TroubleshooterViewport(RectTransform* parentScrollViewTransform,
                                               TroubleshooterViewportConfig* config, Action<int> onItemClickedCallback)
    : _config(config), _onItemClickedCallback(std::move(onItemClickedCallback)) {
    _config->ItemBackgroundSprite = Resources::Load<Sprite>("troubleshooter-item-bg");
    if (!_config->ItemBackgroundSprite)
        Log::Warning("[TroubleshooterScrollView] Failed to load item background sprite.");
    InitializeViewportElements(parentScrollViewTransform);
    InitializeItemPool();
}

void TroubleshooterViewport::InitializeViewportElements(RectTransform* parent) {
    if (Transform* existing = parent->Find("ViewportContainer")) {
        _state.ViewportContainerRect = RectOf(existing);
    } else {
        RectTransform* container = RectOf(SceneObject::Create<RectTransform>("ViewportContainer", parent));
        // Clear, but it takes the touches that fall between the thumbnails.
        container->GetSceneObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0});
        _state.ViewportContainerRect = container;
    }

    RectTransform* mask = FindOrAddRect("ViewportMask", _state.ViewportContainerRect.Get());
    mask->Stretch();
    mask->SetOffsets({-MASK_OVERHANG, 0}, {0, MASK_OVERHANG});
    Image* shape = mask->GetSceneObject()->GetOrAddComponent<Image>();
    const Ref<Sprite> fade = Resources::Load<Sprite>(_config->FadeMaskTexturePath);
    if (!fade)
        Log::Warning("[TroubleshooterViewport] The fade mask sprite is missing: " + _config->FadeMaskTexturePath);
    shape->SetSprite(fade);
    shape->SetImageType(ImageType::Simple);
    // The fade is painted only 4 pixels high and has to stretch over the whole strip, so its
    // proportions must not be kept.
    shape->SetPreserveAspect(false);
    // The mask lies over the container, whose clear image is the one meant to receive the touches
    // between thumbnails.
    shape->SetRaycastTarget(false);
    shape->SetColor(Color::White);
    SoftMask* softMask = mask->GetSceneObject()->GetOrAddComponent<SoftMask>();
    softMask->SetSoftness(FADE_MASK_SOFTNESS);
    softMask->SetAlpha(1);
    softMask->SetShowMaskGraphic(false);
    _state.ViewportMaskRect = mask;
    _state.FadeMaskComponent = softMask;
    _state.FadeMaskImageComponent = shape;

    if (Transform* existing = mask->Find("Content")) {
        _state.ContentContainerRect = RectOf(existing);
    } else {
        RectTransform* content = RectOf(SceneObject::Create<RectTransform>("Content", mask));
        // Anchored at the left edge, so an x of 0 is the start of the row and scrolling by p means
        // an x of -p. The size set below is provisional; SetTimelineSteps replaces it.
        content->SetAnchorsAndPivot({0, 0.5f});
        content->SetAnchoredPosition(Vector2::Zero);
        content->SetSizeDelta({1000, 100});
        _state.ContentContainerRect = content;
    }

    _itemSelectorInstance =
        ItemSelector::Create(_state.ContentContainerRect.Get(), {}, {}, _config->ViewportSelectionFramePaddingConstant);
    // Keeps the frame ahead of the slots in the sibling order, as those are added after it.
    _itemSelectorInstance->GetTransform()->SetAsFirstSibling();
    _itemSelectorInstance->Hide();
}

void TroubleshooterViewport::InitializeItemPool() {
    for (const auto& item : _state.InactiveItemPool)
        if (item) item->GetSceneObject()->Destroy();
    _state.InactiveItemPool.clear();
    _state.ActiveItems.clear();
    // Thumbnails are made here and nowhere else in the viewport. They start inactive and are
    // switched on by GetPooledItem.
    for (int i = 0; i < _config->ItemPoolSize; ++i) {
        SceneObject* object =
            SceneObject::Create<RectTransform>(Format("PooledContentItem_{0}", i), _state.ContentContainerRect.Get());
        object->SetActive(false);
        _state.InactiveItemPool.push_back(object->AddComponent<TroubleshooterContentItem>());
    }
}

// The measures are set first because the slots, the scroll range and the image size all derive
// from them. The scroll position is not touched here; SnapToStep moves the row to a step of the
// new timeline.
void TroubleshooterViewport::SetTimelineSteps(const std::vector<Ref<TimelineStep>>& steps) {
    _state.FixedItemHeight = std::max(_config->ViewportItemDesignHeight, 10.0f);
    _state.ItemWidth = _config->ViewportItemDesignWidth;
    if (const float width = _state.ViewportContainerRect->Width(); width > 0)
        _state.ViewportWidth = width;
    else
        Log::Warning("[TroubleshooterViewport.SetTimelineSteps] ViewportContainerRect width is not available yet. "
                     "ViewportWidth might be incorrect.");
    // Lets the first and last steps reach the middle. A viewport 800 wide with slots of 128 gets
    // 400 - 64 = 336 on each side.
    _state.HorizontalSidePadding = std::max(0.0f, _state.ViewportWidth / 2 - _state.ItemWidth / 2);

    // Thumbnails are children of the slots, so they are moved back under the content before the
    // slots are destroyed.
    for (auto item = _state.ActiveItems.rbegin(); item != _state.ActiveItems.rend();) {
        TroubleshooterContentItem* active = (item++)->Get();
        if (active) ReturnItemToPool(active);
    }
    _state.ActiveItems.clear();
    for (const TroubleshooterItemContainerData& slot : _state.ItemContainersData)
        if (slot.ContainerRect) slot.ContainerRect->GetSceneObject()->Destroy();
    _state.ItemContainersData.clear();
    if (_itemSelectorInstance) _itemSelectorInstance->SetTarget(nullptr);

    const float spacing = _config->ViewportItemSpacingConstant;
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        RectTransform* slot = RectOf(
            SceneObject::Create<RectTransform>(Format("ItemContainer_{0}", i), _state.ContentContainerRect.Get()));
        slot->SetAnchorsAndPivot({0, 0.5f});
        slot->SetSizeDelta({_state.ItemWidth, _state.FixedItemHeight});
        slot->SetAnchoredPosition({_state.HorizontalSidePadding + (_state.ItemWidth + spacing) * i, 0});
        _state.ItemContainersData.push_back({.Index = i, .StepData = steps[i], .ContainerRect = slot});
    }

    const int count = SlotCount();
    // An empty row is handled apart because its count - 1 gaps would subtract a spacing. Five
    // steps of 128 with gaps of 8 and paddings of 336 give 640 + 32 + 672 = 1344; in a viewport of
    // 800 the scroll range is then 544, exactly four steps of 136.
    _state.ContentWidth = count == 0
                              ? 2 * _state.HorizontalSidePadding
                              : count * _state.ItemWidth + spacing * (count - 1) + 2 * _state.HorizontalSidePadding;
    _state.ContentContainerRect->SetSizeDelta({_state.ContentWidth, _state.FixedItemHeight});
    _state.MaxScrollPosition = std::max(0.0f, _state.ContentWidth - _state.ViewportWidth);
    UpdateVisibleItems();
}

// Scales the slot to display pixels and rounds up, so the requested image is not smaller than the
// slot. The slot measures must already be set.
Vector2Int TroubleshooterViewport::ImageTargetSize() const {
    const float scale = DisplayUtility::GetDisplayScaleFactor();
    return {Math::CeilToInt(scale * _state.ItemWidth), Math::CeilToInt(scale * _state.FixedItemHeight)};
}

void TroubleshooterViewport::UpdateVisibleItems() {
    if (_state.ItemContainersData.empty() || !_state.ViewportContainerRect) return;
    const float from = _state.ContentPosition - VISIBILITY_MARGIN;
    const float to = _state.ContentPosition + _state.ViewportWidth + VISIBILITY_MARGIN;
    // With nothing framed this is -1, which matches no slot.
    const int framed = _itemSelectorInstance && _itemSelectorInstance->ItemContainerData()
                           ? _itemSelectorInstance->ItemContainerData()->Index
                           : -1;
    for (TroubleshooterItemContainerData& slot : _state.ItemContainersData) {
        if (!slot.ContainerRect) continue;
        const float x = slot.ContainerRect->AnchoredPosition().x;
        // The slot must overlap the viewport widened by the margin on both sides. At position 0,
        // with a width of 800 and a padding of 336, the range is -16 to 816: slot 3 at 744 gets a
        // thumbnail, slot 4 at 880 does not.
        const bool visible = from < x + _state.ItemWidth && to > x;
        if (visible && !slot.AttachedItem) {
            TroubleshooterContentItem* item = GetPooledItem();
            if (!item) {
                Log::Warning("[TroubleshooterViewport] Pool exhausted!");
                // The slot stays empty and is tried again on the next call. Slots are visited from
                // left to right, so after a jump towards earlier steps the new slots take their
                // thumbnails before the old ones give theirs back. The pool has to cover both
                // sets: at a width of 800 up to 8 slots are in range, so up to 16 thumbnails.
                continue;
            }
            RectTransform* rect = item->GetRectTransform();
            rect->SetParent(slot.ContainerRect.Get(), false);
            rect->Stretch();
            rect->SetLocalScale(Vector3::One);
            rect->SetLocalRotation(Quaternion::Identity);
            item->Initialize(slot.Index, slot.StepData.Get(), _config->ItemBackgroundSprite.Get(), _itemBackgroundColor,
                             _imageLoader.Get(), ImageTargetSize(), _onItemClickedCallback);
            // A pooled thumbnail may still look as it did in its last slot, so the selected look
            // is set both ways.
            item->UpdateSelectionVisuals(slot.Index == framed);
            slot.AttachedItem = item;
        } else if (!visible && slot.AttachedItem) {
            ReturnItemToPool(slot.AttachedItem.Get());
            slot.AttachedItem = nullptr;
        }
    }
}

// Takes the thumbnail that has been idle longest and drops handles whose object is gone. Returns
// null when none is left, which callers must check.
TroubleshooterContentItem* TroubleshooterViewport::GetPooledItem() {
    while (!_state.InactiveItemPool.empty()) {
        TroubleshooterContentItem* item = _state.InactiveItemPool.front().Get();
        _state.InactiveItemPool.pop_front();
        if (!item) continue;
        item->GetSceneObject()->SetActive(true);
        _state.ActiveItems.push_back(item);
        return item;
    }
    return nullptr;
}

// Does not clear the AttachedItem of the slot that held the thumbnail; the caller does that or
// discards the slot. Pass a thumbnail once for each time it was taken, since it is appended to the
// pool without a check for duplicates.
void TroubleshooterViewport::ReturnItemToPool(TroubleshooterContentItem* item) {
    if (!item) return;
    item->ReleaseImage();
    item->GetTransform()->SetParent(_state.ContentContainerRect.Get(), false);
    item->GetSceneObject()->SetActive(false);
    std::erase(_state.ActiveItems, Handle<TroubleshooterContentItem>(item));
    _state.InactiveItemPool.push_back(item);
}

// The loader is handed to a thumbnail when it is attached to a slot, so those already attached are
// not given the new one here.
void TroubleshooterViewport::SetImageLoader(VarnelImageLoader* loader) { _imageLoader = loader; }

void TroubleshooterViewport::SetActive(bool active) {
    if (_state.ViewportContainerRect) _state.ViewportContainerRect->GetSceneObject()->SetActive(active);
}

void TroubleshooterViewport::UpdateItemSelector(int step) {
    if (!_itemSelectorInstance) return;
    if (step < 0 || step >= SlotCount() || !_state.ItemContainersData[step].ContainerRect) {
        _itemSelectorInstance->SetTarget(nullptr);
        return;
    }
    const TroubleshooterItemContainerData& slot = _state.ItemContainersData[step];
    _itemSelectorInstance->SetTarget(slot.ContainerRect.Get());
    _itemSelectorInstance->SetItemData(slot);
    // A slot out of view has no thumbnail yet; UpdateVisibleItems gives it the selected look when
    // it attaches one.
    if (slot.AttachedItem) slot.AttachedItem->UpdateSelectionVisuals(true);
}

float TroubleshooterViewport::CalculateCenterOfStep(int step) const {
    return _state.HorizontalSidePadding + (_state.ItemWidth + _config->ViewportItemSpacingConstant) * step +
           _state.ItemWidth / 2;
}

// The scroll position that puts the step's centre in the middle of the viewport. With a padding of
// 336 and a width of 800, step 2 has its centre at 336 + 272 + 64 = 672 and its target at 272. The
// total matters only when it is 0.
float TroubleshooterViewport::CalculateTargetPositionForStep(int step, int totalSteps) const {
    if (totalSteps == 0) return 0;
    return Math::Clamp(CalculateCenterOfStep(step) - _state.ViewportWidth / 2, 0.0f, _state.MaxScrollPosition);
}

void TroubleshooterViewport::UpdateContentAnchoredPosition() {
    if (RectTransform* content = _state.ContentContainerRect.Get()) SetAnchoredX(*content, -_state.ContentPosition);
}

void TroubleshooterViewport::SnapToStep(int step, bool animate, SnapAnimationType animationType) {
    if (step < 0 || step >= SlotCount()) return;
    Log::Info(Format("[TroubleshooterViewport] Snap to step: {0} and animate: {1} with type: {2}", step, animate,
                     animationType == SnapAnimationType::ItemClick ? "ItemClick" : "VelocitySnap"));
    if (_state.IsAnimating) _state.AnimationTime = 0;
    // The frame goes to the new slot at once, even when the row itself still has to travel there.
    UpdateItemSelector(step);
    _state.TargetContentPosition = CalculateTargetPositionForStep(step, SlotCount());
    if (animate) {
        _state.AnimationTime = 0;
        _state.CurrentAnimationType = animationType;
        _state.IsAnimating = true;
        return;
    }
    _state.ContentPosition = _state.TargetContentPosition;
    UpdateContentAnchoredPosition();
    UpdateVisibleItems();
}

void TroubleshooterViewport::UpdateSnapping() {
    if (!_state.IsAnimating) return;
    _state.AnimationTime += Time::Delta();
    const bool click = _state.CurrentAnimationType == SnapAnimationType::ItemClick;
    const float duration = click ? _config->ItemClickSnapDuration : _config->SnapAnimationDuration;
    // A duration of zero or less finishes the snap in its first frame instead of dividing by it.
    float t = duration > 0 ? Math::Clamp01(_state.AnimationTime / duration) : 1;
    if (t >= 1 - SNAP_END_TOLERANCE) t = 1;
    // A tap follows a quarter sine, other snaps a quadratic ease-out. A tap's snap 0.1 s into 0.3
    // s has t = 1/3 and covers half of the remaining way; a snap after a drag, halfway through,
    // covers three quarters.
    const float eased = click ? std::sin(t * Math::PI / 2) : 1 - (1 - t) * (1 - t);
    // Each frame covers that share of what is left, so the row closes in faster than the curve alone.
    _state.ContentPosition += (_state.TargetContentPosition - _state.ContentPosition) * eased;
    if (t >= 1) {
        _state.IsAnimating = false;
        // Lands exactly on the target, without the rounding left by the eased steps.
        _state.ContentPosition = _state.TargetContentPosition;
    }
    UpdateContentAnchoredPosition();
    UpdateVisibleItems();
}

// Afterwards there are no slots and no frame, so SnapToStep, UpdateItemSelector and
// UpdateVisibleItems return early. The container, mask and content objects are left in place.
void TroubleshooterViewport::CleanupOnDestroy() {
    if (_imageLoader) _imageLoader->CleanupAllImagesFromMemory();
    for (const auto& item : _state.ActiveItems)
        if (item) item->GetSceneObject()->Destroy();
    for (const auto& item : _state.InactiveItemPool)
        if (item) item->GetSceneObject()->Destroy();
    for (const TroubleshooterItemContainerData& slot : _state.ItemContainersData)
        if (slot.ContainerRect) slot.ContainerRect->GetSceneObject()->Destroy();
    _state.ActiveItems.clear();
    _state.InactiveItemPool.clear();
    _state.ItemContainersData.clear();
    if (_itemSelectorInstance) _itemSelectorInstance->GetSceneObject()->Destroy();
    _itemSelectorInstance = nullptr;
}

} // namespace QudaPlatform::CoBuilding
