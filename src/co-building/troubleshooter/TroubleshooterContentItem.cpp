/*
 * Builds a thumbnail card out of a background, a clipping shape and a picture, and fills the
 * picture when the image loader answers. Initialize can run again on the same object: it finds the
 * children it made before, resets their look and requests the new step's picture. The answer comes
 * through OnImageLoaded, which checks that the card still shows that step. The picture's colour
 * tells its state: clear while waiting or released, grey when it could not be had, white when
 * shown. Taps go to a click handler on the same object, which passes on the card's index.
 */
#include "co-building/troubleshooter/TroubleshooterContentItem.h"

#include "co-building/images/VarnelImageLoader.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Masks.h"
#include "timeline/data/TimelineStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr Color MISSING_PICTURE{0.5f, 0.5f, 0.5f, 1};

/// The child of that name, or a new one; either way stretched over the parent.
template <class TGraphic>
TGraphic* StretchedChild(const std::string& name, Transform* parent) {
    // Looking the child up by name keeps a reused card from gaining a second set of parts on each
    // Initialize.
    Transform* child = parent->Find(name);
    SceneObject* object = child ? child->GetSceneObject() : SceneObject::Create<RectTransform>(name, parent);
    RectOf(object)->Stretch();
    return object->GetOrAddComponent<TGraphic>();
}

} // namespace

void ContentItemClickHandler::OnPointerClick(PointerEventData&) {
    // A tap before Initialize has set the action is logged and dropped.
    if (!OnItemClickedAction) {
        Log::Warning(Format("[ContentItemClickHandler] OnItemClickedAction not set on item {0}.", ItemIndex));
        return;
    }
    OnItemClickedAction(ItemIndex);
}

Color TroubleshooterContentItem::CalculateWhiteOverlayColor(Color color) {
    // Each channel covers half of its distance to 1: a red of 0.2 becomes 0.6, and an alpha of 0.5
    // becomes 0.75.
    return {color.r + (1 - color.r) * 0.5f, color.g + (1 - color.g) * 0.5f, color.b + (1 - color.b) * 0.5f,
            color.a + (1 - color.a) * 0.5f};
}

void TroubleshooterContentItem::Initialize(int index, TimelineStep* step, Sprite* backgroundSprite,
                                           Color defaultBackgroundColor, VarnelImageLoader* imageLoader,
                                           Vector2Int imageTargetSize, Action<int> onClicked) {
    ItemIndex = index;
    _itemBackgroundSprite = backgroundSprite;
    _defaultBackgroundColor = defaultBackgroundColor;
    _imageLoader = imageLoader;
    _timelineStepData = step;
    _imageTargetSize = imageTargetSize;
    _rectTransform = GetRectTransform();

    Image* background = StretchedChild<Image>("Background", GetTransform());
    if (backgroundSprite) background->SetSprite(backgroundSprite);
    background->SetColor(CalculateWhiteOverlayColor(defaultBackgroundColor));
    // Clipping belongs to the SnapshotMaskContainer below, so a Mask found on the background is
    // taken off.
    if (Mask* mask = background->GetSceneObject()->GetComponent<Mask>()) mask->Destroy();
    _backgroundImage = background;

    // The picture is clipped to the card's rounded shape, and drawn over the card.
    Image* clipShape = StretchedChild<Image>("SnapshotMaskContainer", GetTransform());
    // A reused child keeps its old place among its siblings, so the order is set again each time.
    clipShape->GetTransform()->SetAsLastSibling();
    clipShape->SetSprite(backgroundSprite);
    clipShape->SetColor(Color::White);
    SoftMask* clip = clipShape->GetSceneObject()->GetOrAddComponent<SoftMask>();
    // The shape only clips; drawn itself, its white sprite would cover the background's colour.
    clip->SetShowMaskGraphic(false);
    _snapshotMaskContainer = clipShape->GetSceneObject();

    RawImage* snapshot = StretchedChild<RawImage>("SnapshotImage", clipShape->GetTransform());
    snapshot->SetColor(Color::White);
    // Drops the picture of the step that a reused card showed before.
    snapshot->SetTexture(nullptr);
    _snapshotImage = snapshot;

    ContentItemClickHandler* clicks = GetSceneObject()->GetOrAddComponent<ContentItemClickHandler>();
    clicks->OnItemClickedAction = std::move(onClicked);
    clicks->ItemIndex = index;
    _clickHandler = clicks;

    // Needs _backgroundImage and _rectTransform, which are set above; without them it would record
    // the flag and leave the look as it was.
    UpdateSelectionVisuals(false);
    LoadImage();
}

