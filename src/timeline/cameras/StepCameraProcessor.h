/*
 * Turns a view's stored or measured box into a camera pose. The computing calls set the viewport,
 * pack a `Request` and end in `ComputeView`, which turns one reused camera, picks the box and
 * places the camera in perspective. Orthographic views then derive their size from that result,
 * except for custom ones, which are framed on their own. The steps hand state on through that
 * camera and the `StepCameraData`, so their order matters.
 */
#pragma once

#include "rendering/cameras/Padding.h"
#include "timeline/cameras/IStepCameraProcessor.h"

namespace Engine {
class Camera;
struct Bounds;
} // namespace Engine

namespace QudaPlatform {

/// Takes the direction of a view's camera from the file, and finds the place from which its box fills the screen.
class StepCameraProcessor final : public Object, public virtual IStepCameraProcessor {
public:
    /// The shape of the page for which files without preferred boxes were made.
    static constexpr float HALVEK_ASPECT_RATIO = 1.5f;

    // Overwrites the saved and the current padding at once, for other processors too. Without
    // `explosionsManager`, bricks are measured where they stand.
    StepCameraProcessor(IExplosionsManager* explosionsManager, bool oldVersion, Vector4 padding,
                        bool hasPreferredFitting);

    std::shared_ptr<StepCameraData> Compute(BiStep* step, ViewInfo* view, int viewportWidth, int viewportHeight,
                                            bool ignorePadding = false, std::optional<float> fixedZoom = {},
                                            const CustomCamera* customCamera = nullptr) override;
    std::shared_ptr<StepCameraData> Compute(BiStep* step, ViewInfo* view, Vector4 padding, int viewportWidth,
                                            int viewportHeight, bool ignorePadding = false,
                                            std::optional<float> fixedZoom = {}) override;
    std::shared_ptr<StepCameraData> ComputeZoom(ViewInfo* view, const SceneBrickList& bricks, int viewportWidth,
                                                int viewportHeight) override;
    std::shared_ptr<StepCameraData> ComputeZoom(ViewInfo* view, const SceneBrickList& bricks, Vector4 padding,
                                                int viewportWidth, int viewportHeight) override;

    std::optional<Fitting> ConstructCustomFitting(const ISubBuildInfo* subBuild) override;
    std::optional<Fitting> ConstructCustomFitting(const BiStep* step) override;
    bool HasValidFittings(const ViewInfo* view) const override;

    void UpdatePadding(Vector4 padding) override;
    Vector4 GetPadding() const override;
    void ResetPadding() override;
    void FixDistances(const std::vector<BiStep*>& steps) override;
    void Cleanup() override;

private:
    struct Request;

    void OnDestroy() override;
    void SetViewport(int width, int height);
    Camera& ComputeCamera();
    void SetUpLens(const ViewInfo& view, Vector2Int screenSize);
    // Without preferred boxes the aspect is capped: 1.78 counts as 1.5, while 1.33 becomes 1.32.
    float GetFoV(const ViewInfo& view) const;

    std::shared_ptr<StepCameraData> ComputeView(const Request& request);
    void ChooseFittings(const Request& request, StepCameraData& data);
    Fitting ChooseFramedFitting(const Request& request, const ViewInfo& validView);
    // Runs before an external box is put in, since that one is already in the scene's frame and
    // must not be transformed.
    void MoveIntoModelFrame(StepCameraData& data);
    void FramePerspective(const Request& request, StepCameraData& data);
    void FrameTwoCorners(const Request& request, StepCameraData& data, float focalLength);
    void FrameEveryCorner(const Request& request, StepCameraData& data, float focalLength);
    // The image shrinks as the size grows: a diagonal of 300 pixels at trial size 20 against 600
    // in perspective gives size 10.
    void FrameOrthographic(StepCameraData& data);
    void FrameAlignment(const Request& request, StepCameraData& data);
    void FrameOrthographicCustomCamera(const Request& request, StepCameraData& data);
    // Measures in the axes that the compute camera has at the time of the call, and gives nothing
    // for no bricks.
    std::optional<Fitting> ConstructCustomFitting(SceneBrickSpan bricks);
    /// Runs `measure` while the view's explosions are applied.
    void WhileExploded(const ViewInfo& view, const std::function<void()>& measure) const;

    Vector2Int _viewport;
    float _viewPortAspectRatio = HALVEK_ASPECT_RATIO;
    // Made on first use and dropped by `Cleanup`. Each orthographic step switches it back to
    // perspective, which the next computation relies on.
    Handle<Camera> _computeCamera;
    Ref<IExplosionsManager> _explosionsManager;
    bool _oldVersion;
    bool _hasPreferredFitting;
};

} // namespace QudaPlatform
