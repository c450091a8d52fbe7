#pragma once

#include "snapshots/controllers/SnapshotController.h"

namespace QudaPlatform {

/// The base of the controllers that picture one brick, on a transparent background of its own tint.
class ElementSnapshotController : public SnapshotController {
public:
    ElementSnapshotController(TRPCamera* hostCamera, Camera* refCamera, IExplosionsManager* explosionsManager = nullptr)
        : SnapshotController(hostCamera, refCamera), _explosionsManager(explosionsManager) {}

protected:
    Ref<RenderTexture> TakeScreenshotOf(SceneBrick& brick, RenderTexture* texture, OptionalSize targetTextureSize);
    /// For the camera's placing: has it clear to the background, and gives the box around the brick as it stands now.
    Bounds BeginFraming(Camera& camera) const;

    const Handle<IExplosionsManager> _explosionsManager;
};

/// Pictures a brick in its catalogue pose.
class SingleBrickSnapshotController final : public ElementSnapshotController {
public:
    using ElementSnapshotController::ElementSnapshotController;

    /// Degrees about the camera's own up and right axes.
    Vector2 ExtraRotation;
    /// Above 0, every picture covers that extent, and the texture grows so that the brick keeps its pixels.
    float FixedOrthoSize = 0;

    /// With the orthographic size that was used.
    MeasuredSnapshot TakeBrickSnapshot(SceneBrick& brick, RenderTexture* texture, OptionalSize targetTextureSize);

private:
    void Construct() override;
    void SetupSnapshotCamera(Camera* camera);

    float _orthoSize = 0;
};

/// Pictures a brick as it stands, from above and cut to its box, for comparing it with its look-alikes.
class ConflictingElementsScreenshotController final : public ElementSnapshotController {
public:
    using ElementSnapshotController::ElementSnapshotController;

    /// With the camera's orthographic size.
    MeasuredSnapshot TakeBrickSnapshot(SceneBrick& brick, RenderTexture* texture, OptionalSize targetTextureSize);

private:
    void Construct() override;
    void SetupSnapshotCamera(Camera* camera);
};

/// Pictures a brick as it stands, from the front and cut to its box, for the alignment ruler.
class AlignmentElementsScreenshotController final : public ElementSnapshotController {
public:
    using ElementSnapshotController::ElementSnapshotController;

    /// With the brick's height over its width.
    MeasuredSnapshot TakeBrickSnapshot(SceneBrick& brick, RenderTexture* texture, OptionalSize targetTextureSize);

private:
    void Construct() override;
    void PositionInitialScreenshotCamera(Camera* camera);

    float _heightOverWidth = 0;
};

} // namespace QudaPlatform