void TroubleshooterContentItem::LoadImage() {
    if (!_imageLoader || !_timelineStepData || !_snapshotImage) {
        if (_snapshotImage) _snapshotImage->SetColor(MISSING_PICTURE);
        Log::Warning(Format(
            "[TroubleshooterContentItem] LoadImage - ImageLoader or TimelineStepData is null. Index: {0}", ItemIndex));
        return;
    }
    // Made clear before the request, so that an answer arriving during the call is not painted
    // over. OnImageLoaded gives the colour back.
    _snapshotImage->SetColor(Color::Clear);
    // The step and the size together identify the picture; ReleaseImage hands the loader the same
    // pair, so neither may change in between.
    _imageLoader->GenerateImageWithCallback(_timelineStepData.Get(), _imageTargetSize,
                                            Bind(this, &TroubleshooterContentItem::OnImageLoaded), true);
}

void TroubleshooterContentItem::OnImageLoaded(TimelineStep* step, const Ref<Texture>& texture) {
    // The item may have moved on to another step while the picture was drawn.
    if (step != _timelineStepData.Get()) {
        Log::Warning(Format("[TroubleshooterContentItem] LoadImage Callback - TimelineStep mismatch. Index: {0}, "
                            "Loaded Step: {1}, Expected Step: {2}",
                            ItemIndex, step ? step->Id() : "null",
                            _timelineStepData ? _timelineStepData->Id() : "null"));
        return;
    }
    if (!_snapshotImage) {
        Log::Warning(Format(
            "[TroubleshooterContentItem] LoadImage Callback - Item or SnapshotImage is null. Index: {0}", ItemIndex));
        return;
    }
    if (!texture) {
        Log::Warning(Format("[TroubleshooterContentItem] Failed to load texture for step {0}.", ItemIndex));
        // A failed picture leaves a grey area in place of a clear one, so the card does not look
        // as if it were still waiting.
        _snapshotImage->SetColor(MISSING_PICTURE);
        return;
    }
    _snapshotImage->SetTexture(texture);
    _snapshotImage->SetColor(Color::White);
}

void TroubleshooterContentItem::ReleaseImage() {
    // Comes before the card's own texture is cleared, and also runs when the picture object is
    // already gone, so that the loader still hears of the release.
    if (_imageLoader && _timelineStepData) _imageLoader->ReleaseImage(_timelineStepData.Get(), _imageTargetSize);
    if (!_snapshotImage) return;
    _snapshotImage->SetTexture(nullptr);
    _snapshotImage->SetColor(Color::Clear);
}

void TroubleshooterContentItem::UpdateSelectionVisuals(bool isSelected) {
    // The flag is kept even when the parts do not exist yet, so IsSelected answers with the last
    // value asked for.
    _isSelected = isSelected;
    if (!_backgroundImage || !_rectTransform) return;
    _backgroundImage->SetColor(isSelected ? Color::White : CalculateWhiteOverlayColor(_defaultBackgroundColor));
    // With an inset of 2 on each side, a slot of 100 by 80 holds a selected card of 96 by 76;
    // unselected, the card fills the slot again.
    const float inset = isSelected ? SelectedItemInsetPadding : 0;
    _rectTransform->Stretch({inset, inset, inset, inset});
}

} // namespace QudaPlatform::CoBuilding
