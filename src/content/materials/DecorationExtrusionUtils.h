#pragma once

/// How far, and which way, the decoration shaders lift a print off its brick. The setters apply at once.
namespace QudaPlatform::DecorationExtrusionUtils {

enum class Mode { None, AlongNormals, AlongView };

float ExtrusionFactor();
void SetExtrusionFactor(float factor);
Mode ExtrusionMode();
void SetExtrusionMode(Mode mode);
void SetupExtrusion();

} // namespace QudaPlatform::DecorationExtrusionUtils
