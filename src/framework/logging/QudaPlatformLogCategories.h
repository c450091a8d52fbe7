#pragma once

#include <string_view>

/// The logger names of the platform.
namespace QudaPlatform::QudaPlatformLogCategories {

inline constexpr std::string_view Generic = "QudaPlatform.Generic";
inline constexpr std::string_view BiPlayer = "QudaPlatform.BiPlayer";
inline constexpr std::string_view Rendering = "QudaPlatform.Rendering";
inline constexpr std::string_view Audio = "QudaPlatform.Audio";
inline constexpr std::string_view DebugUI = "QudaPlatform.DebugUI";
inline constexpr std::string_view TrackingQuda = "QudaPlatform.TrackingQuda";
inline constexpr std::string_view Loaders = "QudaPlatform.Loaders";
inline constexpr std::string_view SubModelInfo = "QudaPlatform.SubModelInfo";
inline constexpr std::string_view WEXA = "QudaPlatform.WEXA";
inline constexpr std::string_view ParticleEffects = "QudaPlatform.ParticleEffects";

} // namespace QudaPlatform::QudaPlatformLogCategories
