#pragma once

#include <limits>
#include <memory>

#include "engine/async/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Bounds.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

namespace QudaPlatform {

using namespace Engine;

/// How the up or the down button is held and tapped.
struct ButtonState {
    bool IsPressed = false;
    /// Seconds, while it is held.
    float HoldTime = 0;
    /// A click arrived in this frame.
    bool Clicked = false;
    float ClickTime = -std::numeric_limits<float>::infinity();
    /// Clicks in a row.
    int ClickCount = 0;
};

/// The toy figure through whose eyes the builder explores the model: it walks over the bricks, or flies inside the box
/// around them. The step camera follows its eye point.
class ModelExplorerController final : public Component {
public:
    /// The template of the figure.
    static constexpr auto TEMPLATE = "TokkelinExplore/TokkelinController";
    /// What the walkable mesh is baked for: the figure's own size.
    static const NavMeshSettings NAV_MESH_SETTINGS;

    NavMeshAgent* Agent() const { return _navMeshAgent; }
    /// From the figure's feet to its eyes.
    Vector3 CameraOffset() const { return _cameraTransform->Position() - GetTransform()->Position(); }
    float FieldOfView() const { return _fov; }
    bool IsFlying() const { return _isFlying; }
    bool IsInputEnabled() const { return _inputEnabled; }
    Transform* EyePoint() const { return _cameraTransform; }

    /// Takes over the camera; the figure stands on the mesh where it is.
    void Initialize(Camera* stepCamera, Bounds box);
    void HandleInput(Vector2 movement, Vector2 look, const ButtonState& up, const ButtonState& down);
    /// Ignored within the grace period after the last switch.
    void SetFlying(bool flying);

    static void Build(SceneObject& root);

private:
    /// Of the eye point's local rotation, a quaternion component.
    static constexpr float MAX_TILT = 0.65f;

    class IState;
    class GroundedState;
    class FlyingState;

    void OnFixedUpdate() override;
    void OnLateUpdate() override { FollowWithCamera(Time::Delta()); }
    void OnDestroy() override;
    void FollowWithCamera(float stepTime);

    Handle<Transform> _cameraTransform;
    Handle<Rigidbody> _rigidbody;
    Handle<NavMeshAgent> _navMeshAgent;
    Handle<Collider> _collider;
    float _movementSpeed = 5;
    float _orientationSpeed = 0.5f;
    float _verticalMovementSpeed = 2;
    /// Degrees.
    float _fov = 45;
    float _inputDamping = 0.1f;
    float _cameraMovementSpeed = 0.1f;
    float _changeStateGracePeriod = 0.25f;

    bool _isFlying = false;
    bool _inputEnabled = false;
    std::unique_ptr<IState> _groundedState;
    std::unique_ptr<IState> _flyingState;
    IState* _currentState = nullptr;
    Vector2 _lookInput;
    Handle<Camera> _stepCamera;
    /// The box in which it flies; it lands at its bottom.
    Bounds _bounds;
    double _lastStateChange = 0;
    /// The walk back onto the mesh after a landing.
    Tween _landing;
};

} // namespace QudaPlatform
