/*
 * Lets the builder drag stickers onto a photo, then move, pinch and twist them there. Each sticker
 * carries a state that decides its opacity and whether touches hit it; the placement controller
 * changes that state as fingers go down, drag and lift. Touching a tray sticker clones it, while
 * touching a placed one picks it up again. When the drag ends, the sticker joins the compose area
 * or fades away, and a destroyed one reports back through its event so that the list and selection
 * can let go of it. The placed list is what gets turned into records for saving.
 */
#include "co-building/photo/stickers/StickerController.h"

#include <algorithm>
#include <cmath>

#include "co-building/ui/SpriteSequenceUIEffect.h"
#include "engine/async/Time.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float FADE_SECONDS = 0.25f;

std::string NameOf(const StickerController* sticker) { return sticker ? sticker->DisplayName() : "Unknown"; }

} // namespace

// -- One sticker --------------------------------------------------------------------------------------------------

void StickerController::OnCreate() {
    if (!_alphaGroup) _alphaGroup = GetSceneObject()->GetOrAddComponent<CanvasGroup>();
    // The effect stays hidden until the sticker is destroyed. It must not loop, because
    // FadeAndDestroy waits for it to stop playing and would never get to the end.
    if (_destroyEffect) {
        _destroyEffect->GetSceneObject()->SetActive(false);
        _destroyEffect->loop = false;
    }
}

void StickerController::OnDestroy() {
    // Stops a fade that is still running on the group when the sticker goes.
    if (_alphaGroup) Tweens::Kill(_alphaGroup.Get());
}

// The parts go through the map, while data and state are copied as they are. Listeners of the
// destroyed event are not copied here, so whoever clones a sticker has to subscribe to the clone.
void StickerController::CopyFrom(const Component& original, const CopyMap& map) {
    const auto& source = static_cast<const StickerController&>(original);
    _stickerIcon = map(source._stickerIcon);
    _destroyEffect = map(source._destroyEffect);
    _alphaGroup = map(source._alphaGroup);
    _stickerData = source._stickerData;
    _currentState = source._currentState;
}

std::string StickerController::DisplayName() const { return GetSceneObject()->Name; }

RectTransform* StickerController::ParentRectTransform() const { return GetRectTransform()->ParentRect(); }

// Ends in the tray state whatever the sticker was before, so a clone that is to be dragged needs
// its state set after this call.
void StickerController::Initialize(const StickerData& stickerData) {
    _stickerData = stickerData;
    SetSprite(stickerData.Sprite());
    SetState(StickerState::SourceIdle);
}

void StickerController::SetSprite(const Ref<Sprite>& sprite) {
    if (_stickerIcon) _stickerIcon->SetSprite(sprite);
}

void StickerController::ApplyLook(float alpha, bool interactable) {
    if (!_alphaGroup) return;
    _alphaGroup->SetAlpha(alpha);
    _alphaGroup->SetInteractable(interactable);
    _alphaGroup->SetBlocksRaycasts(interactable);
}

void StickerController::SetState(StickerState newState) {
    Log::Info(Format("[StickerController] State change: {0} -> {1} for sticker: {2}", EnumName(_currentState),
                     EnumName(newState), DisplayName()));
    _currentState = newState;
    switch (newState) {
    case StickerState::SourceIdle:
    case StickerState::AttachedIdle: return ApplyLook(1, true);
    // A dragged sticker lets the touch find what lies beneath it.
    case StickerState::Dragging: return ApplyLook(0.8f, false);
    case StickerState::FadeAndDestroy:
        // The opacity is left alone, so the fade starts from what is on screen: 0.8 for a sticker
        // let go in mid-drag.
        if (_alphaGroup) {
            _alphaGroup->SetInteractable(false);
            _alphaGroup->SetBlocksRaycasts(false);
        }
        if (!_fading) StartRoutine(FadeAndDestroy());
    }
}

void StickerController::StartFadeAndDestroy() {
    if (_currentState != StickerState::FadeAndDestroy) return SetState(StickerState::FadeAndDestroy);
    // The state alone does not prove that the routine runs, since CopyFrom carries the state over
    // but not the fading flag.
    if (!_fading) StartRoutine(FadeAndDestroy());
}

