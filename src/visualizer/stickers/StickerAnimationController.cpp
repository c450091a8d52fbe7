/*
 * Peels a sticker by bending a copy of its mesh according to progress, then puts the unbent mesh
 * back. StartAnimation prepares the meshes and starts CoAnimate, which lowers progress frame by
 * frame and has UpdateMesh apply it. A natural end, a stop and a failed start all go through
 * Finish, which restores the mesh and the renderer and reports the end.
 */
#include "visualizer/stickers/StickerAnimationController.h"

#include "engine/async/Wait.h"
#include "engine/scene/SceneObject.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "visualizer/stickers/TesselationController.h"

namespace QudaPlatform {
namespace {

/// The first delay is counted in frames, each of which is worth this much.
constexpr float DELAY_PER_FRAME = 0.15f;

} // namespace

void StickerAnimationController::StartAnimation(float delayDuration, float animDuration, Action<> onAnimationStep,
                                                float startFromProgress) {
    _onAnimationStep = std::move(onAnimationStep);
    _delayDuration = delayDuration;
    _animDuration = animDuration;
    _currentProgress = startFromProgress;
    _isPaused = false;
    // A running routine keeps its own delay and duration, but uses the new callback and is no
    // longer paused.
    if (_isAnimated) return;
    if (!IsActiveAndEnabled() || !Initialize(Vector3::Zero)) {
        // Otherwise OnUpdate would try again in every frame.
        loop = false;
        return Finish();
    }
    _isAnimated = true;
    _routine = StartRoutine(CoAnimate(delayDuration, animDuration));
}

bool StickerAnimationController::Initialize(Vector3 cameraPosition) {
    const MeshFilter* holder = GetComponent<MeshFilter>();
    if (!holder || !holder->SharedMesh) return false;

    auto* tesselation = GetSceneObject()->GetOrAddComponent<TesselationController>();
    tesselation->maxLength = holder->SharedMesh->LocalBounds().Size().MaxComponent() / static_cast<float>(divisions);
    tesselation->Tesselate();
    // Taken after Tesselate, so that the measured shape, the peeled copy and the later reset share
    // the same vertices.
    _backupMesh = holder->SharedMesh;
    _shape = StickerShape::Measure(_backupMesh->Data(), cameraPosition, controlPointsCount, extraLen);
    _dynamicMesh = _shape ? Make<Mesh>(_backupMesh->Data()) : nullptr;
    return _shape.has_value();
}

Routine StickerAnimationController::CoAnimate(float delayDuration, float animDuration) {
    progress = _currentProgress;
    SetShown(!startHidden);
    UpdateMesh();

    // A delay of 0.5 takes four frames (0, 0.15, 0.3, 0.45), whatever their real length; paused
    // frames do not count.
    for (float waited = 0; waited < delayDuration; waited += DELAY_PER_FRAME) {
        while (_isPaused) co_await NextFrame();
        _onAnimationStep();
        co_await NextFrame();
    }

    SetShown(true);
    for (float time = 0; loop || progress > 0;) {
        co_await NextFrame();
        // Leaves the clock alone too, so the peel goes on from where it stood.
        if (_isPaused) continue;
        time += Time::Delta();
        progress = _currentProgress = 1 - (loop ? Math::Repeat(time, animDuration + pause) : time);
        _onAnimationStep();
        UpdateMesh();
    }
    while (_isPaused) co_await NextFrame();
    Finish();
}

void StickerAnimationController::StopAnimation() {
    if (!_isAnimated) return;
    _routine.Stop();
    Finish();
}

void StickerAnimationController::Finish() {
    // Cleared before the report below, so that a StartAnimation called from there is not turned
    // away.
    _isAnimated = false;
    progress = 0;
    ResetMesh();
    SetShown(true);
    OnStickerAnimationFinished();
}

void StickerAnimationController::PauseAnimation(bool skipToEnd) {
    _isPaused = true;
    progress = skipToEnd ? 0 : _currentProgress;
    UpdateMesh();
    // CoAnimate ends once progress is down to 0, so skipping to the end shows that pose but must
    // not leave the value behind.
    progress = _currentProgress;
}

void StickerAnimationController::OnUpdate() {
    // While loop is set, this also restarts what StopAnimation has ended.
    if (loop && !_isAnimated) StartAnimation(_delayDuration, _animDuration, _onAnimationStep);
}

void StickerAnimationController::UpdateMesh() {
    if (!_shape) return;
    // Bends from the untouched vertices each time, so that steps do not add up.
    _shape->Peel(_backupMesh->Vertices(), progress, radius, peelAngle, _dynamicMesh->Edit().Vertices);
    _dynamicMesh->RecalculateNormals();
    RequireComponent<MeshFilter>()->SharedMesh = _dynamicMesh;
}

void StickerAnimationController::ResetMesh() {
    if (auto* holder = GetComponent<MeshFilter>(); holder && _backupMesh) holder->SharedMesh = _backupMesh;
}

Mesh* StickerAnimationController::OriginalMesh() {
    // Once an animation has started, the holder may show the peeled copy, so an existing backup
    // takes precedence.
    if (!_backupMesh) _backupMesh = RequireComponent<MeshFilter>()->SharedMesh;
    return _backupMesh;
}

void StickerAnimationController::SetShown(bool isShown) const {
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(isShown);
}

void StickerAnimationController::DumpControlPoints() const {
    if (_shape) TavoLogger::LogDebug(QudaPlatformLogCategories::Rendering, _shape->DescribeControlPoints());
}

} // namespace QudaPlatform
