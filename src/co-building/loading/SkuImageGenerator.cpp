/*
 * Draws cover pictures for the sub-models of the loaded product and keeps them in the disk cache.
 * A pass sets up one camera, walks the sub-models in order, and for each one lacking a cover takes
 * a snapshot of its finished model, saves the PNG and then points the cover at the cache key. The
 * camera and the running flag last for one pass; CleanUp resets both before either callback is
 * run. A failure ends the whole pass, but covers set before it stay.
 */
#include "co-building/loading/SkuImageGenerator.h"

#include <algorithm>
#include <cmath>

#include "cache/DataDiskCache.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/timeline/EndOnAHighTimelineBuilder.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/core/Log.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/ObjectTemplate.h"
#include "instructions/model/CameraInfo.h"
#include "rendering/TRPCamera.h"
#include "rendering/cameras/StepCamera.h"
#include "snapshots/ImageService.h"
#include "timeline/TimelineContext.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float MINIMUM_ASPECT = 0.8f;
constexpr float MAXIMUM_ASPECT = 1.8f;
// Compared with the aspect after clamping; from this value up the picture gets no padding.
constexpr float PADDED_BELOW_ASPECT = 1.1f;

// A cover address alone proves nothing: it may name the placeholder picture or an entry that is no
// longer on disk, and in both cases a cover is still needed.
bool HasValidCoverInCache(const SubModelInfo& subModel) {
    return !subModel.CoverUrl.empty() && subModel.CoverUrl.find("placeholder.png") == std::string::npos &&
           DataDiskCache::Instance().Exists(subModel.CoverUrl);
}

/// The snapshot camera: a copy of the step view's camera unless a template of its own is registered.
SceneObject* CreateCameraObject() {
    if (const ObjectTemplate* authored = ObjectTemplate::Find(SkuImageGenerator::CAMERA_TEMPLATE))
        return authored->Instantiate();
    SceneObject* object = StepCamera::Create();
    // SetUpCamera searches by this name, so the copy needs it to be found again. The tag is
    // cleared so that the copy does not carry the one of the step view's camera.
    object->Name = std::string(SkuImageGenerator::CAMERA_NAME);
    object->Tag = {};
    return object;
}

} // namespace

// The corners come in the camera's axes, where turning can swap their order, hence the absolute
// value; a box of no height takes the widest aspect instead of dividing by zero. At height 200, a
// box 3 wide and 2 tall gives width 300 and no padding, while one 1 wide and 4 tall is raised from
// 0.25 to 0.8 and gives width 160 with padding 20.
std::pair<int, float> SkuImageGenerator::ImageSizeFor(Vector3 localMin, Vector3 localMax, int height) {
    const float tall = localMax.y - localMin.y;
    const float aspect = std::clamp(tall == 0 ? MAXIMUM_ASPECT : std::abs((localMax.x - localMin.x) / tall),
                                    MINIMUM_ASPECT, MAXIMUM_ASPECT);
    const int width = static_cast<int>(static_cast<float>(height) * aspect);
    const float padding = aspect < PADDED_BELOW_ASPECT ? static_cast<float>(height) / 10 : 0.0f;
    return {width, padding};
}

// Takes over an object of that name if the scene already has one, and creates one otherwise.
// CleanUp later destroys it in either case.
void SkuImageGenerator::SetUpCamera() {
    SceneObject* object = SceneObject::Find(CAMERA_NAME);
    if (!object) object = CreateCameraObject();
    _cameraObject = object;
    _camera = object->GetComponent<Camera>();
    _trpCamera = object->GetComponent<TRPCamera>();
}

void SkuImageGenerator::CleanUp() {
    // Reset ahead of the early return, so that the flag also falls when a pass ends before it has
    // a camera.
    _isGeneratingSubModelImages = false;
    if (!_camera) return;
    if (_cameraObject) _cameraObject->Destroy();
    _cameraObject = nullptr;
    _camera = nullptr;
    _trpCamera = nullptr;
}