Routine StickerController::FadeAndDestroy() {
    _fading = true;
    Log::Info("[StickerController] Starting fade and destroy for sticker: " + DisplayName());
    Tween fade = _alphaGroup ? Tweens::Fade(_alphaGroup, 0, FADE_SECONDS) : Tween();
    if (_destroyEffect) {
        _destroyEffect->GetSceneObject()->SetActive(true);
        _destroyEffect->Play();
    }
    if (fade) co_await fade;
    if (_destroyEffect)
        co_await WaitWhile(Bind(this, [this] { return _destroyEffect && _destroyEffect->IsPlaying(); }));
    // Raised before the object is destroyed, so that listeners can still read the sticker and
    // compare it with their handles.
    OnStickerDestroyed(this);
    GetSceneObject()->Destroy();
}

// -- The gestures -------------------------------------------------------------------------------------------------

void StickerPlacementController::OnCreate() {
    if (!_composeArea) _composeArea = GetRectTransform();
    if (_gestureCurve.Keys().empty()) _gestureCurve = Curve::EaseInOut(0, 0, 1, 1);
}

void StickerPlacementController::SetCurrentPhoto(const Ref<Sprite>& photo) {
    _currentPhoto = photo;
    if (_photoImage) _photoImage->SetSprite(photo);
}

std::vector<StickerController*> StickerPlacementController::PlacedStickers() const {
    std::vector<StickerController*> placed;
    for (const Handle<StickerController>& sticker : _placedStickers)
        if (sticker) placed.push_back(sticker);
    return placed;
}

bool StickerPlacementController::IsPlaced(const StickerController* sticker) const {
    return std::any_of(_placedStickers.begin(), _placedStickers.end(),
                       [&](const Handle<StickerController>& placed) { return placed.Get() == sticker; });
}

Vector2 StickerPlacementController::LocalPoint(RectTransform* rect, Vector2 screenPosition) const {
    // A point that cannot be converted counts as the rectangle's origin.
    return rect->ScreenToLocalPoint(screenPosition).value_or(Vector2{});
}

std::pair<Vector2, Vector2> StickerPlacementController::FirstTwoTouches() const {
    // Needs two touches in the list, which both callers check first. Touches are kept in order of
    // arrival.
    return {_activeTouches[0].second, _activeTouches[1].second};
}

void StickerPlacementController::OnPointerDown(int id, Vector2 position) {
    Log::Info(Format("[PhotoEditCompose] Pointer down at position: {0}, ID: {1}", position, id));
    const auto touch = std::find_if(_activeTouches.begin(), _activeTouches.end(),
                                    [&](const auto& entry) { return entry.first == id; });
    // A second press with a known id only updates its position, so one finger never counts twice.
    if (touch != _activeTouches.end())
        touch->second = position;
    else
        _activeTouches.emplace_back(id, position);
    // The first finger down becomes the one that moves stickers; -1 means that there is none.
    if (_activeTouches.size() == 1 && _movementTouchId == -1) {
        _movementTouchId = id;
        Log::Info(Format("[PhotoEditCompose] Movement touch registered with ID: {0}", id));
    }
    // A second finger starts a pinch or twist only if the first one already holds a sticker. Later
    // fingers do not restart it.
    if (_activeTouches.size() == 2 && _selectedSticker) return StartGesture();
    if (_activeTouches.size() != 1 || id != _movementTouchId) return;
    const std::vector<StickerController*> found = HitTest(position);
    if (found.empty()) return;
    StickerController* sticker = found.front();
    Log::Info(Format("[PhotoEditCompose] Found sticker at position: {0}, State: {1}", sticker->DisplayName(),
                     EnumName(sticker->CurrentState())));
    switch (sticker->CurrentState()) {
    case StickerState::AttachedIdle:
        Log::Info("[PhotoEditCompose] Attached sticker clicked: " + sticker->DisplayName());
        return StartDragging(sticker, position);
    case StickerState::SourceIdle:
        Log::Info("[PhotoEditCompose] Source sticker clicked: " + sticker->DisplayName());
        return CreateAndStartDragging(sticker, position);
    // A sticker that is being dragged or is fading away cannot be picked up.
    default: return;
    }
}

