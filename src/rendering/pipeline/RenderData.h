#pragma once

#include "engine/graphics/pipeline/RenderGraph.h"
#include "engine/math/Matrix4x4.h"
#include "rendering/PipelineSettings.h"

namespace QudaPlatform {

class TRPCamera;

/// The results of a camera's frame so far, or those of one pass.
struct TransientRenderPassData {
    Vector2Int PresentationResolution;
    Vector2Int RenderResolution;
    TextureHandle ResultColorBuffer;
    TextureHandle ResultDepthBuffer;
    /// The outline marks.
    TextureHandle ResultAuxiliaryBuffer;
    TextureHandle ResultShadowMap;
    /// The main image, while the colour slot holds the ghosts.
    TextureHandle ResultAuxiliaryColorBuffer;
    TextureHandle ResultAuxiliaryDepthBuffer;
    bool GhostingEnabled = true;

    /// Takes over the valid handles, and nothing else.
    void Merge(const TransientRenderPassData& newData);
    Vector2 GetRenderScale() const { return RenderResolution.ToVector2() / PresentationResolution.ToVector2(); }
};

/// How the shaders find their way into the shadow atlas.
struct ShadowSampleData {
    static constexpr int MaxDirLights = 1;
    static constexpr int MaxCascades = 4;

    Matrix4x4 ShadowMatrix;
    std::array<Matrix4x4, MaxDirLights * MaxCascades> ShadowMatrices;
    std::array<Vector4, MaxCascades> CascadeCullingSpheres;
    std::array<Vector4, MaxCascades> CascadeData;
};

/// The main camera's targets, kept so that an idle frame can show the last image again.
class PersistentRenderData {
public:
    /// These are valid in the frame that imported them.
    TextureHandle ColorBuffer;
    TextureHandle MarkTex;
    TextureHandle DepthBuffer;
    TextureHandle ShadowMap;
    QudaPlatform::ShadowSampleData ShadowSampleData;
    bool IsSetup = false;
    Vector2Int RenderResolution;
    /// The camera whose finished image the colour buffer holds, if any, and the last frame that showed it.
    Handle<TRPCamera> StoredImageOwner;
    int StoredImageFrame = 0;

    /// True when it made the targets, as it does for a new resolution only.
    bool CreateOrUpdate(Vector2Int renderResolution, ShadowAtlasSize shadowAtlasSize);
    void ImportToGraph(RenderGraph& graph);
    TransientRenderPassData AsTransientData() const;
    void Cleanup();

private:
    Ref<RenderTexture> _colorBuffer;
    Ref<RenderTexture> _markTex;
    Ref<RenderTexture> _depthBuffer;
    Ref<RenderTexture> _shadowMap;
};

/// The targets of depth peeling and ghosting, shared by all cameras. A target takes memory once it is drawn into.
class StaticAllocatedRenderData {
public:
    /// These are valid in the frame that imported them.
    TextureHandle TransparentColorBuffer;
    TextureHandle TransparentDepthBuffer;
    TextureHandle DPReflections;
    TextureHandle DPColor0;
    TextureHandle DPColor1;
    TextureHandle DPColor2;
    TextureHandle DPDepth0;
    TextureHandle DPDepth1;
    TextureHandle DPDepth2;
    TextureHandle GhostColorBuffer;
    TextureHandle GhostDepthBuffer;
    Handle<Texture> CameraBackgroundTexture;
    bool IsSetup = false;
    Vector2Int RenderResolution;

    /// True when it made the targets.
    bool CreateOrUpdate(const TRPCamera* camera, Vector2Int renderResolution);
    /// The camera's background texture; for a camera without one, the last that there was.
    Texture* GetCameraTextureHandle(const TRPCamera* camera);
    void ImportToGraph(RenderGraph& graph);
    void Cleanup();

private:
    std::array<Ref<RenderTexture>, 11> _targets;
};

} // namespace QudaPlatform
