#include "platform/render/GLShaders.h"

namespace engine::glsl {

// Per-vertex: position, normal, colour.
// Per-instance: world matrix, colour (with alpha), emission and dissolve start time, and flags
// (bevel, receives shadows, unlit, dissolving).
// The programs are built in variants by defines instead of branching on uniforms: a software
// rasterizer runs both sides of every branch, so only code that is left out saves work.
//   SHADOW_MAPS 0 or 1     the shadow map sampled or not
//   SHADOW_TAPS 1 or 4     depth comparisons in it (4: a wider, softer edge)
//   BEVEL                  rounded cube edges
//   FOG                    distance fog
//   DISSOLVE               the burning dissolve (discards fragments, so it is kept apart: a
//                          shader that may discard loses the early depth test)
//   VERTEX_LIGHT           light and fog worked out per vertex (large free-form surfaces such
//                          as water, on a software rasterizer); shadows stay per pixel
const char* const kLitVertex = R"(
#ifndef SHADOW_MAPS
#define SHADOW_MAPS 0
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
#ifdef VERTEX_LIGHT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFog;
out vec3 vAmbientLight;
out vec3 vSunLight;
out float vFogged;
#endif
out vec3 vWorldPos;
out vec3 vObjNormal;
out vec4 vColor;
out vec3 vLocal;
#if SHADOW_MAPS > 0
out vec3 vShadowPos0;
#endif
flat out vec3 vAxisX;
flat out vec3 vAxisY;
flat out vec3 vAxisZ;
flat out vec4 vEmission;
flat out vec4 vParams;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    // Normals go to world space through the object's unit axes in the fragment shader (exact
    // for rotations, uniform scales and the axis-aligned stretches the game's boxes use).
    vAxisX = normalize(iModel0.xyz);
    vAxisY = normalize(iModel1.xyz);
    vAxisZ = normalize(iModel2.xyz);
    vObjNormal = aNormal;
    vColor = aColor * iColor;
    vLocal = aPos;
    vWorldPos = world.xyz;
    // The light's projection is orthographic: no division by w.
#if SHADOW_MAPS > 0
    vShadowPos0 = (uShadowMatrix * world).xyz;
#endif
    vEmission = iEmission;
    vParams = iParams;
#ifdef VERTEX_LIGHT
    vec3 n = normalize(vAxisX * aNormal.x + vAxisY * aNormal.y + vAxisZ * aNormal.z);
    n = dot(n, uCameraPos - world.xyz) < 0.0 ? -n : n;  // the side the camera sees
    vAmbientLight = uAmbient * (0.8 + 0.2 * n.y);
    vSunLight = uLightColor * max(dot(n, -uLightDir), 0.0);
    vFogged = clamp((length(world.xyz - uCameraPos) - uFog.x) / max(0.001, uFog.y - uFog.x), 0.0,
                    1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
#ifndef SHADOW_MAPS
#define SHADOW_MAPS 0
#endif
#ifndef SHADOW_TAPS
#define SHADOW_TAPS 1
#endif
in vec3 vWorldPos;
in vec3 vObjNormal;
in vec4 vColor;
in vec3 vLocal;
#if SHADOW_MAPS > 0
in vec3 vShadowPos0;
uniform sampler2DShadow uShadowMap0;
#endif
flat in vec3 vAxisX;
flat in vec3 vAxisY;
flat in vec3 vAxisZ;
flat in vec4 vEmission;
flat in vec4 vParams;
#ifdef VERTEX_LIGHT
in vec3 vAmbientLight;
in vec3 vSunLight;
in float vFogged;
#endif
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec2 uShadowTexel;  // texel size of the map
uniform float uShadowBias;  // its depth bias
uniform float uTime;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;

#ifdef DISSOLVE
float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif
#if SHADOW_MAPS > 0
// Points outside a map read its border (depth 1: lit); points beyond its far plane compare
// at the far plane, so whatever stands above them still shades them.
float shadowTap(sampler2DShadow map, vec3 p, float bias) {
    p.z = min(p.z - bias, 1.0);
    return texture(map, p);
}
float softShadow(sampler2DShadow map, vec3 p, vec2 texel, float bias) {
#if SHADOW_TAPS >= 4
    float s = shadowTap(map, p + vec3(vec2(-0.6, -1.4) * texel, 0.0), bias);
    s += shadowTap(map, p + vec3(vec2(1.4, -0.6) * texel, 0.0), bias);
    s += shadowTap(map, p + vec3(vec2(0.6, 1.4) * texel, 0.0), bias);
    s += shadowTap(map, p + vec3(vec2(-1.4, 0.6) * texel, 0.0), bias);
    return s * 0.25;
#else
    return shadowTap(map, p, bias);
#endif
}
#endif
void main() {
    vec4 base = vColor;
    vec3 glow = vec3(0.0);
#ifdef DISSOLVE
    // Dissolve: noise over the object burns away as time passes since the effect started,
    // with a hot rim along the edge of the burn.
    float t = clamp((uTime - vEmission.w - 0.3) / 3.2, 0.0, 1.05);
    float n = noise(vLocal * 5.0 + 3.1) * 0.65 + noise(vLocal * 13.0) * 0.35;
    if (n < t)
        discard;
    float edge = (1.0 - smoothstep(0.0, 0.1, n - t)) * step(0.001, t);
    glow = vec3(edge, 0.0, 0.0);
#endif
    float groove = 0.0;
#ifdef VERTEX_LIGHT
    vec3 ambient = vAmbientLight;
    vec3 sun = vSunLight;
#else
    vec3 nObj = normalize(vObjNormal);
#ifdef BEVEL
    // Soft bevel of the unit cube: near an edge the normal leans towards the neighbouring
    // face, so edges catch the light like rounded ones.
    const float kBevel = 0.09;
    vec3 bt = smoothstep(vec3(0.5 - kBevel), vec3(0.5), abs(vLocal)) * (vec3(1.0) - abs(nObj)) *
              vParams.x;
    nObj = normalize(nObj + sign(vLocal) * bt * 0.9);
    groove = max(max(bt.x, bt.y), bt.z);
#endif
    vec3 nrm = normalize(vAxisX * nObj.x + vAxisY * nObj.y + vAxisZ * nObj.z);
    nrm = gl_FrontFacing ? nrm : -nrm;
    vec3 ambient = uAmbient * (0.8 + 0.2 * nrm.y);
    vec3 sun = uLightColor * max(dot(nrm, -uLightDir), 0.0);
#endif
    float sh = 1.0;
#if SHADOW_MAPS > 0
    sh = softShadow(uShadowMap0, vShadowPos0, uShadowTexel, uShadowBias);
#endif
    sh = mix(1.0, sh, vParams.y);
    vec3 lit = base.rgb * (ambient + sun * sh) * (1.0 - 0.12 * groove * groove);
    // A soft shoulder instead of a hard clip: sunlit tops stay coloured, not washed out.
    vec3 over = max(lit - 0.8, 0.0);
    lit = min(lit, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    vec3 color = mix(lit, base.rgb, vParams.z);
    color += vEmission.rgb;
    // The burning rim: hot orange fading to yellow at its very edge.
    color = mix(color, mix(vec3(1.0, 0.45, 0.08), vec3(1.0, 0.9, 0.4), glow.r * glow.r), glow.r);
    float fogged = 0.0;
#ifdef FOG
#ifdef VERTEX_LIGHT
    fogged = vFogged;
#else
    fogged = clamp((length(vWorldPos - uCameraPos) - uFog.x) / max(0.001, uFog.y - uFog.x), 0.0,
                   1.0);
#endif
    color = mix(color, uFogColor, fogged);
#endif
    float alpha = base.a;
#ifdef SEE_THROUGH
    // Drawn where something in front hides it, as if that were glass: the faces faint, a unit
    // cube's edges bright, so the hidden shape and how it lies still read.
    vec3 a = abs(vLocal) * 2.0;
    float middle = a.x + a.y + a.z - max(a.x, max(a.y, a.z)) - min(a.x, min(a.y, a.z));
    float cubeEdge = smoothstep(0.74, 0.9, middle) * vParams.x;
    color = mix(color, vec3(1.0), 0.65 * cubeEdge);
    alpha *= mix(0.5, 0.95, cubeEdge);
#endif
    fragColor = vec4(color, alpha);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {}
)";

// The sky: one triangle over the viewport at the far plane, drawn after the opaque meshes so
// only the pixels they leave uncovered are shaded. The view ray is interpolated across the
// screen (it is linear there) and normalised per pixel. ORTHO: an orthographic camera, whose
// gradient simply runs up the screen (uUpSign -1 when drawing upside down).
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform float uUpSign;
out vec3 vRay;
out float vUp;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    vUp = p.y * uUpSign * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
in float vUp;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
#ifdef ORTHO
    float e = vUp;
#else
    float e = vRay.y * inversesqrt(dot(vRay, vRay));
#endif
    vec3 c = mix(uHorizon, uTop, pow(clamp(e, 0.0, 1.0), 0.55));
    c = mix(c, uHorizon * 0.82, clamp(-e * 2.5, 0.0, 1.0));
    // Alpha 0: no direct light for shadows of moving things to take away.
    fragColor = vec4(c, 0.0);
}
)";

// The cached static layer, warped to a moved camera: a grid over the layer whose corners move
// by their depth to where the current camera sees them, for small camera moves; its outer ring
// reaches past the edges of the screen so a shake never uncovers a border. The layer may be
// stored upside down (as a window's back buffer is), which the grid's corners already carry.
// FOOTPRINT: the shadows of what moves are laid in on the way (footprintLight, below).
const char* const kLayerVertex = R"(
layout(location = 0) in vec2 aCell;  // grid corner in layer pixels (may lie outside it)
uniform sampler2D uLayerDepth;
uniform vec2 uLayerSize;
uniform mat4 uLayerInvViewProj;
uniform mat4 uViewProj;
out vec2 vUv;
#ifdef FOOTPRINT
out vec3 vWorld;
#endif
void main() {
    vec2 px = clamp(aCell, vec2(0.0), uLayerSize - 1.0);
    float d = texelFetch(uLayerDepth, ivec2(px), 0).r;
    vec2 ndc = (aCell / uLayerSize) * 2.0 - 1.0;
    vec4 w = uLayerInvViewProj * vec4(ndc, d * 2.0 - 1.0, 1.0);
    vUv = (px + 0.5) / uLayerSize;
#ifdef FOOTPRINT
    vWorld = w.xyz / w.w;
#endif
    // Divided here, so the layer's coordinates run linearly across the screen between corners
    // (GLSL ES has no noperspective varyings). A corner that would land behind the camera (never
    // for the small moves a warp follows) is put past the far plane, out of the picture.
    vec4 clip = uViewProj * vec4(w.xyz / w.w, 1.0);
    gl_Position = clip.w > 1e-4 ? clip / clip.w : vec4(0.0, 0.0, 2.0, 1.0);
}
)";