std::vector<StickerController*> StickerPlacementController::HitTest(Vector2 position) const {
    std::vector<StickerController*> stickers;
    for (const RaycastResult& hit : EventSystem::RaycastAll(position)) {
        if (!hit.Target) continue;
        // The touch may hit a part inside the sticker, so the search goes up through the parents.
        // A sticker with several parts under the finger can appear more than once; the caller
        // takes the first entry.
        if (auto* sticker = hit.Target->GetComponentInParent<StickerController>()) {
            stickers.push_back(sticker);
            Log::Info(
                Format("[PhotoEditCompose] Found StickerController: {0} at position {1}", NameOf(sticker), position));
        }
    }
    return stickers;
}

void StickerPlacementController::CreateAndStartDragging(StickerController* source, Vector2 position) {
    Log::Info("[PhotoEditCompose] Creating and starting drag for source sticker: " + source->DisplayName());
    Log::Info("[PhotoEditCompose] Creating draggable sticker by cloning: " + source->DisplayName());
    auto* copy = CloneObjectOf(source, _dragArea);
    RectTransform* rect = copy->GetRectTransform();
    // Once both anchors meet in one point, the size delta is the size itself. A source of 100 by
    // 100 with a factor of 1.2 gives a copy of 120 by 120, centred on the same pivot position as
    // the source.
    const Vector2 size = source->GetRectTransform()->Size();
    rect->SetAnchorsAndPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size * _dragScaleFactor);
    rect->SetPosition(source->GetTransform()->Position());
    // The source must hold sticker data, as it is dereferenced here.
    copy->Initialize(*source->GetStickerData());
    copy->OnStickerDestroyed += Bind(this, &StickerPlacementController::OnStickerGone);
    _selectedSticker = copy;
    // Taken after the copy has its size and place, in the copy's own units before scaling. It
    // remembers where on the sticker the finger landed.
    _dragOffset = LocalPoint(rect, position);
    copy->SetState(StickerState::Dragging);
    Log::Info("[PhotoEditCompose] Started dragging cloned sticker: " + copy->DisplayName());
}

void StickerPlacementController::StartDragging(StickerController* sticker, Vector2 position) {
    Log::Info("[PhotoEditCompose] Starting drag for sticker: " + sticker->DisplayName());
    _selectedSticker = sticker;
    _dragOffset = LocalPoint(sticker->GetRectTransform(), position);
    sticker->SetState(StickerState::Dragging);
}

void StickerPlacementController::OnDrag(int id, Vector2 position) {
    // Positions are recorded before any early return, so a gesture that starts later measures from
    // where the fingers really are.
    for (auto& [touchId, touchPosition] : _activeTouches)
        if (touchId == id) touchPosition = position;
    if (!_selectedSticker || _selectedSticker->CurrentState() != StickerState::Dragging) return;
    if (_isMultiTouch) {
        if (_activeTouches.size() > 1) GestureStep();
        return;
    }
    // After a pinch or a twist the finger that is left no longer moves the sticker in this drag.
    if (_activeTouches.size() == 1 && id == _movementTouchId && !_hasPerformedGesture) MoveSticker(position);
}

void StickerPlacementController::MoveSticker(Vector2 position) {
    Transform* transform = _selectedSticker->GetTransform();
    // The offset is in the sticker's own units, so it is multiplied by the scale to fit the
    // parent's. With the finger at (200, 100), an offset of (10, -20) and a scale of 1.5, the
    // sticker goes to (185, 130), and the grabbed point stays under the finger.
    const Vector2 p = LocalPoint(_selectedSticker->ParentRectTransform(), position);
    const Vector3 scale = transform->LocalScale();
    transform->SetLocalPosition({p.x - _dragOffset.x * scale.x, p.y - _dragOffset.y * scale.y, 0});
}

