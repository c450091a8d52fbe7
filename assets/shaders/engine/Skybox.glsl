//! shader Hidden/Skybox
// The sky of a scene without a sky material: its three ambient colours, drawn on a box around the camera.
//! cull Off
//! zwrite Off
#include "include/Common.glsl"

VARYING vec3 vDirection;

#ifdef VERTEX
void main() {
    vDirection = aPosition;
    gl_Position = ObjectToClip(aPosition);
    gl_Position.z = gl_Position.w * 0.999999;
}
#else
layout(location = 0) out vec4 outColor;

void main() { outColor = vec4(AmbientLight(normalize(vDirection)), 1.0); }
#endif
