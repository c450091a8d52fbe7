#pragma once

#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {

/// The card behind a brick of the parts list: it shows the count, and takes taps.
class ElementInfo final : public Component {
public:
    /// How far a card reaches beyond its brick, in points.
    static constexpr float PADDING = 48 / 3.0f;
    static constexpr float BOTTOM_PADDING = 64 / 3.0f;

    Event<> Press;
    /// Only when the finger lifts over the card.
    Event<> Release;
    bool InputEnabled = true;

    /// A card under the brick's transform, around those bounds as the camera sees them.
    static ElementInfo* Create(std::string brickCount, QudaPlatform::SceneBrick* sceneBrick, const Bounds& bounds,
                               Camera* camera);

    QudaPlatform::SceneBrick* SceneBrick() const { return _sceneBrick; }
    const std::string& BrickCount() const { return _count->GetText(); }
    void CancelPressedState();

private:
    static constexpr float RESTING_ALPHA = 0.35f;

    void OnUpdate() override;
    void SetSizeFromBounds(const Bounds& bounds);
    bool IsUnderPointer() const;
    void SetPressed(bool isPressed);
    void SetAlpha(float alpha);

    Handle<Text> _count;
    Handle<Renderer> _background;
    Handle<BoxCollider> _boxCollider;
    Handle<QudaPlatform::SceneBrick> _sceneBrick;
    Handle<Camera> _camera;
    bool _isPressed = false;
    float _alpha = RESTING_ALPHA;
    Tween _alphaTween;
};

} // namespace QudaPlatform
