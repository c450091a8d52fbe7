/*
 * Defines the choices and per-camera settings that the rendering code shares. It holds plain
 * values with defaults and no logic.
 */
#pragma once

#include "engine/core/Describe.h"

namespace QudaPlatform {

using namespace Engine;

/// Chooses a camera's list of passes.
enum class TRPCameraType {
    MainSceneCameraDP,
    MainSceneCameraSimple,
    EOPCamera,
    SnapshotCamera,
    SimpleBypassCamera,
    EOPCameraSimple
};
// Repeats the enumerators by hand, so a new camera type has to be added here as well.
// `PipelineSettings::OnValidate` goes through the values of this enum and prints them.
DESCRIBE_ENUM(TRPCameraType, MainSceneCameraDP, MainSceneCameraSimple, EOPCamera, SnapshotCamera, SimpleBypassCamera,
              EOPCameraSimple)

enum class TRPCameraRenderMode { Generate, Reuse };
enum class TRPSpecialClearMode { None, Texture, Material };
// The third value keeps "leave it as it is" apart from on and off.
enum class TransparentOverride { EnableTransparency, DisableTransparency, NoOverride };

// The order here is not the order of running, which comes from each camera type's
// `ConfigurableRenderPassList`.
enum class RenderPassType {
    Opaque,
    AmbientOcclusion,
    Transparent,
    Final,
    Tonemapping,
    Upscaling,
    GhostingGeometry,
    GhostingTransparent,
    GhostingAmbientOcclusion,
    GhostingBlend,
    Shadows,
    Bloom,
    SilhouetteGeometry,
};

enum class TonemappingMode { None, ACES, Filmic, Lottes, Reinhard, Reinhard2, Uchimura, Uncharted2, Unreal };
DESCRIBE_ENUM(TonemappingMode, None, ACES, Filmic, Lottes, Reinhard, Reinhard2, Uchimura, Uncharted2, Unreal)

enum class UpscalingMode { None = 1, ImageScaling };
enum class UpscalingQuality { UltraQuality, Quality, Balanced, Performance, UltraPerformance };
enum class UpscalingImageScalingMode { Nearest, Bilinear, Lanczos };

struct TRPCameraRenderingSettings {
    float renderScale = 1;
};

// Separate from the list of passes: a list may contain `Tonemapping` while the mode is still
// `None`, as it is by default.
struct TRPCameraTonemappingSettings {
    TonemappingMode mode = TonemappingMode::None;
};

struct TRPCameraUpscalingSettings {
    UpscalingMode mode = UpscalingMode::None;
    UpscalingQuality quality = UpscalingQuality::Balanced;
    UpscalingImageScalingMode imageScalingMode = UpscalingImageScalingMode::Bilinear;
    // The flag is needed because the value below has a usable default and cannot itself tell
    // whether an override is wanted.
    bool fsrOverrideSharpness = false;
    float fsrOverrideSharpnessValue = 0.97f;
};

} // namespace QudaPlatform
