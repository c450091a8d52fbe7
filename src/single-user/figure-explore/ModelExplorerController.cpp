/*
 * Drives a figure that either walks on a navigation mesh or flies as a physics body. Each frame's
 * input turns the view first and then goes, as a horizontal direction, to the current state.
 * Walking moves the agent right away, while flying stores a direction that the next physics step
 * turns into velocity. SetFlying is the one switch between the two after Initialize, which must
 * run first because it creates the states. Agent and collider are swapped along with the state,
 * and the step camera trails the eye point.
 */
#include "single-user/figure-explore/ModelExplorerController.h"

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace QudaPlatform {

/// What the figure does with the input, on the bricks or in the air.
class ModelExplorerController::IState {
public:
    explicit IState(ModelExplorerController& figure) : _figure(&figure) {}
    virtual ~IState() = default;

    virtual void HandleInput(Vector3 moveDirection, const ButtonState& up, const ButtonState& down) = 0;
    virtual void OnEnterState() = 0;
    virtual void OnExitState() = 0;
    virtual void OnFixedUpdate() = 0;

protected:
    ModelExplorerController& Figure() const { return *_figure; }

private:
    // The figure owns its states, so this refers back to it without owning it.
    Handle<ModelExplorerController> _figure;
};

/// Walks the navigation agent over the mesh; the up button takes off.
class ModelExplorerController::GroundedState final : public IState {
public:
    using IState::IState;

    void HandleInput(Vector3 moveDirection, const ButtonState& up, const ButtonState&) override {
        ModelExplorerController& figure = Figure();
        // Without input the last direction fades: at damping 6 and 60 frames a second, a tenth
        // goes each frame. The clamp stops a long frame from overshooting zero. With input only
        // the direction counts, so a light push walks at full speed.
        if (moveDirection.SqrMagnitude() < ZERO)
            _moveDirection = Vector3::Lerp(_moveDirection, {}, Math::Clamp01(Time::Delta() * figure._inputDamping));
        else
            _moveDirection = moveDirection.Normalized();
        figure._navMeshAgent->Move(_moveDirection * figure._movementSpeed * Time::Delta());
        if (up.IsPressed) figure.SetFlying(true);
    }

    /// Walks down to the nearest place on the mesh, without input on the way.
    void OnEnterState() override {
        ModelExplorerController& figure = Figure();
        figure._collider->SetEnabled(false);
        figure._rigidbody->Velocity = {};
        Transform* body = figure.GetTransform();
        const auto landing = NavMeshSurface::SamplePosition(body->Position(), LANDING_REACH);
        if (!landing) return;
        figure._inputEnabled = false;
        // At speed 5, a drop of 10 units takes 2 seconds; 20 units would take 4 and is cut to 3.
        const float duration =
            Math::Clamp(Vector3::Distance(body->Position(), *landing) / figure._movementSpeed, 0.1f, 3.0f);
        figure._landing.Kill();
        figure._landing = Tweens::Move(body, *landing, duration).OnComplete(Bind(&figure, [&figure, at = *landing] {
            // The agent was switched off on leaving the ground, so it is placed at the landing
            // point before it takes over again.
            figure._navMeshAgent->Warp(at);
            figure._navMeshAgent->SetEnabled(true);
            figure._inputEnabled = true;
        }));
    }

    void OnExitState() override {
        Figure()._navMeshAgent->SetEnabled(false);
        Figure()._navMeshAgent->BaseOffset = 0;
    }

    void OnFixedUpdate() override {}

private:
    // Compared with a squared length, so it stands for a length of 0.00001.
    static constexpr float ZERO = 1e-10f;
    static constexpr float LANDING_REACH = 1000;

    Vector3 _moveDirection;
};

/// Moves the body by velocity; the down button sinks, and a double tap on it lands.
class ModelExplorerController::FlyingState final : public IState {
public:
    using IState::IState;

    void HandleInput(Vector3 moveDirection, const ButtonState& up, const ButtonState& down) override {
        const ModelExplorerController& figure = Figure();
        // Down wins when both buttons are held.
        const float vertical = down.IsPressed ? -figure._verticalMovementSpeed
                               : up.IsPressed ? figure._verticalMovementSpeed
                                              : 0.0f;
        _movementDirection = {moveDirection.x * figure._movementSpeed, vertical,
                              moveDirection.z * figure._movementSpeed};
        if (down.Clicked && down.ClickCount > 1) Figure().SetFlying(false);
    }

    void OnEnterState() override {
        _movementDirection = {};
        Figure()._collider->SetEnabled(true);
    }

    void OnExitState() override {
        _movementDirection = {};
        Figure()._collider->SetEnabled(false);
    }

    void OnFixedUpdate() override {
        ModelExplorerController& figure = Figure();
        const float limit = figure._movementSpeed;
        // Set anew in each physics step, so the body stops as soon as the stored direction is
        // zero.
        figure._rigidbody->Velocity = {Math::Clamp(_movementDirection.x, -limit, limit),
                                       Math::Clamp(_movementDirection.y, -limit, limit),
                                       Math::Clamp(_movementDirection.z, -limit, limit)};
        // Right after take-off the grace period holds this back: 0.25 seconds at 2 units a second
        // lifts the figure 0.5, well past the limit.
        if (figure.GetTransform()->Position().y - figure._bounds.Min().y < LANDING_HEIGHT) figure.SetFlying(false);
    }

private:
    static constexpr float LANDING_HEIGHT = 0.1f;

    Vector3 _movementDirection;
};

namespace {

// A figure is four bricks tall, and its feet are at its origin.
constexpr float HEIGHT = 4;
constexpr float EYE_HEIGHT = 3.4f;
constexpr float BODY_RADIUS = 0.6f;
/// The share of the remaining input that it sheds per second of a frame.
constexpr float STOPPING_DAMPING = 6;
constexpr float TURNING_SPEED = 4;

const RegisteredTemplate FIGURE{ModelExplorerController::TEMPLATE, ModelExplorerController::Build,
                                TypeOf<ModelExplorerController>()};

} // namespace

// Narrow enough to stand on a wall two studs thick, and it climbs a brick.
const NavMeshSettings ModelExplorerController::NAV_MESH_SETTINGS{
    .AgentRadius = 0.4f, .AgentHeight = 3.5f, .StepHeight = 1, .MaxSlopeDegrees = 45};

void ModelExplorerController::Build(SceneObject& root) {
    auto* figure = root.AddComponent<ModelExplorerController>();
    figure->_cameraTransform = SceneObject::Create("CameraPoint", root.GetTransform())->GetTransform();
    figure->_cameraTransform->SetLocalPosition(Vector3::Up * EYE_HEIGHT);

    // It stops soon after a finger lifts, rather than coasting on for seconds, and a swipe across a phone turns it
    // about half round.
    figure->_inputDamping = STOPPING_DAMPING;
    figure->_orientationSpeed = TURNING_SPEED;

    auto* body = root.AddComponent<Rigidbody>();
    // It flies at the speed it is given, and rests wherever it stops.
    body->UseGravity = false;
    // Collisions must not turn the body; its heading comes from the look input alone.
    body->FreezeRotation = true;
    figure->_rigidbody = body;

    auto* collider = root.AddComponent<CapsuleCollider>();
    collider->Radius = BODY_RADIUS;
    collider->Height = HEIGHT;
    // The origin is at the feet, so a centre at 2 makes the capsule span 0 to 4.
    collider->Center = Vector3::Up * (HEIGHT / 2);
    collider->SetEnabled(false);
    figure->_collider = collider;

    auto* agent = root.AddComponent<NavMeshAgent>();
    // Must match the radius the mesh is baked for.
    agent->Radius = NAV_MESH_SETTINGS.AgentRadius;
    agent->SetEnabled(false);
    figure->_navMeshAgent = agent;
}

void ModelExplorerController::Initialize(Camera* stepCamera, Bounds box) {
    _stepCamera = stepCamera;
    _bounds = box;
    // Snaps the camera to the eye, so there is no distance to catch up at the start.
    stepCamera->GetTransform()->SetPositionAndRotation(_cameraTransform->Position(), _cameraTransform->Rotation());
    _groundedState = std::make_unique<GroundedState>(*this);
    _flyingState = std::make_unique<FlyingState>(*this);
    // Set directly, without OnEnterState, because the figure already stands on the mesh and needs
    // no landing.
    _currentState = _groundedState.get();
    _navMeshAgent->SetEnabled(true);
    _collider->SetEnabled(false);
    _lastStateChange = Time::Now();
    _inputEnabled = true;
}

void ModelExplorerController::HandleInput(Vector2 movement, Vector2 look, const ButtonState& up,
                                          const ButtonState& down) {
    if (!_inputEnabled || !_currentState) return;
    const float frameTime = Time::Delta();
    if (look.SqrMagnitude() < 1e-10f)
        _lookInput = Vector2::Lerp(_lookInput, {}, Math::Clamp01(frameTime * _inputDamping));
    else
        _lookInput = look;

    // The body takes the sideways turn and the eye point alone the tilt, so the figure stays
    // upright. At turning speed 4, a look of 0.1 turns it 1.2 degrees in a sixtieth of a second.
    GetTransform()->Rotate(Vector3::Up, _lookInput.x * 180 * frameTime * _orientationSpeed, Transform::Space::World);
    _cameraTransform->Rotate(Vector3::Right, _lookInput.y * -180 * frameTime * _orientationSpeed);
    // Short of looking straight up or down, where turning would roll the view.
    Quaternion tilt = _cameraTransform->LocalRotation();
    // The component is the sine of half the angle, so 0.65 is about 81 degrees. Clamping it alone
    // breaks the unit length, hence the normalising below.
    tilt.x = Math::Clamp(tilt.x, -MAX_TILT, MAX_TILT);
    _cameraTransform->SetLocalRotation(tilt.Normalized());

    Vector3 moveDirection = _cameraTransform->TransformDirection({movement.x, 0, movement.y});
    // Dropping the height shortens the vector when the view is tilted: at 60 degrees a full
    // forward push keeps half its length. Walking normalises that away, but flying slows down to
    // match.
    moveDirection.y = 0;
    _currentState->HandleInput(moveDirection, up, down);
}

void ModelExplorerController::SetFlying(bool flying) {
    // Refuses any switch within 0.25 seconds of the last, so one press cannot flip the state back
    // and forth.
    if (Time::Now() - _lastStateChange < _changeStateGracePeriod) return;
    _lastStateChange = Time::Now();
    _isFlying = flying;
    // The old state must leave before the new one enters, since both set the collider and the
    // later call has to win.
    if (_currentState) _currentState->OnExitState();
    _currentState = flying ? _flyingState.get() : _groundedState.get();
    _currentState->OnEnterState();
}

void ModelExplorerController::OnFixedUpdate() {
    if (!_currentState) return;
    _currentState->OnFixedUpdate();
    // Checked after the state's step, which may just have landed the figure.
    if (_isFlying) FollowWithCamera(Time::Delta());
}

// Ends a landing still under way, which would otherwise go on moving a destroyed figure.
void ModelExplorerController::OnDestroy() { _landing.Kill(); }

void ModelExplorerController::FollowWithCamera(float stepTime) {
    if (!_stepCamera) return;
    Transform* camera = _stepCamera->GetTransform();
    // The share of the old distance that remains, so a smaller value follows more tightly: 0.1
    // over 0.02 seconds leaves 0.002 of it.
    const float t = Math::Clamp01(_cameraMovementSpeed * stepTime);
    const Vector3 eye = _cameraTransform->Position();
    camera->SetPositionAndRotation(eye + (camera->Position() - eye) * t,
                                   Quaternion::Slerp(_cameraTransform->Rotation(), camera->Rotation(), t));
}

} // namespace QudaPlatform
