#pragma once

#include <optional>

#include "engine/async/Routine.h"
#include "engine/graphics/renderers/Renderer.h"
#include "visualizer/stickers/StickerShape.h"

namespace QudaPlatform {

class ODRController;

/// Rolls the sticker mesh of its object down onto its brick, from one corner to the opposite one.
class StickerAnimationController final : public Component {
public:
    static constexpr float START_PROGRESS = 0.99f;

    /// From 1, all lifted, to 0, flat.
    float progress = 0;
    /// Of the curl, in mesh units.
    float radius = 0.5f;
    int controlPointsCount = 15;
    /// At which the lifted part leaves the curl, in degrees.
    float peelAngle = 90;
    /// Added to the duration for the length of a loop.
    float pause = 1;
    /// How far beyond the sticker the peel begins.
    float extraLen = 1.2f;
    /// The mesh is cut until this many edges span it.
    int divisions = 20;
    bool loop = false;
    bool startHidden = false;
    Handle<ODRController> OdrController;
    /// When the animation ends or is stopped.
    Action<> OnStickerAnimationFinished;

    /// The peel takes a second whatever the duration. A sticker that cannot be peeled is finished at once.
    void StartAnimation(float delayDuration, float animDuration, Action<> onAnimationStep,
                        float startFromProgress = START_PROGRESS);
    void StopAnimation();
    /// With `skipToEnd` it is drawn flat, and still resumes from where it was.
    void PauseAnimation(bool skipToEnd);
    void ResumeAnimation() { _isPaused = false; }
    bool IsAnimated() const { return _isAnimated; }

    /// Subdivides and measures the mesh; false when it cannot be peeled.
    bool Initialize(Vector3 cameraPosition);
    /// Shows the mesh at `progress`, and flat again.
    void UpdateMesh();
    void ResetMesh();
    Mesh* OriginalMesh();
    void DumpControlPoints() const;

private:
    void OnUpdate() override;
    void OnDisable() override { StopAnimation(); }
    Routine CoAnimate(float delayDuration, float animDuration);
    void Finish();
    void SetShown(bool isShown) const;

    Ref<Mesh> _backupMesh;
    Ref<Mesh> _dynamicMesh;
    std::optional<StickerShape> _shape;
    Routine _routine;
    Action<> _onAnimationStep;
    float _delayDuration = 1;
    float _animDuration = 1;
    float _currentProgress = 0;
    bool _isAnimated = false;
    bool _isPaused = false;
};

} // namespace QudaPlatform
