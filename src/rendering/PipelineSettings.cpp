/*
 * Looks up pipeline settings by type or by name. The searches run through short lists from the
 * front, so the first of several matching entries wins. A miss gives a fallback instead of
 * failing: all layers for a mask, null for a configuration or a shader. `OnValidate` reports gaps
 * but fills none.
 */
#include "rendering/PipelineSettings.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

// The member pointer `list` selects which of a collection's two lists is searched, so both kinds
// of shader share this loop. Null entries are skipped. A miss is not remembered, so every failed
// call searches and logs again.
const Shader* FindShader(const std::vector<ComputeShaderCollection>& collections,
                         std::vector<const Shader*> ComputeShaderCollection::* list, std::string_view kind,
                         std::string_view name) {
    for (const ComputeShaderCollection& collection : collections)
        for (const Shader* shader : collection.*list)
            if (shader && shader->Name() == name) return shader;
    Log::Error(Format("{0} {1} could not be found in collections", kind, name));
    return nullptr;
}

} // namespace

LayerMask PipelineSettings::GetLayerMaskOverride(RenderPassType type) const {
    const auto entry = std::ranges::find(RenderPassSettings, type, &RenderPassMaskingSettings::Type);
    return entry == RenderPassSettings.end() ? Layers::EVERYTHING : entry->LayerMask;
}

const ConfigurableRenderPassList* PipelineSettings::FindConfiguration(TRPCameraType type) const {
    const auto entry = std::ranges::find(RenderPassCameraConfigurations, type, &ConfigurableRenderPassList::CameraType);
    // Points into the vector itself, so the result must not be kept across a change to the list.
    return entry == RenderPassCameraConfigurations.end() ? nullptr : &*entry;
}

const Shader* PipelineSettings::GetShader(std::string_view name) const {
    return FindShader(ShaderCollections, &ComputeShaderCollection::shaders, "Shader", name);
}

const Shader* PipelineSettings::GetComputeShader(std::string_view name) const {
    return FindShader(ShaderCollections, &ComputeShaderCollection::computeShaders, "Compute shader", name);
}

bool PipelineSettings::IsPowerVR() const {
    // Asks the device once and keeps the answer. Lowering the case first lets a name such as
    // "PowerVR Rogue" match.
    if (!_isPowerVR) _isPowerVR = Strings::ToLower(Device::Facts().Graphics.Name).find("powervr") != std::string::npos;
    return *_isPowerVR;
}

void PipelineSettings::OnValidate() const {
    if (RenderPassSettings.empty()) Log::Warning("[TRP] Render pass masking settings empty!");
    // With an empty list the loop below also warns once for each camera type.
    if (RenderPassCameraConfigurations.empty()) Log::Error("[TRP] Render pass camera configurations empty!");
    for (const TRPCameraType type : EnumValues<TRPCameraType>())
        if (!FindConfiguration(type))
            Log::Warning(Format("[TRP] Camera type {0} is missing its configuration! It will use the MainSceneCameraDP "
                                "config by default",
                                type));
}

} // namespace QudaPlatform
