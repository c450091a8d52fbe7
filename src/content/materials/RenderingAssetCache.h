#pragma once

#include <map>
#include <string>

#include "engine/graphics/Material.h"

namespace QudaPlatform {

using namespace Engine;

/// One material for each shader name, made on first use.
class RenderingAssetCache {
public:
    std::map<std::string, Ref<Material>> Materials;
    /// Stand-ins for the engine's shaders of these names.
    std::map<std::string, const Shader*> Shaders;

    Material* GetMaterial(const std::string& name) {
        if (!Materials.contains(name)) Materials.emplace(name, Make<Material>(GetShader(name)));
        return Materials.at(name);
    }

    const Shader* GetShader(const std::string& name) const {
        return Shaders.contains(name) ? Shaders.at(name) : Shader::Find(name);
    }

    void Reset() { *this = {}; }
};

} // namespace QudaPlatform