void StickerPlacementController::StartGesture() {
    if (!_selectedSticker || _activeTouches.size() < 2) return;
    Log::Info("[PhotoEditCompose] Initializing multi-touch gesture");
    _isMultiTouch = true;
    const auto [p1, p2] = FirstTwoTouches();
    // The first step is measured against these values; without them it would compare with the last
    // gesture and make the sticker jump.
    _previousDistance = (p2 - p1).Magnitude();
    _previousAngle = std::atan2(p2.y - p1.y, p2.x - p1.x) * Math::RAD_TO_DEG;
    _scaleWeight = _rotateWeight = 0;
    _hasScaledInCurrentGesture = _hasRotatedInCurrentGesture = false;
}

float StickerPlacementController::RealScaleThreshold() {
    // Worked out on first use and then kept; zero or less means not yet known. A threshold of 10
    // on a display with a factor of 2 becomes 5.
    if (_realScaleThreshold <= 0) _realScaleThreshold = _scaleThreshold / DisplayUtility::GetDisplayScaleFactor();
    return _realScaleThreshold;
}

// Below half the threshold a change counts for nothing; at two and a half thresholds it counts fully.
float StickerPlacementController::Weight(float magnitude, float threshold) const {
    if (magnitude < threshold * 0.5f) return 0;
    // With a threshold of 4, a change of 6 gives (6 - 2) / 8 = 0.5 and a change of 10 gives 1.
    // Without a curve the cube is used, which turns 0.5 into 0.125.
    const float x = Math::Clamp01((magnitude - threshold * 0.5f) / (2 * threshold));
    return _gestureCurve.Keys().empty() ? x * x * x : _gestureCurve.Evaluate(x);
}

// Applies the change since the last step, not since the gesture began. Each change gets a weight,
// so that a pinch with a slight twist mostly scales and a twist with a slight pinch mostly turns.
void StickerPlacementController::GestureStep() {
    if (!_selectedSticker || _activeTouches.size() < 2 || !_isMultiTouch) return;
    const auto [p1, p2] = FirstTwoTouches();
    const float distance = (p2 - p1).Magnitude();
    const float angle = std::atan2(p2.y - p1.y, p2.x - p1.x) * Math::RAD_TO_DEG;
    const float scaleSize = std::abs(distance - _previousDistance);
    const float turn = angle - _previousAngle;
    // Brings the turn into the short way round. From 170 to -170 degrees the raw difference is
    // -340, which wraps to 20; from -170 to 170 it is 340, which becomes -20.
    float delta = std::clamp(turn - std::floor(turn / 360) * 360, 0.0f, 360.0f);
    if (delta > 180) delta -= 360;
    const float rotationSize = std::abs(delta);

    const float smoothing = Math::Clamp01(_gestureSmoothing);
    // The weight moves only part of the way to its target in each step. With a smoothing of 0.2
    // and a target of 1 it goes 0, 0.2, 0.36, which evens out jitter.
    _scaleWeight += (Weight(scaleSize, RealScaleThreshold()) - _scaleWeight) * smoothing;
    _rotateWeight += (Weight(rotationSize, _rotateThreshold) - _rotateWeight) * smoothing;
    // Together the weights never exceed 1: 0.9 and 0.6 become 0.6 and 0.4.
    if (const float sum = _scaleWeight + _rotateWeight; sum > 1) {
        _scaleWeight /= sum;
        _rotateWeight /= sum;
    }

    Transform* transform = _selectedSticker->GetTransform();
    // A fresh clone joins the list only in Drop, so it raises no scaled or rotated event during
    // its first drag.
    const bool placed = IsPlaced(_selectedSticker);
    if (_scaleWeight > 0.1f) {
        // The amount is added to both axes, not multiplied. A weight of 0.5, fingers 20 further
        // apart and a sensitivity of 0.01 add 0.1 to the scale.
        const float amount = _scaleWeight * (distance - _previousDistance) * _scaleSensitivity;
        const Vector3 scale = transform->LocalScale();
        transform->SetLocalScale({std::clamp(scale.x + amount, MinAbsoluteScale, MaxAbsoluteScale),
                                  std::clamp(scale.y + amount, MinAbsoluteScale, MaxAbsoluteScale), 1});
        _hasPerformedGesture = true;
        // Reported once per gesture, and only when a single step reaches the threshold, though
        // smaller steps still change the scale.
        if (scaleSize >= RealScaleThreshold() && !_hasScaledInCurrentGesture && placed) {
            _hasScaledInCurrentGesture = true;
            StickerScaled(_selectedSticker);
        }
    }
    if (_rotateWeight > 0.1f) {
        transform->SetLocalRotation(transform->LocalRotation() *
                                    Quaternion::Euler({0, 0, _rotateWeight * delta * _rotateSensitivity}));
        _hasPerformedGesture = true;
        if (rotationSize >= _rotateThreshold && !_hasRotatedInCurrentGesture && placed) {
            _hasRotatedInCurrentGesture = true;
            StickerRotated(_selectedSticker);
        }
    }
    // The next step measures from here, even if this one was too small to change anything.
    _previousDistance = distance;
    _previousAngle = angle;
    if (Time::FrameCount() % 30 == 0)
        Log::Info(Format("[Gesture Weights] Move: , Scale: {0:F2}, Rotate: {1:F2}", _scaleWeight, _rotateWeight));
}

