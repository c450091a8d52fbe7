/*
 * Answers questions about the device from the facts the engine reports and from the display.
 * Physical sizes are derived from pixel counts and a density, with 2.54 cm to the inch.
 * DeviceUtils passes the reported density on as it is, while DeviceSizeUtil replaces an unusable
 * one and remembers the result.
 */
#include "content/device/DeviceUtils.h"

#include "content/quality/QualityManager.h"
#include "engine/device/Device.h"
#include "engine/text/Strings.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {

namespace {

/// That of a screen of 160 dpi.
constexpr float DEFAULT_PIXELS_PER_CM = 62.992126f;

Vector2 ScreenSize() { return DisplayUtility::GetScreenSize().ToVector2(); }

Vector2 ScreenOfHeight(float height) { return {DeviceUtils::GetAspectRatio() * height, height}; }

float ReadUsableDpi() {
    const float dpi = DeviceUtils::GetDpi();
    // NaN fails the first comparison, so it takes the fallback like zero and negative values.
    if (dpi > 0 && !Math::Approximately(dpi, 0)) return dpi;
    TavoLogger::LogWarning(QudaPlatformLogCategories::Rendering, "Unable to get valid DPI value! DPI set to {0}",
                           DeviceSizeUtil::FORCED_EDITOR_DPI);
    return DeviceSizeUtil::FORCED_EDITOR_DPI;
}

} // namespace

float DeviceUtils::MemorySize() {
    return static_cast<float>(Math::Clamp(Device::Facts().MemoryMegabytes, 512, 131072));
}

std::string DeviceUtils::DeviceModel() { return Device::Facts().Model; }

std::string DeviceUtils::DeviceName() { return Device::Facts().Name; }

float DeviceUtils::GetDpi() { return DisplayUtility::GetDpi(); }

// The fallback covers a reported density of exactly 0.
float DeviceUtils::ScreenPixelsPerCm() { return GetDpi() == 0 ? DEFAULT_PIXELS_PER_CM : GetDpi() / INCH_TO_CM; }

// 254 dpi gives 10 pixels per millimetre.
float DeviceUtils::GetPixelsPerMillimeters(float dpi) { return dpi / (INCH_TO_CM * 10); }

// A 2400 x 1080 screen at 400 dpi is 1080 / 400 * 2.54 = 6.86 cm high and, by its aspect ratio,
// 15.24 cm wide.
Vector2 DeviceUtils::GetScreenSizeInCm(float dpi) { return ScreenOfHeight(ScreenSize().y / dpi * INCH_TO_CM); }

Vector2 DeviceUtils::GetScreenSizeInInches(float dpi) { return ScreenOfHeight(ScreenSize().y / dpi); }

float DeviceUtils::GetAspectRatio() { return ScreenSize().x / ScreenSize().y; }

float DeviceUtils::GetEditorDpi(float screenWidthInCm, float resolutionWidth) {
    return resolutionWidth / screenWidthInCm * INCH_TO_CM;
}

// 1600 x 1200 has a diagonal of 2000 pixels, so 10 inches give 200 dpi.
float DeviceUtils::GetEditorDpi(float screenDiagonalInInches, Vector2 screenResolution) {
    return screenResolution.Magnitude() / screenDiagonalInInches;
}

bool DeviceUtils::Supports32BitFloatRenderTexture() { return Device::Facts().Graphics.SupportsFloatRenderTextures; }

bool DeviceUtils::IsLowTierDevice() {
    const GraphicsFacts& gpu = Device::Facts().Graphics;
    // One failed test is enough. The memory bound is inclusive: 1024 MB is still low tier.
    return !gpu.SupportsDepthTextures || gpu.RenderTargetCount <= 1 || MemorySize() <= 1024 || gpu.ShaderLevel < 30 ||
           Strings::Contains(gpu.Name, "Adreno (TM) 506");
}

bool DeviceInfo::IsAndroid11() {
    const DeviceFacts& device = Device::Facts();
    // API level 30 is Android 11.
    return device.Platform == RuntimePlatform::Android && Strings::Contains(device.OperatingSystem, "API-30");
}

float DeviceSizeUtil::GetDpi() {
    // The first call fixes the value, even when it is the fallback, so the warning appears once at
    // most.
    static const float dpi = ReadUsableDpi();
    return dpi;
}

Vector2 DeviceSizeUtil::GetDeviceSizeCm() {
    // Also updates the shared DeviceSizeCentimeters.
    DeviceSizeCentimeters = QualityManager::GetBaseScreenSize().ToVector2() / GetDpi() * CM_PER_INCH;
    return DeviceSizeCentimeters;
}

} // namespace QudaPlatform