Task<> SkuImageGenerator::GenerateImagesFromLoadedSubModels(int height, bool forceGeneration, Action<> onComplete,
                                                            Action<> onFailed, Action<>) {
    // Nothing waits within a pass, so there is nothing to cancel.
    // Every way out calls back, or the sub-model chooser would wait for ever.
    const auto fail = [&] {
        // Cleaning up comes first, so the callback already sees the generator idle and without a
        // camera.
        CleanUp();
        if (onFailed) onFailed();
    };
    SkuInfo* product = _skuDataLoader ? _skuDataLoader->GetSkuInfo() : nullptr;
    // With fewer than two sub-models there is nothing to choose between, and the pass counts as
    // failed rather than complete.
    if (!product || product->SubModels.size() < 2) {
        Log::Error("No submodels data loaded. Cannot Generate images.");
        fail();
        co_return;
    }
    try {
        _isGeneratingSubModelImages = true;
        if (!_camera) SetUpCamera();
        for (const Ref<SubModelInfo>& subModel : product->SubModels) {
            if (!forceGeneration && HasValidCoverInCache(*subModel)) continue;
            const std::string key = std::string(COVER_KEY_PREFIX) + subModel->VxId;
            // A cover rendered earlier is reused even when generation is forced.
            if (DataDiskCache::Instance().Exists(key)) {
                subModel->CoverUrl = key;
                continue;
            }
            TimelineContext* context = _skuDataLoader->GetTimelineContext(subModel->VxId);
            // One missing timeline stops the pass here; the sub-models after it are not tried.
            if (!context) {
                Log::Warning("No timeline of sub-model " + subModel->VxId + " is loaded: its cover cannot be drawn.");
                fail();
                co_return;
            }
            // Made anew for each sub-model, because it works with the explosions manager of that
            // sub-model's own timeline.
            auto imageService = Make<ImageService>(_trpCamera.Get(), context->ExplosionsManager.Get());
            const Ref<BiStep> step = EndOnAHighTimelineBuilder::StepOf(*context, EoahViewType::eoahView);
            // Caught below, so a missing step is logged and reported through onFailed like any
            // other exception while drawing.
            if (!step) throw InvalidOperationException("Sub-model " + subModel->VxId + " has no finished model.");
            const Ref<Texture2D> image = GetImageFromView(height, step->CurrentView, *context, step, *imageService);
            DataDiskCache::Instance().SaveTexture(key, image->EncodeToPng());
            image->Destroy();
            // Set only once the picture is saved, so a failure on the way leaves the previous
            // cover in place.
            subModel->CoverUrl = key;
            imageService->Cleanup();
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("Sub-model covers could not be drawn: ") + error.what());
        fail();
        co_return;
    }
    // Stands outside the try block, so an exception thrown by onComplete does not lead to onFailed
    // being called as well.
    CleanUp();
    if (onComplete) onComplete();
}

// Sizes the picture from the view's preferred box, has the step camera computed for exactly that
// size, and reads the snapshot back into a texture. The caller owns the result and destroys it
// after encoding.
Ref<Texture2D> SkuImageGenerator::GetImageFromView(int height, ViewInfo* viewInfo, TimelineContext& timelineContext,
                                                   BiStep* step, ImageService& imageService) {
    ViewInfo& view = Require(viewInfo);
    Fitting fitting(view.CameraFittings().Preferred);
    const auto& pose = Require(view.Camera()).Transformation;
    // Turned about its own up axis: the file's cameras look the other way along z.
    const Quaternion rotation = pose.Rotation.VexelValue() * Quaternion::AngleAxis(180, Vector3::Up);
    const Vector3 position = pose.Position.VexelValue();
    // Subtracting the camera's position and undoing its rotation brings the box's corners into
    // camera space, where x runs along the picture's width and y along its height.
    const Quaternion inverse = rotation.Inverse();
    const auto [width, padding] =
        ImageSizeFor(inverse * (fitting.min - position), inverse * (fitting.max - position), height);

    IStepCameraProcessor& processor = Require(timelineContext.StepCameraProcessor.Get());
    const std::shared_ptr<StepCameraData> camera =
        processor.Compute(step, viewInfo, Vector4(0, 0, 0, padding), width, height, false, std::nullopt);
    processor.Cleanup();

    // The fitting is not recalculated because the camera data already frames the box for this
    // width, height and padding.
    SnapshotSettings settings = SnapshotSettings::Default()
                                    .WithClearBackground(true)
                                    .WithExplosionMask(ExplosionMask::All)
                                    .WithTextureSize(Vector2Int{width, height})
                                    .WithRecalculateFitting(false)
                                    .WithUIRender(false);
    if (camera) settings.WithStepCameraData(camera);
    const Ref<RenderTexture> picture = imageService.GetViewInfoSnapshot(viewInfo, nullptr, settings);
    auto image = Make<Texture2D>(picture->Width(), picture->Height());
    // The pixels have to be copied before the render texture is destroyed below.
    image->ReadPixels(*picture, {0, 0, picture->Width(), picture->Height()});
    picture->Destroy();
    return image;
}

} // namespace QudaPlatform::CoBuilding
