/*
 * Keeps layer names in one map ordered by number, and turns names into numbers and masks.
 */
#include "engine/scene/Layers.h"

#include <map>

namespace Engine::Layers {
namespace {

std::map<int, std::string>& Names() {
    static std::map<int, std::string> names{{DEFAULT, "Default"}, {IGNORE_RAYCAST, "Ignore Raycast"}, {UI, "UI"}};
    return names;
}

} // namespace

LayerMask Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = NOTHING;
    // An unknown name gives -1, for which Mask returns NOTHING, so it adds no bit.
    for (const std::string_view name : names) mask |= Mask(FromName(name));
    return mask;
}

void SetName(int layer, std::string name) { Names()[layer] = std::move(name); }

std::string NameOf(int layer) { return Names().contains(layer) ? Names()[layer] : std::string(); }

// When layers share a name, the lowest number wins.
int FromName(std::string_view name) {
    for (const auto& [layer, layerName] : Names())
        if (layerName == name) return layer;
    return -1;
}

} // namespace Engine::Layers
