/*
 * Copies the brick shading values into the global shader properties, where shaders find them by
 * name.
 */
#include "rendering/GlobalShaderUniforms.h"

#include "engine/graphics/Shader.h"

namespace QudaPlatform {

// Writes every value on each call without looking for changes, so an edited field takes effect
// with the next call. The strings are the only link to the shaders: renaming a field here does not
// rename its property, and a new field needs its own line.
void BrickShadingValues::Publish() const {
    PropertyStore& globals = Shader::Globals();
    globals.SetFloat("_GLinearSpace", GLinearSpace);
    globals.SetFloat("_PRoughness", PRoughness);
    globals.SetFloat("_PMetallic", PMetallic);
    globals.SetFloat("_PLambertPower", PLambertPower);
    globals.SetFloat("_PLVPower", PLVPower);
    globals.SetFloat("_PFresnelPower", PFresnelPower);
    globals.SetFloat("_PReflectionSaturation", PReflectionSaturation);
    globals.SetFloat("_PReflectionIntesity", PReflectionIntesity);
    globals.SetFloat("_PColorOffset", PColorOffset);
    globals.SetFloat("_PColorScale", PColorScale);
    globals.SetFloat("_PColorScaleBlack", PColorScaleBlack);
    globals.SetFloat("_PColorScalePower", PColorScalePower);
    globals.SetFloat("_PLambertOffset", PLambertOffset);
    globals.SetFloat("_PLVOffset", PLVOffset);
    globals.SetFloat("_PF0", PF0);
    globals.SetFloat("_PF90", PF90);
    globals.SetVector("_OMarkersN", OMarkersN);
    globals.SetVector("_OMarkersT", OMarkersT);
    globals.SetColor("_OpaColorN", OpaColorN);
    globals.SetColor("_OpaColorT", OpaColorT);
}

} // namespace QudaPlatform
