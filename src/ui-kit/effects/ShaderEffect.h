#pragma once

#include "engine/ui/UiComponent.h"

namespace Engine {
class Material;
}

namespace QudaPlatform {
using namespace Engine;

/// A component that draws through materials of its own. It feeds them when it is enabled, and after that once before
/// each frame in which it or its rectangle has changed.
class ShaderEffect : public UiComponent {
protected:
    virtual void ApplyShaderProperties() = 0;

    /// Named by the prefix and a number of its own.
    static Ref<Material> MakeMaterial(std::string_view shader, std::string_view namePrefix);
    /// The value of "_WidthHeight".
    Vector4 WidthHeight() const;

    void OnEnable() override { Apply(); }
    void OnBeforeRender() override;
    void OnRectChanged() override { _dirty = true; }
    void OnSettingChanged() override { _dirty = true; }

private:
    void Apply();

    bool _dirty = true;
};

} // namespace QudaPlatform
