#include "platform/render/GLShaders.h"

namespace engine::glsl {

// Per-vertex: position, normal, colour.
// The fragment shader is built twice: with DISSOLVE defined for dissolving instances only, since
// a shader that may discard fragments loses the early depth test every other cube profits from.
// Per-instance: world matrix, colour (with alpha), emission and dissolve start time, and flags
// (bevel, receives shadows, unlit, dissolving).
const char* const kLitVertex = R"(#version 330 core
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
out vec3 vWorldPos;
out vec3 vObjNormal;
out vec4 vColor;
out vec3 vLocal;
out vec4 vShadowPos;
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
    vShadowPos = uShadowMatrix * world;
    vEmission = iEmission;
    vParams = iParams;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vObjNormal;
in vec4 vColor;
in vec3 vLocal;
in vec4 vShadowPos;
flat in vec3 vAxisX;
flat in vec3 vAxisY;
flat in vec3 vAxisZ;
flat in vec4 vEmission;
flat in vec4 vParams;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform int uShadowTaps;
uniform vec2 uShadowTexel;
uniform float uTime;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;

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
float shadowFactor() {
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (uShadowTaps == 0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    p.z -= 0.0015;
    if (uShadowTaps == 1)
        return texture(uShadowMap, p);
    float s = 0.0;
    s += texture(uShadowMap, p + vec3(-0.6, -1.4, 0.0) * vec3(uShadowTexel, 0.0));
    s += texture(uShadowMap, p + vec3(1.4, -0.6, 0.0) * vec3(uShadowTexel, 0.0));
    s += texture(uShadowMap, p + vec3(0.6, 1.4, 0.0) * vec3(uShadowTexel, 0.0));
    s += texture(uShadowMap, p + vec3(-1.4, 0.6, 0.0) * vec3(uShadowTexel, 0.0));
    return s * 0.25;
}
void main() {
    vec4 base = vColor;
    vec3 glow = vec3(0.0);
#ifdef DISSOLVE
    if (vParams.w > 0.0) {
        // Dissolve: noise over the object burns away as time passes since the effect started,
        // with a hot rim along the edge of the burn.
        float t = clamp((uTime - vEmission.w - 0.3) / 3.2, 0.0, 1.05);
        float n = noise(vLocal * 5.0 + 3.1) * 0.65 + noise(vLocal * 13.0) * 0.35;
        if (n < t)
            discard;
        float edge = (1.0 - smoothstep(0.0, 0.1, n - t)) * step(0.001, t);
        glow = vec3(edge, 0.0, 0.0);
    }
#endif
    vec3 nObj = normalize(vObjNormal);
    float groove = 0.0;
    if (vParams.x > 0.5) {
        // Soft bevel of the unit cube: near an edge the normal leans towards the neighbouring
        // face, so edges catch the light like rounded ones.
        const float kBevel = 0.09;
        vec3 t = smoothstep(vec3(0.5 - kBevel), vec3(0.5), abs(vLocal)) * (vec3(1.0) - abs(nObj));
        nObj = normalize(nObj + sign(vLocal) * t * 0.9);
        groove = max(max(t.x, t.y), t.z);
    }
    vec3 n = normalize(vAxisX * nObj.x + vAxisY * nObj.y + vAxisZ * nObj.z);
    if (!gl_FrontFacing)
        n = -n;
    vec3 color;
    if (vParams.z > 0.5) {
        color = base.rgb;
    } else {
        float ndl = max(dot(n, -uLightDir), 0.0);
        float sh = vParams.y > 0.5 ? shadowFactor() : 1.0;
        vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
        color = base.rgb * (ambient + uLightColor * ndl * sh) * (1.0 - 0.12 * groove * groove);
        // A soft shoulder instead of a hard clip: sunlit tops stay coloured, not washed out.
        vec3 over = max(color - 0.8, 0.0);
        color = min(color, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    }
    color += vEmission.rgb;
    // The burning rim: hot orange fading to yellow at its very edge.
    color = mix(color, mix(vec3(1.0, 0.45, 0.08), vec3(1.0, 0.9, 0.4), glow.r * glow.r), glow.r);
    if (uFog.z > 0.5) {
        float d = length(vWorldPos - uCameraPos);
        color = mix(color, uFogColor, clamp((d - uFog.x) / max(0.001, uFog.y - uFog.x), 0.0, 1.0));
    }
    fragColor = vec4(color, base.a);
}
)";

const char* const kShadowVertex = R"(#version 330 core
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

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform int uOrthographic;
out vec4 fragColor;
void main() {
    float e;
    if (uOrthographic != 0) {
        e = vNdc.y * 0.5 + 0.5;
    } else {
        vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
        vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
        e = normalize(b.xyz / b.w - a.xyz / a.w).y;
    }
    vec3 c = mix(uHorizon, uTop, pow(clamp(e, 0.0, 1.0), 0.55));
    c = mix(c, uHorizon * 0.82, clamp(-e * 2.5, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

// Instanced quads: sprites and particles. Shapes are cut in the fragment shader with
// anti-aliased edges.
const char* const kSpriteVertex = R"(#version 330 core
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
flat out float vShape;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aCorner, 0.0, 1.0);
    vUv = aCorner + 0.5;
    vWorldPos = world.xyz;
    vColor = iColor;
    vShape = iParams.x;
    gl_Position = uViewProj * world;
}
)";

const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec3 vWorldPos;
flat in vec4 vColor;
flat in float vShape;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured != 0)
        c *= texture(uTexture, vUv);
    vec2 q = vUv - 0.5;
    float aa = max(fwidth(q.x), fwidth(q.y)) * 1.2;
    float cover = 1.0;
    if (vShape > 2.5) {
        float d = length(q);
        cover = (1.0 - smoothstep(0.5 - aa, 0.5, d)) * smoothstep(0.36 - aa, 0.36, d);
    } else if (vShape > 1.5) {
        cover = 1.0 - smoothstep(0.5 - aa, 0.5, length(q));
    } else if (vShape > 0.5) {
        vec2 e = max(abs(q) - vec2(0.3), 0.0);
        cover = 1.0 - smoothstep(0.2 - aa, 0.2, length(e));
    }
    c.a *= cover;
    if (c.a < 0.003)
        discard;
    if (uFog.z > 0.5) {
        float d = length(vWorldPos - uCameraPos);
        c.rgb = mix(c.rgb, uFogColor, clamp((d - uFog.x) / max(0.001, uFog.y - uFog.x), 0.0, 1.0));
    }
    fragColor = c;
}
)";

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kOverlayVertex = R"(#version 330 core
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

const char* const kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace engine::glsl
