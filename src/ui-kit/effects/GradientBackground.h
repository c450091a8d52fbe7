/*
 * Declares the shared base of the gradient fills and its linear and radial forms. The base owns
 * the options and the material, and a subclass supplies the material through `CreateMaterial` and
 * sends its extra values by overriding `UpdateOptions`.
 */
#pragma once

#include <memory>

#include "engine/graphics/Material.h"
#include "engine/ui/Image.h"
#include "ui-kit/effects/GradientBackgroundOptions.h"
#include "ui-kit/effects/ShaderEffect.h"

namespace QudaPlatform {

/// Fills the raw image on its object with a gradient. Every change reaches the material at once.
template <class Options>
class GradientBackground : public ShaderEffect {
public:
    /// The record stays shared with the caller, whose later changes show after `UpdateOptions`.
    void SetOptions(std::shared_ptr<Options> options);
    // Stores a copy, so later changes to the caller's object have no effect here.
    void SetOptions(const Options& options) { SetOptions(std::make_shared<Options>(options)); }
    // The reference is to the present record, which `SetOptions` may replace and release.
    const Options& GetOptions() const { return *_options; }
    void SetColor1(Color color);
    void SetColor2(Color color);
    // An override has to call the base version as well, or the colours and the gradient's end
    // don't reach the material.
    virtual void UpdateOptions();

    Material* GetMaterial();
    // Adds a raw image if the object has none, so even this const getter can change the object.
    RawImage* GetRawImage() const { return GetSceneObject()->template GetOrAddComponent<RawImage>(); }

protected:
    // Called by `GetMaterial` while there is no material yet.
    virtual Ref<Material> CreateMaterial() const = 0;

    std::shared_ptr<Options> _options = std::make_shared<Options>();

private:
    void ApplyShaderProperties() override { UpdateOptions(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;

    // Empty until the first `GetMaterial`.
    Ref<Material> _material;
};

// Keeps including files from instantiating the template themselves; the code comes from the
// explicit instantiations in the source file.
extern template class GradientBackground<LinearGradientBackgroundOptions>;
extern template class GradientBackground<RadialGradientBackgroundOptions>;

class LinearGradientBackground final : public GradientBackground<LinearGradientBackgroundOptions> {
public:
    void UpdateOptions() override;

private:
    Ref<Material> CreateMaterial() const override;
};

class RadialGradientBackground final : public GradientBackground<RadialGradientBackgroundOptions> {
public:
    void SetCenter(Vector2 center);
    void SetGradientSize(Vector2 size);
    void UpdateOptions() override;

private:
    Ref<Material> CreateMaterial() const override;
};

} // namespace QudaPlatform