const char* const kLayerFragment = R"(
in vec2 vUv;
uniform sampler2D uLayerColor;
out vec4 fragColor;
#ifdef FOOTPRINT
in vec3 vWorld;
#endif
void main() {
    fragColor = texture(uLayerColor, vUv);
#ifdef FOOTPRINT
    fragColor.rgb *= footprintLight(vWorld);
#endif
}
)";

// The shadows of what moves (the falling piece), cast on what the static layer shows: the
// surface's point looked up in a small shadow map of just those casters, fitted tightly around
// them (points beyond its far plane compare there, so whatever stands above them shades them;
// points outside it read its ring of lit texels). A surface darkens to what it keeps of its
// light in the shade; one filtered tap of the sharp small map gives the edge its softness.
const char* const kFootprint = R"(
uniform sampler2DShadow uFootprintMap;
uniform mat4 uFootprintMatrix;  // world to map coordinates
uniform float uFootprintBias;
uniform float uKeep;
float footprintLight(vec3 world) {
    vec3 p = (uFootprintMatrix * vec4(world, 1.0)).xyz;
    p.z = min(p.z - uFootprintBias, 1.0);
    return mix(uKeep, 1.0, texture(uFootprintMap, p));
}
)";

// The footprints over a copy of the layer: each pixel's surface found again from the layer's
// depth (the copy may lie shifted, the layer stored upside down), then darkened by multiplying.
const char* const kFootprintFragment = R"(
uniform sampler2D uLayerDepth;
uniform mat4 uLayerInvViewProj;
uniform vec2 uLayerSize;
uniform vec3 uLayerPlace;  // the copy's shift in pixels, and 1 when the layer is upside down
out vec4 fragColor;
void main() {
    vec2 p = gl_FragCoord.xy - uLayerPlace.xy;
    vec2 stored = vec2(p.x, uLayerPlace.z > 0.5 ? uLayerSize.y - p.y : p.y);
    float d = texelFetch(uLayerDepth, ivec2(stored), 0).r;
    vec4 w = uLayerInvViewProj * vec4(stored / uLayerSize * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    // The sky (at the far plane) is left as it is.
    fragColor = vec4(vec3(d < 1.0 ? footprintLight(w.xyz / w.w) : 1.0), 1.0);
}
)";

