#pragma once

#include <optional>
#include <vector>

#include "co-building/photo/stickers/StickerData.h"
#include "engine/async/Routine.h"
#include "engine/core/Describe.h"
#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/math/Curve.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform::CoBuilding {

class SpriteSequenceUIEffect;

enum class StickerState { SourceIdle, Dragging, FadeAndDestroy, AttachedIdle };
DESCRIBE_ENUM(StickerState, SourceIdle, Dragging, FadeAndDestroy, AttachedIdle)

/// One sticker: a source in the tray, or a copy on its way to the photo or lying on it. It ends by fading away.
class StickerController final : public UiComponent {
public:
    Handle<Image> _stickerIcon;
    Handle<SpriteSequenceUIEffect> _destroyEffect;
    Handle<CanvasGroup> _alphaGroup;

    /// A tray sticker: its picture, and the puff it leaves when it is thrown away.
    static Ui::Node Template();

    /// Just before the sticker's object is destroyed at the end of its fade.
    Event<StickerController*> OnStickerDestroyed;

    void Initialize(const StickerData& stickerData);
    void SetSprite(const Ref<Sprite>& sprite);
    void SetState(StickerState newState);
    void StartFadeAndDestroy();
    void MarkAsAttached() { SetState(StickerState::AttachedIdle); }

    Engine::RectTransform* ParentRectTransform() const;
    const StickerData* GetStickerData() const { return _stickerData ? &*_stickerData : nullptr; }
    StickerState CurrentState() const { return _currentState; }
    bool IsSourceSticker() const { return _currentState == StickerState::SourceIdle; }
    std::string DisplayName() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    void ApplyLook(float alpha, bool interactable);
    Routine FadeAndDestroy();

    std::optional<StickerData> _stickerData;
    StickerState _currentState = StickerState::SourceIdle;
    bool _fading = false;
};

/// The gestures of the edit screen: one finger drags a sticker from the tray onto the photo or about on it, two pinch
/// and twist it, and one let go off the photo throws it away. It keeps the stickers that lie on the photo.
class StickerPlacementController final : public UiComponent,
                                         public virtual IPointerDownHandler,
                                         public virtual IPotentialDragHandler,
                                         public virtual IDragHandler,
                                         public virtual IPointerUpHandler {
public:
    static constexpr float MinAbsoluteScale = 0.5f;
    static constexpr float MaxAbsoluteScale = 3.0f;

    /// The photo region, parent of the placed stickers and the frame of their saved places.
    Handle<Engine::RectTransform> _composeArea;
    /// Parent of a fresh copy while it is dragged.
    Handle<Engine::RectTransform> _dragArea;
    Handle<Image> _photoImage;
    float _dragScaleFactor = 1.25f;
    float _scaleSensitivity = 0.01f;
    float _rotateSensitivity = 1;
    float _scaleThreshold = 12;
    float _rotateThreshold = 2.5f;
    float _gestureSmoothing = 0.15f;
    Curve _gestureCurve;

    Event<StickerController*> StickerDestroyed, StickerPlaced, StickerMovedInside, StickerScaled, StickerRotated;

    // The pointer handlers, by pointer id and screen position.
    void OnPointerDown(int id, Vector2 position);
    void OnDrag(int id, Vector2 position);
    void OnPointerUp(int id, Vector2 position);

    const Ref<Sprite>& CurrentPhoto() const { return _currentPhoto; }
    void SetCurrentPhoto(const Ref<Sprite>& photo);
    Engine::RectTransform* ComposeArea() const { return _composeArea; }
    /// Removes every placed sticker at once, without a fade and without reporting them.
    void ClearAllStickers();
    /// The placed stickers relative to the compose area, in order of first placement.
    std::vector<StickerSnapshotData> ComputeStickersData() const;
    std::vector<StickerController*> PlacedStickers() const;

    void OnPointerDown(PointerEventData& event) override { OnPointerDown(event.PointerId, event.Position); }
    void OnPotentialDrag(PointerEventData& event) override { event.UseDragThreshold = false; }
    void OnDrag(PointerEventData& event) override { OnDrag(event.PointerId, event.Position); }
    void OnPointerUp(PointerEventData& event) override { OnPointerUp(event.PointerId, event.Position); }

protected:
    void OnCreate() override;

private:
    std::vector<StickerController*> HitTest(Vector2 position) const;
    void CreateAndStartDragging(StickerController* source, Vector2 position);
    void StartDragging(StickerController* sticker, Vector2 position);
    void MoveSticker(Vector2 position);
    void StartGesture();
    void GestureStep();
    float Weight(float magnitude, float threshold) const;
    float RealScaleThreshold();
    void EndDrag(Vector2 position);
    void Drop(Vector2 position);
    void ResetTouchTracking();
    void OnStickerGone(StickerController* sticker);
    std::pair<Vector2, Vector2> FirstTwoTouches() const;
    Vector2 LocalPoint(Engine::RectTransform* rect, Vector2 screenPosition) const;
    bool IsPlaced(const StickerController* sticker) const;

    Ref<Sprite> _currentPhoto;
    std::vector<Handle<StickerController>> _placedStickers;
    Handle<StickerController> _selectedSticker;
    Vector2 _dragOffset;
    /// Touches now down, in the order in which they came.
    std::vector<std::pair<int, Vector2>> _activeTouches;
    bool _isMultiTouch = false;
    int _movementTouchId = -1;
    float _previousDistance = 0;
    float _previousAngle = 0;
    float _scaleWeight = 0;
    float _rotateWeight = 0;
    float _realScaleThreshold = 0;
    bool _hasPerformedGesture = false;
    bool _hasScaledInCurrentGesture = false;
    bool _hasRotatedInCurrentGesture = false;
};

} // namespace QudaPlatform::CoBuilding