void StickerPlacementController::OnPointerUp(int id, Vector2 position) {
    Log::Info(Format("[PhotoEditCompose] Pointer up for ID: {0}", id));
    std::erase_if(_activeTouches, [&](const auto& entry) { return entry.first == id; });
    const bool wasMovementTouch = id == _movementTouchId;
    if (wasMovementTouch) {
        _movementTouchId = -1;
        Log::Info("[PhotoEditCompose] Movement touch removed");
    }
    // One finger cannot pinch, so the gesture ends here. The flag for a performed gesture stays
    // set, which keeps the remaining finger from dragging the sticker along.
    if (_isMultiTouch && _activeTouches.size() <= 1) {
        _scaleWeight = _rotateWeight = 0;
        _isMultiTouch = false;
        Log::Info("[PhotoEditCompose] Multi-touch ended");
    }
    // Lifting the moving finger ends the drag even if another is still down; lifting only the
    // other one lets it go on.
    if (_selectedSticker && _selectedSticker->CurrentState() == StickerState::Dragging &&
        (wasMovementTouch || _activeTouches.empty()))
        EndDrag(position);
}

void StickerPlacementController::EndDrag(Vector2 position) {
    StickerController* sticker = _selectedSticker;
    Log::Info("[PhotoEditCompose] Ending drag for sticker: " + sticker->DisplayName());
    // The finger's position decides, not the sticker's.
    if (_composeArea->ContainsScreenPoint(position)) {
        // Asked before Drop, which adds the sticker to the list and would make the answer always
        // true.
        const bool wasPlaced = IsPlaced(sticker);
        Drop(position);
        (wasPlaced ? StickerMovedInside : StickerPlaced)(sticker);
    } else if (_hasPerformedGesture) {
        // After a pinch or twist a finger may well lift outside the area, so the sticker is kept.
        Drop(position);
    } else {
        // This removes placed stickers too: dragging one out of the area is how it is deleted. It
        // leaves the list when its fade is over.
        sticker->StartFadeAndDestroy();
    }
    // Let go at once, so another sticker can be picked up while this one fades.
    _selectedSticker = nullptr;
    ResetTouchTracking();
}

