#pragma once

#include <string_view>

#include "co-building/loading/ISkuImageGenerator.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Camera;
class Texture2D;
} // namespace Engine

namespace QudaPlatform {
class BiStep;
class ImageService;
class TimelineContext;
class TRPCamera;
class ViewInfo;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class VarnelSkuDataLoader;

/// Photographs each sub-model's finished model off screen, keeps the PNG in the disk cache under "LauncherCard_" and
/// the sub-model's id, and points the sub-model's cover there. A cover rendered once is found again in later runs.
class SkuImageGenerator final : public Object, public virtual ISkuImageGenerator {
public:
    static constexpr std::string_view COVER_KEY_PREFIX = "LauncherCard_";
    static constexpr std::string_view CAMERA_NAME = "VnLauncherStepCamera";
    static constexpr std::string_view CAMERA_TEMPLATE = "Prefabs/VnLauncherStepCamera";

    explicit SkuImageGenerator(VarnelSkuDataLoader* skuDataLoader) : _skuDataLoader(skuDataLoader) {}

    bool IsGeneratingSubModelImages() const override { return _isGeneratingSubModelImages; }
    /// Runs to its end within the call. Every way out runs a callback: a product without two sub-models, a
    /// sub-model whose timeline is not loaded and a failure clean up and report `onFailed`.
    Task<> GenerateImagesFromLoadedSubModels(int height, bool forceGeneration, Action<> onComplete, Action<> onFailed,
                                             Action<> onCanceled) override;
    void CleanUp() override;

    /// The picture's width and the padding's fourth component for the preferred box of a view, seen from its
    /// camera: the aspect is held between 0.8 and 1.8, and narrow pictures keep a tenth of their height free.
    static std::pair<int, float> ImageSizeFor(Vector3 localMin, Vector3 localMax, int height);

private:
    void SetUpCamera();
    Ref<Texture2D> GetImageFromView(int height, ViewInfo* viewInfo, TimelineContext& timelineContext, BiStep* step,
                                    ImageService& imageService);

    Handle<VarnelSkuDataLoader> _skuDataLoader;
    Handle<Camera> _camera;
    Handle<TRPCamera> _trpCamera;
    Handle<SceneObject> _cameraObject;
    bool _isGeneratingSubModelImages = false;
};

} // namespace QudaPlatform::CoBuilding
