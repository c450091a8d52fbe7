/*
 * Connects the animation editor's panel with the guide lines drawn at the bricks in the scene. The
 * panel edits the step's animation list in place and raises events, and this code answers by
 * clearing the lines and drawing them afresh from that list. Lines exist only while the editor
 * shows, so the showing flag has to be set before any drawing is asked for. Taps on the panel's
 * two buttons are passed on as raised events.
 */
#include "tools/brick-animations/BrickAnimationsEditorControl.h"

#include "engine/core/Exception.h"
#include "framework/agents/AgentFactory.h"
#include "rendering/arrows/LineData.h"
#include "scene/SceneBrick.h"
#include "timeline/arrows/LineController.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {
namespace {

const AgentKind<IBrickAnimationsEditorControl, BrickAnimationsEditorOption> KIND([](AgentFactory& factory,
                                                                                    auto& request) {
    auto* view = factory.View<BrickAnimationsEditorPresentation>(request);
    return Make<BrickAnimationsEditorControl>(view, Make<BrickAnimationsEditorAbstraction>(request.Options),
                                              request.Parent);
});

/// Where a line starts its way back from the brick: the first child of the brick's object carries its orientation.
Transform& OrientationOf(SceneBrick& brick) {
    Transform* transform = brick.GetSceneObject()->GetTransform();
    return transform->ChildCount() > 0 ? *transform->GetChild(0) : *transform;
}

// None gives a zero vector, so a line in that direction starts and ends at the brick's centre.
Vector3 DirectionVector(const Transform& orientation, BrickAnimationDirection direction) {
    switch (direction) {
    case BrickAnimationDirection::None: return Vector3::Zero;
    case BrickAnimationDirection::Up: return orientation.Up();
    case BrickAnimationDirection::Down: return -orientation.Up();
    case BrickAnimationDirection::Right: return orientation.Right();
    case BrickAnimationDirection::Left: return -orientation.Right();
    case BrickAnimationDirection::Forward: return orientation.Forward();
    case BrickAnimationDirection::Back: return -orientation.Forward();
    }
    throw ArgumentOutOfRangeException("brickAnimationAnimationDirection");
}

/// A straight yellow guide line, which its caller then sizes and colours for its direction.
std::shared_ptr<ArrowData> CreateArrowInDirection(const Vector3& start, const Vector3& end, bool endTip) {
    return std::make_shared<ArrowData>(start, end, start, end, -0.38f, 0.0f, false, endTip, ArrowColor::Yellow, nullptr,
                                       false);
}

} // namespace

// Defined here because the header only declares `ArrowController`, and destroying the `unique_ptr`
// needs the complete type.
BrickAnimationsEditorControl::~BrickAnimationsEditorControl() = default;

void BrickAnimationsEditorControl::Construct() {
    Control::Construct();
    Presentation->SetCamera(Abstraction->Camera);
    Presentation->SetImageService(Abstraction->ImageService);
    Presentation->SetBottomPadding(Abstraction->BottomPadding);

    Presentation->AnimationsEdited += Bind(this, [this] { SetupColoredGuideLines(_currentBiStep); });
    Presentation->AnimationDirectionChanging +=
        Bind(this, &BrickAnimationsEditorControl::SetupGuideLinesInAllDirections);
    Presentation->RefreshButtonTapped += Bind(this, [this] { Raise(RefreshButtonTappedEvent()); });
    Presentation->ExtraButtonTapped += Bind(this, [this] { Raise(SaveMiscDataEventArgument()); });
    Presentation->Hide({});
}

void BrickAnimationsEditorControl::SetContent(BiStep* step) {
    // Stored before `SetData`, which may raise `AnimationsEdited` at once; the handler draws from
    // this field and would otherwise use the previous step.
    _currentBiStep = step;
    Presentation->SetData(step);
    if (_isShowing) SetupColoredGuideLines(step);
}

void BrickAnimationsEditorControl::Show() {
    // Set first: showing the panel raises `AnimationsEdited`, and neither that handler nor the
    // call below draws while the flag is false.
    _isShowing = true;
    Presentation->Show({});
    SetupColoredGuideLines(_currentBiStep);
}

void BrickAnimationsEditorControl::Hide() {
    _isShowing = false;
    ClearGuideLines();
    Presentation->Hide({});
}

