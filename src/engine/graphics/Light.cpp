/*
 * Keeps the process-wide list of enabled lights, which enabling appends to and disabling erases
 * from, and the one ambient lighting, both made on first use and never destroyed.
 */
#include "engine/graphics/Light.h"

namespace Engine {
namespace {

std::vector<Light*>& Registry() {
    static auto& lights = *new std::vector<Light*>;
    return lights;
}

} // namespace

const std::vector<Light*>& Light::AllEnabled() { return Registry(); }

void Light::OnEnable() { Registry().push_back(this); }

void Light::OnDisable() { std::erase(Registry(), this); }

void Light::CopyFrom(const Component& original, const CopyMap&) {
    // Assigns the settings base alone, so the copy's place in the list still depends on its own
    // enabling.
    static_cast<LightSettings&>(*this) = static_cast<const Light&>(original);
}

AmbientLighting& AmbientLighting::Current() {
    static auto& lighting = *new AmbientLighting;
    return lighting;
}

} // namespace Engine
