#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

/// A set of layers, one bit each.
using LayerMask = int;

/// Every scene object is on one of 32 layers, by which cameras, lights and ray casts choose it.
namespace Layers {

inline constexpr int COUNT = 32;
inline constexpr int DEFAULT = 0;
inline constexpr int IGNORE_RAYCAST = 2;
inline constexpr int UI = 13;
inline constexpr LayerMask NOTHING = 0;
inline constexpr LayerMask EVERYTHING = -1;

/// Empty for a number that is no layer.
constexpr LayerMask Mask(int layer) { return layer >= 0 && layer < COUNT ? 1 << layer : NOTHING; }
constexpr bool Contains(LayerMask mask, int layer) { return (mask & Mask(layer)) != 0; }
LayerMask Mask(std::initializer_list<std::string_view> names);

void SetName(int layer, std::string name);
/// Empty for a layer without a name.
std::string NameOf(int layer);
/// -1 for an unknown name.
int FromName(std::string_view name);

} // namespace Layers
} // namespace Engine
