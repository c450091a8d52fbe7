uniform sampler2D _MainDepth;
uniform sampler2D _GhostDepth;
uniform float _GhostAlpha;
uniform vec4 _GhostTint;

// Lays the ghost image over a colour wherever a ghost is the nearest thing.
vec4 WithGhost(vec4 color, sampler2D ghostImage) {
    float depth = Nearest(_GhostDepth, vUv).r;
    if (depth >= 1.0 || depth > Nearest(_MainDepth, vUv).r) return color;
    vec4 ghost = Nearest(ghostImage, vUv) * _GhostTint;
    return Over(vec4(ghost.rgb, ghost.a * saturate(_GhostAlpha)), color);
}