// A triangle over the viewport in one colour (what is under it is blended with the colour: the
// shadows of moving things darken the layer where the stencil marks them).
const char* const kCoverVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kCoverFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The cached HUD laid over the frame: the HUD texel under each pixel, stored with its colour
// already multiplied by its alpha (it was drawn over nothing), so it goes over the frame with a
// blend of one and one minus its alpha.
const char* const kComposeFragment = R"(
uniform sampler2D uHud;
out vec4 fragColor;
void main() { fragColor = texelFetch(uHud, ivec2(gl_FragCoord.xy), 0); }
)";

// Instanced quads: sprites and particles. Shapes are cut in the fragment shader with
// anti-aliased edges (a transparent pixel blends to nothing: no fragment is thrown away, which
// would cost the early depth test).
const char* const kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iModel0;
layout(location = 2) in vec4 iModel1;
layout(location = 3) in vec4 iModel2;
layout(location = 4) in vec4 iModel3;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iParams;
uniform mat4 uViewProj;
out vec2 vUv;
out vec3 vWorldPos;
flat out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aCorner, 0.0, 1.0);
    vUv = aCorner + 0.5;
    vWorldPos = world.xyz;
    vColor = iColor;
    gl_Position = uViewProj * world;
}
)";

// Variants by define, one draw per run of sprites alike: SHAPE 0 rectangle, 1 rounded
// rectangle, 2 circle, 3 ring; TEXTURED (tinted by a texture); FOG.
const char* const kSpriteFragment = R"(
#ifndef SHAPE
#define SHAPE 0
#endif
in vec2 vUv;
in vec3 vWorldPos;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#if SHAPE > 0
    vec2 q = vUv - 0.5;
    float aa = max(fwidth(q.x), fwidth(q.y)) * 1.2;
#endif
#if SHAPE == 3
    float d = length(q);
    c.a *= (1.0 - smoothstep(0.5 - aa, 0.5, d)) * smoothstep(0.36 - aa, 0.36, d);
#elif SHAPE == 2
    c.a *= 1.0 - smoothstep(0.5 - aa, 0.5, length(q));
#elif SHAPE == 1
    vec2 e = max(abs(q) - vec2(0.3), 0.0);
    c.a *= 1.0 - smoothstep(0.2 - aa, 0.2, length(e));
#endif
#ifdef FOG
    float f = length(vWorldPos - uCameraPos);
    c.rgb = mix(c.rgb, uFogColor, clamp((f - uFog.x) / max(0.001, uFog.y - uFog.x), 0.0, 1.0));
#endif
    fragColor = c;
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// One program for every shape of the overlay (a variant each would cost a software rasterizer
// a compile each, for the little the HUD draws again): shapes of one colour read the white
// texel, the font atlas holds coverage alone (uCoverage 1: read as the alpha of white).
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vColor * mix(t, vec4(1.0, 1.0, 1.0, t.r), uCoverage);
}
)";

}  // namespace engine::glsl