void BrickAnimationsEditorControl::ClearGuideLines() {
    // `SetupLine` moves each line from this root to its brick, so the controller is cleared as
    // well as the root destroyed.
    if (_newArrowRoot) _newArrowRoot->DestroyImmediate();
    if (_arrowController) _arrowController->Clear();
    _arrowController.reset();
    // Emptied only once the controller is gone, since the addresses of these ids are its group
    // keys.
    _lineIds.clear();
    TriggerBothRefreshRates();
}

void BrickAnimationsEditorControl::SetupColoredGuideLines(BiStep* step) {
    // Clearing comes before the checks, so a step without animations also loses the lines of the
    // step before it.
    ClearGuideLines();
    // The lines would outlive a hidden editor.
    if (!_isShowing || !step || !step->SceneBrickAnimationData || step->SceneBrickAnimationData->empty()) return;

    _newArrowRoot = SceneObject::Create("");
    _arrowController = std::make_unique<ArrowController>(_newArrowRoot->GetTransform());
    _arrowId = 0;
    for (const SceneBrickAnimationData& animation : *step->SceneBrickAnimationData) {
        if (animation.AnimationDirection == BrickAnimationDirection::None || !animation.Brick) continue;
        // Bounds are recalculated before they are read, as the line's start and length depend on
        // them.
        animation.Brick->CalculateBounds(true);
        SetupLine(OrientationOf(*animation.Brick), animation.AnimationDirection, animation.Brick->GetBrickBounds(),
                  animation.Distance, LINE_SIZE, true);
    }
    TriggerBothRefreshRates();
}

void BrickAnimationsEditorControl::SetupGuideLinesInAllDirections(int index) {
    // Redrawing first removes thin lines left from another row. It also leaves `_arrowController`
    // null when the editor is hidden or the step has no animations, so the test below stops before
    // it reads the step's list.
    SetupColoredGuideLines(_currentBiStep);
    if (!_arrowController || index < 0 || index >= static_cast<int>(_currentBiStep->SceneBrickAnimationData->size()))
        return;

    const SceneBrickAnimationData& animation =
        (*_currentBiStep->SceneBrickAnimationData)[static_cast<std::size_t>(index)];
    if (!animation.Brick) return;
    animation.Brick->CalculateBounds(true);
    const Bounds bounds = animation.Brick->GetBrickBounds();
    // The animation's own direction is left out, having its thick line already; the others get
    // thin lines without a tip.
    for (const BrickAnimationDirection direction : AllBrickAnimationDirections())
        if (direction != animation.AnimationDirection)
            SetupLine(OrientationOf(*animation.Brick), direction, bounds, animation.Distance, THIN_LINE_SIZE, false);
    TriggerBothRefreshRates();
}

void BrickAnimationsEditorControl::SetupLine(Transform& orientation, BrickAnimationDirection direction,
                                             const Bounds& bounds, float distance, float lineSize, bool endTip) {
    // With extents (1, 0.5, 2), an upward direction of (0, 1, 0) and a distance of 1.8, the length
    // is 0.5 + 1.8 = 2.3. The absolute value gives the opposite direction the same length.
    const Vector3 along = DirectionVector(orientation, direction);
    const Vector3 extents = bounds.Extents;
    // From the centre out of the brick, and then the fly-in distance further.
    const float length = std::abs(along.x * extents.x + along.y * extents.y + along.z * extents.z) + distance;
    const Vector3 start = bounds.Center;
    const Vector3 end = start + along * length;

    std::shared_ptr<ArrowData> line = CreateArrowInDirection(start, end, endTip);
    line->size = lineSize;
    line->color = BrickAnimationDirectionColor(direction);

    // A deque keeps its elements in place when it grows at the end; in a vector, growth could move
    // earlier ids and break the keys already handed out.
    const LineController::GroupId id = &_lineIds.emplace_back(_arrowId++);
    SceneObject* arrow = _arrowController->AddLine(id, std::move(line));
    // Hung under the brick's orientation, so that the line moves along with it.
    arrow->GetTransform()->SetParent(&orientation, true);
    _arrowController->Show(id);
}

void BrickAnimationsEditorControl::TriggerBothRefreshRates() {
    Presentation->TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
    Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
}

} // namespace QudaPlatform
