// What every shader can rely on: the vertex layout, the camera, the main light and the ambient light.

#ifdef VERTEX
#define VARYING out
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec4 aColor; // sRGB; white when the mesh has no colours
layout(location = 4) in vec4 aUv0;
layout(location = 5) in vec4 aUv1;
layout(location = 6) in vec4 aUv2;
layout(location = 7) in vec4 aUv3;
// From the object's space to the world: one for each instance of a batch, or one for the whole draw.
layout(location = 8) in mat4 _ObjectToWorld;
// Passes that compare depths of the same triangle must compute the same bits.
invariant gl_Position;
#else
#define VARYING in
#endif

uniform mat4 _ViewMatrix; // view space looks along -z
uniform mat4 _ProjectionMatrix;
uniform mat4 _ViewProjection;
uniform vec3 _CameraPosition;
uniform vec4 _ScreenParams;     // width, height, 1 + 1 / width, 1 + 1 / height
uniform vec4 _ProjectionParams; // 1, near, far, 1 / far
uniform float _Time;

uniform vec4 _MainLightDirection; // towards the light; zero without one
uniform vec4 _MainLightColor;
uniform vec4 _AmbientSky;
uniform vec4 _AmbientEquator;
uniform vec4 _AmbientGround;
uniform float _AmbientIntensity;
uniform float _ReflectionIntensity;

const float PI = 3.14159265;

#define saturate(x) clamp(x, 0.0, 1.0)

vec3 SrgbToLinear(vec3 c) {
    return mix(c / 12.92, pow(max(c + 0.055, 0.0) / 1.055, vec3(2.4)), step(0.04045, c));
}

vec4 SrgbToLinear(vec4 c) { return vec4(SrgbToLinear(c.rgb), c.a); }

vec3 LinearToSrgb(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(max(c, 0.0), vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}

float Luminance(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

float MaxComponent(vec3 c) { return max(c.r, max(c.g, c.b)); }

vec3 SafeNormalize(vec3 v) { return v * inversesqrt(max(dot(v, v), 1e-20)); }

// Lays one straight-alpha colour over another. Where both are clear, the lower one's tint is kept.
vec4 Over(vec4 top, vec4 bottom) {
    float alpha = top.a + bottom.a * (1.0 - top.a);
    return vec4(mix(bottom.rgb, top.rgb, top.a / max(alpha, 1e-5)), alpha);
}

vec2 TransformUv(vec2 uv, vec4 scaleAndOffset) { return uv * scaleAndOffset.xy + scaleAndOffset.zw; }

vec4 WorldToClip(vec3 position) { return _ViewProjection * vec4(position, 1.0); }

#ifdef VERTEX
vec3 ObjectToWorld(vec3 position) { return (_ObjectToWorld * vec4(position, 1.0)).xyz; }

vec4 ObjectToClip(vec3 position) { return WorldToClip(ObjectToWorld(position)); }

// The cofactor matrix turns normals like the inverse transpose, without an inverse per draw.
vec3 ObjectToWorldNormal(vec3 normal) {
    vec3 x = _ObjectToWorld[0].xyz;
    vec3 y = _ObjectToWorld[1].xyz;
    vec3 z = _ObjectToWorld[2].xyz;
    mat3 cofactors = mat3(cross(y, z), cross(z, x), cross(x, y));
    return SafeNormalize(cofactors * normal * sign(dot(x, cofactors[0])));
}
#endif

// The unit vector from a point towards the viewer, for either kind of projection.
vec3 ViewDirection(vec3 worldPosition) {
    vec3 backward = vec3(_ViewMatrix[0].z, _ViewMatrix[1].z, _ViewMatrix[2].z);
    return _ProjectionMatrix[2].w == 0.0 ? backward : SafeNormalize(_CameraPosition - worldPosition);
}

vec3 AmbientLight(vec3 normal) {
    vec3 pole = normal.y > 0.0 ? _AmbientSky.rgb : _AmbientGround.rgb;
    return mix(_AmbientEquator.rgb, pole, abs(normal.y)) * _AmbientIntensity;
}
