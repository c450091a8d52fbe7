#pragma once

#include "engine/device/Screen.h"

#include <string>

namespace Engine {

enum class RuntimePlatform { Android, IOS };

enum class GraphicsDeviceType { Null, OpenGLES2, OpenGLES3, Vulkan, Metal };

const char* ToString(ScreenOrientation orientation);
const char* ToString(GraphicsDeviceType type);

/// The panel of a device, whichever way it is turned.
struct DisplayFacts {
    int ShortSide = 0;
    int LongSide = 0;
    float Density = 1;
    float Dpi = 160;
    int RefreshRate = 60;
    /// Upside down swaps top and bottom.
    ScreenInsets PortraitInsets;
    /// For landscape left; landscape right swaps left and right.
    ScreenInsets LandscapeInsets;
};

/// What the graphics processor is and can do.
struct GraphicsFacts {
    std::string Name = "Simulated GPU";
    std::string Vendor = "Quda";
    std::string Version = "OpenGL ES 3.2";
    GraphicsDeviceType Type = GraphicsDeviceType::OpenGLES3;
    int MemoryMegabytes = 2048;
    int ShaderLevel = 50;
    int MaxTextureSize = 8192;
    int RenderTargetCount = 4;
    bool IsMultiThreaded = false;
    bool SupportsDepthTextures = true;
    bool SupportsFloatRenderTextures = true;
    bool SupportsRawShadowDepthSampling = true;
    bool Supports32BitIndices = true;
    bool SupportsCompute = true;
};

/// Everything that a host tells the engine about the device that it runs on.
struct DeviceFacts {
    std::string Name;
    std::string Model;
    std::string UniqueIdentifier;
    std::string OperatingSystem = "Android OS 14 / API-34";
    RuntimePlatform Platform = RuntimePlatform::Android;
    int MemoryMegabytes = 0;
    /// From 0 to 1, or -1 when unknown.
    float BatteryLevel = 1;
    /// Nothing is shown to anyone, as in a batch export.
    bool IsBatchMode = false;
    DisplayFacts Display;
    GraphicsFacts Graphics;
};

/// The device as the host describes it; the simulated phone, held in landscape, until it says otherwise.
namespace Device {

const DeviceFacts& Facts();
void Describe(DeviceFacts facts);
void SetBatteryLevel(float level);

/// The user turned the device; the screen follows where auto-rotation allows it.
void Hold(ScreenOrientation orientation);
/// The host resized the surface, for instance with its window. The screen takes this shape whatever was requested.
void Resize(int width, int height);

/// 840 by 392 points at density 1.5, with a cut-out and a gesture bar.
DeviceFacts SimulatedPhone();
/// 1024 by 768 points at density 1.25, with a gesture bar.
DeviceFacts SimulatedTablet();

} // namespace Device

} // namespace Engine