void StickerPlacementController::Drop(Vector2 position) {
    StickerController* sticker = _selectedSticker;
    Log::Info("[PhotoEditCompose] Dropping sticker in compose area");
    const Vector2 p = LocalPoint(_composeArea, position);
    RectTransform* rect = sticker->GetRectTransform();
    rect->SetParent(_composeArea, false);
    rect->SetAnchorsAndPivot({0.5f, 0.5f});
    // After a gesture the sticker no longer followed the finger, so the finger's position says
    // nothing about where it belongs.
    if (!_hasPerformedGesture) {
        const Vector3 scale = rect->LocalScale();
        rect->SetLocalPosition({p.x - _dragOffset.x * scale.x, p.y - _dragOffset.y * scale.y, 0});
    }
    sticker->SetState(StickerState::AttachedIdle);
    // A sticker that was only moved is already in the list and must not be saved twice.
    if (!IsPlaced(sticker)) _placedStickers.push_back(sticker);
    Log::Info(Format("[PhotoEditCompose] Sticker placed. Total placed stickers: {0}", PlacedStickers().size()));
}

// The flag for a performed gesture is cleared here and not at the end of a pinch, so it holds for
// the rest of the drag. The selection is left to the caller.
void StickerPlacementController::ResetTouchTracking() {
    _activeTouches.clear();
    _scaleWeight = _rotateWeight = 0;
    _hasScaledInCurrentGesture = _hasRotatedInCurrentGesture = false;
    _isMultiTouch = false;
    _movementTouchId = -1;
    _hasPerformedGesture = false;
    Log::Info("[PhotoEditCompose] Touch tracking reset");
}

void StickerPlacementController::OnStickerGone(StickerController* sticker) {
    Log::Info("[PhotoEditCompose] Sticker destroyed: " + NameOf(sticker));
    // Raised while the sticker is still in the list, so a listener can still ask whether it was
    // placed.
    StickerDestroyed(sticker);
    std::erase_if(_placedStickers,
                  [&](const Handle<StickerController>& placed) { return !placed || placed.Get() == sticker; });
    // Another sticker may be in hand by the time this one has faded; its drag must not be reset.
    if (_selectedSticker.Get() == sticker) {
        _selectedSticker = nullptr;
        ResetTouchTracking();
    }
    sticker->OnStickerDestroyed -= Bind(this, &StickerPlacementController::OnStickerGone);
}

void StickerPlacementController::ClearAllStickers() {
    Log::Info("[PhotoEditCompose] Clearing all placed stickers");
    // The list is emptied before the loop starts. Each sticker is unsubscribed and removed without
    // a fade, so no destroyed event is passed on for it.
    for (const Handle<StickerController>& sticker : std::exchange(_placedStickers, {})) {
        if (!sticker) continue;
        sticker->OnStickerDestroyed -= Bind(this, &StickerPlacementController::OnStickerGone);
        sticker->GetSceneObject()->SetActive(false);
        sticker->GetSceneObject()->Destroy();
    }
    _selectedSticker = nullptr;
    ResetTouchTracking();
}

// Records position and size as fractions of the compose area, so they can be applied to a picture
// of another size. The order is that of the placed list.
std::vector<StickerSnapshotData> StickerPlacementController::ComputeStickersData() const {
    Log::Info("[PhotoEdit] Computing stickers data for save");
    std::vector<StickerSnapshotData> records;
    const float width = _composeArea->Width(), height = _composeArea->Height();
    for (const Handle<StickerController>& sticker : _placedStickers) {
        if (!sticker || !sticker->GetStickerData()) {
            Log::Warning("[PhotoEdit] Found a null or invalid sticker, skipping");
            continue;
        }
        const RectTransform* rect = sticker->GetRectTransform();
        // Drop has anchored the sticker to the area's centre, so this is the distance from there.
        // In an area of 400 by 300, (100, -75) becomes (0.25, -0.25), and a sticker 80 wide at a
        // scale of 1.5 gets a width of 0.3.
        const Vector2 at = rect->AnchoredPosition();
        const Vector3 scale = rect->LocalScale();
        // Wrapped below into 0 up to 360 degrees, so -30 is stored as 330.
        const float z = rect->EulerAngles().z;
        records.push_back({.StickerSprite = sticker->GetStickerData()->Sprite(),
                           .PercentPosition = {at.x / width, at.y / height},
                           .Rotation = z - std::floor(z / 360) * 360,
                           .PercentSize = {rect->Width() * scale.x / width, rect->Height() * scale.y / height}});
    }
    return records;
}

} // namespace QudaPlatform::CoBuilding
