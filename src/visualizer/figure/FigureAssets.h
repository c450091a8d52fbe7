#pragma once

#include "engine/animation/AnimatorController.h"

namespace QudaPlatform {

/// The built-in resources of the figure's animation.
namespace FigureAssets {

inline constexpr auto RIG = "TokkelinAnimation/Tokkelin Rig - StopMotion+";
inline constexpr auto PARTICLES = "TokkelinAnimation/Tokkelin Animation Particles";
inline constexpr auto WAVES = "TokkelinAnimation/Wave Collection";
inline constexpr auto IDLE_BREAK_UPS = "TokkelinAnimation/Idle Break Up Collection";
inline constexpr auto CELEBRATIONS = "TokkelinAnimation/Start On A High Collection";
inline constexpr auto SETTINGS = "TokkelinAnimation/Settings";

/// The rest positions of the bones that clips move, each from its parent.
inline constexpr Engine::Vector3 HIPS{0, 1.05f, 0};
inline constexpr Engine::Vector3 NECK{0, 1.2f, 0};

/// Celebrates once, then idles between break-ups and waves.
Engine::Ref<Engine::AnimatorController> CreateController();

} // namespace FigureAssets

} // namespace QudaPlatform
