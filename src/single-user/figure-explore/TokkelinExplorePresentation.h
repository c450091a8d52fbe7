#pragma once

#include <memory>

#include "engine/async/Routine.h"
#include "engine/math/Curve.h"
#include "engine/tween/Tween.h"
#include "framework/agents/Presentation.h"
#include "scene/UndoScopes.h"
#include "single-user/figure-explore/ITokkelinExploreControl.h"
#include "single-user/figure-explore/Joystick.h"
#include "single-user/figure-explore/ModelExplorerController.h"
#include "single-user/figure-explore/OrientationInputField.h"
#include "single-user/figure-explore/TokkelinExploreConfigurableButton.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

/// The controls of the figure, over the 3D view: a stick to walk, the screen to look around, and buttons to fly and to
/// leave. It also stages the exploration: the box, the walkable mesh, and the camera's drop to the figure's eyes.
class TokkelinExplorePresentation final : public Presentation {
public:
    using Self = TokkelinExplorePresentation;
    using CameraRecord = std::shared_ptr<StepCameraData>;

    static Ui::Node Template();

    Event<> BackButtonClicked;
    /// "UpButton" or "DownButton".
    Event<const std::string&> UpDownButtonClicked;

    /// Starts the staging; input stays off until the camera has reached the figure. Whatever it changes, it registers
    /// in the scopes first.
    void Initialize(Camera* stepCamera, std::shared_ptr<RestoreActionScope> restoreActionScope,
                    std::shared_ptr<TransformReparentScope> transformReparentScope, ViewInfo* viewInfo,
                    CameraPositioning cameraPositioning, CameraRecord hoymCameraData);
    /// Stops the staging where it is, so that nothing more is changed once the scopes are undone.
    void StopExploring();

    Vector2 GetOrientationInput() const { return _orientationInputField->Output(); }
    /// Null until it is made.
    ModelExplorerController* Figure() const { return _modelExplorerController; }

    /// A size grown to the next multiple of 10, by a whole 10 when it is one already.
    static Vector3 RoundedSize(Vector3 size);
    /// The box around the bricks, raised by half the padding and rounded up, on the same bottom.
    static Bounds ExploreBox(const Bounds& bricks, float padding);

private:
    struct Staging {
        Handle<Camera> StepCamera;
        std::shared_ptr<RestoreActionScope> Restore;
        std::shared_ptr<TransformReparentScope> Reparent;
        Ref<ViewInfo> View;
        CameraPositioning MoveCamera;
        CameraRecord HoymCameraData;
    };

    void OnCreate() override;
    void OnUpdate() override;
    void InternalOnDestroy() override { StopExploring(); }

    Routine Initialization(Staging staging);
    void TakeOverCamera(Camera& camera, RestoreActionScope& restore);
    void DropToFigure(Camera& camera, Vector3 landing, Bounds box);
    void CreateBoundaries(Transform* parent, const Bounds& box, float padding, RestoreActionScope& restore) const;
    void OnButtonClicked(ButtonState& state, const std::string& name);

    Handle<ConfigurableButton> _backButton;
    Handle<Joystick> _movementJoystick;
    Handle<OrientationInputField> _orientationInputField;
    Handle<TokkelinExploreConfigurableButton> _upButton;
    Handle<TokkelinExploreConfigurableButton> _downButton;
    float _fovChangeDuration = 1;
    Curve _fovCurve;
    float _moveDuration = 3;
    Curve _moveCurve;
    float _rotateDuration = 1;
    Curve _rotateCurve;
    float _boundaryPadding = 50;
    /// Tiles per unit of a boundary.
    float _scaledSize = 0.5f;
    float _doubleClickThreshold = 0.5f;

    Handle<ModelExplorerController> _modelExplorerController;
    ButtonState _upButtonState;
    ButtonState _downButtonState;
    Routine _initialization;
    Sequence _drop;
};

using ITokkelinExplorePresentation = TokkelinExplorePresentation;

} // namespace QudaPlatform
