/*
 * Builds the list of renderer modes to compare from the device's memory and shader level, and
 * starts at the last of them.
 */
#include "scene/DebugData.h"

#include "content/device/TavoApplication.h"
#include "engine/device/Device.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {
namespace {

constexpr int DEPTH_PEELING_MEGABYTES = 1025;
constexpr int DEPTH_PEELING_SHADER_LEVEL = 30;

} // namespace

DebugData& DebugData::Instance() {
    static DebugData instance;
    return instance;
}

void DebugData::Init() {
    const int shaderLevel = Device::Facts().Graphics.ShaderLevel;
    TavoLogger::LogDebug(DivavEVELogCategories::Rendering, "SystemInfo.graphicsShaderLevel: {0}", shaderLevel);
    // Asks nothing of the device, so the list is never empty and `Next` has a size to divide by.
    _modeList = {{"old 0.5", Pipelines::oldMode, 0, 0.5f}};
    if (TavoApplication::MemorySize() >= DEPTH_PEELING_MEGABYTES && shaderLevel >= DEPTH_PEELING_SHADER_LEVEL) {
        _modeList.push_back({"dp 2 0.5", Pipelines::depthPeeling, 2, 0.5f});
        _modeList.push_back({"dp 4 1", Pipelines::depthPeeling, 4, 1});
    }
    // Index 2 where depth peeling is listed, otherwise 0.
    _currentMode = _modeList.size() - 1;
}

} // namespace QudaPlatform
