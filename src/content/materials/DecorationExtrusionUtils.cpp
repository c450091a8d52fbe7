/*
 * Holds the extrusion settings in file-level variables and copies them into global shader state,
 * so no single material has to be touched. Both setters go through SetupExtrusion, which can also
 * be called alone to push the current values.
 */
#include "content/materials/DecorationExtrusionUtils.h"

#include "content/configuration/Constants.h"
#include "engine/graphics/Shader.h"

namespace QudaPlatform::DecorationExtrusionUtils {

namespace {

float extrusionFactor = 0.01f;
Mode extrusionMode = Mode::AlongNormals;

} // namespace

float ExtrusionFactor() { return extrusionFactor; }

void SetExtrusionFactor(float factor) {
    extrusionFactor = factor;
    SetupExtrusion();
}

Mode ExtrusionMode() { return extrusionMode; }

void SetExtrusionMode(Mode mode) {
    extrusionMode = mode;
    SetupExtrusion();
}

void SetupExtrusion() {
    using Engine::Shader;
    Shader::Globals().SetFloat(Constants::SHADER_EXTRUSION_FACTOR, extrusionFactor);
    // At most one of the two keywords is on; Mode::None switches both off.
    Shader::SetGlobalKeyword(Constants::KW_EXTRUDE_ALONG_NORMALS, extrusionMode == Mode::AlongNormals);
    Shader::SetGlobalKeyword(Constants::KW_EXTRUDE_ALONG_VIEW, extrusionMode == Mode::AlongView);
}

} // namespace QudaPlatform::DecorationExtrusionUtils
