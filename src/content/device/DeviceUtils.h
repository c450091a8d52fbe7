#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace QudaPlatform {

using namespace Engine;

/// The device's memory, its screen in physical units, and how much its GPU can take.
namespace DeviceUtils {

inline constexpr float INCH_TO_CM = 2.54f;

/// In MB, from 512 to 131072.
float MemorySize();
std::string DeviceModel();
std::string DeviceName();

float GetDpi();
float ScreenPixelsPerCm();
float GetPixelsPerMillimeters(float dpi);
Vector2 GetScreenSizeInCm(float dpi);
Vector2 GetScreenSizeInInches(float dpi);
/// Width over height, as the screen is turned now.
float GetAspectRatio();
float GetEditorDpi(float screenWidthInCm, float resolutionWidth);
float GetEditorDpi(float screenDiagonalInInches, Vector2 screenResolution);

bool Supports32BitFloatRenderTexture();
bool IsLowTierDevice();

} // namespace DeviceUtils

namespace DeviceInfo {
bool IsAndroid11();
} // namespace DeviceInfo

/// Converts centimetres to pixels with a density that is always usable.
namespace DeviceSizeUtil {

inline constexpr float CM_PER_INCH = DeviceUtils::INCH_TO_CM;
inline constexpr float FORCED_EDITOR_DPI = 401;
/// What `GetDeviceSizeCm` gave last.
inline Vector2 DeviceSizeCentimeters;

inline float CmToVexelUnits(float cm, float dpi) { return cm * dpi / CM_PER_INCH; }
/// The device is asked only once.
float GetDpi();
Vector2 GetDeviceSizeCm();
inline bool IsEditorSimulator() { return false; }

} // namespace DeviceSizeUtil

} // namespace QudaPlatform
