/*
 * GLSL text for lit meshes, the sky, the sun's depth pass, text, particles and the stretched final
 * picture. The stages work in pairs: a vertex stage's outputs must match its fragment stage's
 * inputs by name and type, and the sprite vertex stage feeds both text and particles. The lit
 * pair's defines decide which of these variables exist, so both stages need the same set. The lit
 * stages look up the depth that the shadow pair draws, so both must get the same light matrix.
 */
#include "platform/desktop/ShaderSources.h"

namespace gw::ShaderSources {

// The matrices fill several attribute locations, one a column: iModel takes 3 to 6 and
// iNormalMatrix 7 to 9, which is why iColor starts at 10. An orthographic camera's view rays are
// parallel, so toEye is one fixed direction there rather than a line to the camera's position. The
// lengths of iModel's columns are the object's scale along its axes: a cube one metre wide scaled
// by 4 in x gets vObject.x from -2 to 2, and a tiling of 0.5 then repeats the texture twice across
// it. The flat outputs are the same at each vertex of an instance, so they need no interpolation.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance (MeshInstance): the object's matrices, colour, emission and whether it
// receives shadows (the emission's fourth component), the texture layer and tiling.
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmission;
layout(location = 12) in vec2 iTexture;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowTexel;
out vec3 vWorld;
#ifdef VERTEX_LIGHTING
// The sun's light on the side of the surface facing the camera, per vertex: exact on flat
// faces, a smooth blend over curved ones.
uniform vec3 uToSun;
uniform vec3 uCameraPosition;
uniform int uOrthographic;
uniform vec3 uCameraForward;
out float vFacing;
#else
out vec3 vNormal;
#endif
out vec4 vLight;
out vec2 vUv;
out vec3 vObject;        // metres in the object's own axes (its scale applied, not its turn)
out vec3 vObjectNormal;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec2 vTexture;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
#ifdef VERTEX_LIGHTING
    vec3 n = normalize(iNormalMatrix * aNormal);
    vec3 toEye = uOrthographic != 0 ? -uCameraForward : uCameraPosition - world.xyz;
    if (dot(n, toEye) < 0.0) n = -n;
    vFacing = max(dot(n, uToSun), 0.0);
#else
    vNormal = iNormalMatrix * aNormal;
#endif
#ifdef SHADOWED
    // The sun's map is read a texel and a half off the surface along its normal: a surface the
    // sun grazes then clears its own texels without the casters being pushed back by their
    // slope (which would carry a wall the sun grazes behind the ground it shades). A texel
    // in metres: the map spans 2 / (its projection's x scale) in x.
    vec3 offset = normalize(iNormalMatrix * aNormal) * (1.5 * uShadowTexel * 2.0 / uLightViewProjection[0][0]);
    vLight = uLightViewProjection * vec4(world.xyz + offset, 1.0);
#else
    vLight = uLightViewProjection * world;
#endif
    vUv = aUv;
    vObject = aPosition * vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vObjectNormal = aNormal;
    vColor = iColor;
    vEmission = iEmission;
    vTexture = iTexture;
    gl_Position = uViewProjection * world;
}
)";

// The normal is turned towards the eye first, then bent by the normal map, and only then used for
// the sun and the point lights. Surfaces the sun does not reach skip the shadow lookup, and
// positions outside the map count as lit. A point light fades as (1 - r * r) squared: 0.56 of its
// strength at half its range, nothing at the full range. Haze reaches one half at the fog distance
// and 0.9 at three times it. Encode's factors add up to 1, so full white stays exactly white.
// POINT_LIGHTS reads n, which VERTEX_LIGHTING does not declare.
const char* const kLitFragment = R"(
in vec3 vWorld;
#ifdef VERTEX_LIGHTING
in float vFacing;
#else
in vec3 vNormal;
#endif
in vec4 vLight;
in vec2 vUv;
in vec3 vObject;
in vec3 vObjectNormal;
flat in vec4 vColor;     // linear
flat in vec4 vEmission;  // linear
flat in vec2 vTexture;   // layer (-1: none), tiling in repeats a metre (0: the mesh's coordinates)
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#ifdef POINT_LIGHTS
const int kMaxPointLights = 12;
uniform int uPointCount;
uniform vec3 uPointPosition[kMaxPointLights];
uniform vec3 uPointColor[kMaxPointLights];
uniform float uPointRange[kMaxPointLights];
// Spot lights: the direction they shine along and the cosines of the cone's outer and
// inner half-angles; a point light has an outer cosine below -1 (no cone).
uniform vec3 uPointDirection[kMaxPointLights];
uniform vec2 uPointCone[kMaxPointLights];
#endif
uniform vec3 uCameraPosition;
uniform int uOrthographic;
uniform vec3 uCameraForward;
uniform int uShadows;  // the pass has a shadow map; each instance may still opt out
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform mediump sampler2DArray uTextures;
#ifdef NORMAL_MAPS
// The normal maps (linear, x along u, y along v, z out of the surface) and, per base-colour
// layer, the layer of its normal map (-1: none).
const int kNormalTable = 32;
uniform mediump sampler2DArray uNormalMaps;
uniform float uNormalLayer[kNormalTable];
#endif
uniform vec3 uFogColor;    // linear, the horizon's haze
uniform float uFogDensity; // 1 / (fog distance)^2 per square metre; 0: no fog
out vec4 fragColor;

float Sunlit(float facing) {
#ifndef SHADOWED
    return 1.0;
#else
    if (uShadows == 0 || vEmission.a < 0.5) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return 1.0;
    // Surfaces turned away from the sun need a larger bias against self-shadowing. Each
    // lookup blends its 2x2 nearest tests through the comparison sampler's linear filter;
    // SOFT_SHADOWS takes two, half a texel either side, so an edge fades over two texels.
    float bias = uShadowTexel * mix(3.0, 1.0, facing);
#ifdef SOFT_SHADOWS
    vec2 o = vec2(uShadowTexel * 0.75, uShadowTexel * 0.25);
    return 0.5 * (texture(uShadowMap, vec3(p.xy + o, p.z - bias)) + texture(uShadowMap, vec3(p.xy - o, p.z - bias)));
#else
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#endif
#endif
}

#ifdef POINT_LIGHTS
vec3 PointLight(int i, vec3 n) {
    vec3 d = uPointPosition[i] - vWorld;
    vec3 l = normalize(d);
    float r = length(d) / uPointRange[i];
    float falloff = clamp(1.0 - r * r, 0.0, 1.0);
    vec2 cone = uPointCone[i];
    float inCone = cone.x < -1.0 ? 1.0 : smoothstep(cone.x, cone.y, dot(-l, uPointDirection[i]));
    return uPointColor[i] * max(dot(n, l), 0.0) * falloff * falloff * inCone;
}
#endif

// The surface's base colour: the instance's, times its texture where it has one. Tiling
// lays the texture in metres on the plane across the face's main axis, in the object's own
// axes, so that it moves with the object (v runs down walls).
// Without TEXTURED (the program for untextured copies) the colour is the instance's alone:
// a software rasteriser runs every branch of a shader for every pixel, so a copy without a
// texture would otherwise pay for the texture lookup it does not show.
// The texture coordinates of a textured copy.
vec2 TextureUv() {
    vec2 uv = vUv;
    if (vTexture.y > 0.0) {
        vec3 a = abs(vObjectNormal), p = vObject;
        uv = a.y >= a.x && a.y >= a.z ? p.xz : a.x >= a.z ? vec2(p.z, -p.y) : vec2(p.x, -p.y);
        uv *= vTexture.y;
    }
    return uv;
}

vec3 BaseColor() {
#ifndef TEXTURED
    return vColor.rgb;
#else
    if (vTexture.x < 0.0) return vColor.rgb;
    return vColor.rgb * texture(uTextures, vec3(TextureUv(), vTexture.x)).rgb;
#endif
}

#ifdef NORMAL_MAPS
// The surface normal `n` (unit, facing the camera) turned by the copy's normal map, where its
// texture has one. The tangent frame comes from how the world position and the texture
// coordinates change across the screen, so meshes carry no tangents: the frame's axes are the
// world directions in which u and v grow, scaled alike so that the map's slopes keep their
// proportions.
vec3 MappedNormal(vec3 n) {
    int layer = int(vTexture.x);
    if (vTexture.x < 0.0 || layer >= kNormalTable) return n;
    float normalLayer = uNormalLayer[layer];
    if (normalLayer < 0.0) return n;
    vec2 uv = TextureUv();
    vec3 dpx = dFdx(vWorld), dpy = dFdy(vWorld);
    vec2 duvx = dFdx(uv), duvy = dFdy(uv);
    vec3 perpY = cross(dpy, n), perpX = cross(n, dpx);
    vec3 t = perpY * duvx.x + perpX * duvy.x;
    vec3 b = perpY * duvx.y + perpX * duvy.y;
    float scale = max(dot(t, t), dot(b, b));
    if (scale <= 0.0) return n;  // coordinates that do not change across the pixel
    vec3 m = texture(uNormalMaps, vec3(uv, normalLayer)).xyz * 2.0 - 1.0;
    return normalize(mat3(t * inversesqrt(scale), b * inversesqrt(scale), n) * m);
}
#endif

// Linear light to the display's sRGB, within half a percent: three square roots cost a
// software rasteriser far less than the exact curve's power.
vec3 Encode(vec3 c) {
    vec3 s1 = sqrt(clamp(c, 0.0, 1.0)), s2 = sqrt(s1), s3 = sqrt(s2);
    return 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;
}

void main() {
#ifdef FLAT
    // The interface over the world (orthographic): the environment light and the sun in
    // display values, as its colours are authored to show exactly; no texture, fog or shadow.
    vec3 f = normalize(vNormal);
    if (dot(f, uCameraForward) > 0.0) f = -f;
    float lit = max(dot(f, uToSun), 0.0);
    fragColor = vec4(vColor.rgb * (uAmbient + uSunColor * lit) + vEmission.rgb, vColor.a);
    return;
#endif
    vec3 toEye = uOrthographic != 0 ? -uCameraForward : uCameraPosition - vWorld;
#ifdef VERTEX_LIGHTING
    float facing = vFacing;
#else
    vec3 n = normalize(vNormal);
    if (dot(n, toEye) < 0.0) n = -n;
#ifdef NORMAL_MAPS
    n = MappedNormal(n);
#endif
    float facing = max(dot(n, uToSun), 0.0);
#endif
    vec3 light = uAmbient + uSunColor * facing * (facing > 0.0 ? Sunlit(facing) : 0.0);
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) light += PointLight(i, n);
#endif
    vec3 c = BaseColor() * light + vEmission.rgb;
    // Haze grows with the square of the distance: x / (1 + x) of it at x = (d / fog distance)^2.
    float x = dot(toEye, toEye) * uFogDensity;
    c = mix(c, uFogColor, x / (1.0 + x));
    fragColor = vec4(Encode(c), vColor.a);
}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so a single triangle covers the
// screen without a vertex buffer and without a diagonal seam. With z equal to w the depth is
// exactly 1: over a depth buffer cleared to 1, the sky shows only if the depth test accepts equal
// values.
const char* const kSkyVertex = R"(#version 330 core
// A triangle over the whole screen at the far plane: drawn after the opaque meshes, it
// shades only what they left uncovered.
out vec2 vNdc;
void main() {
    vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// The pixel's point on the far plane, less the camera's position, gives the view direction, and
// its y is the sine of the elevation. The sky colour is 91 percent reached at e = 0.1, as 1 -
// exp(-2.4). Multiplying complex numbers adds their angles, so z5 = z3 * z2 stands for 5a; whole
// multiples of the azimuth make the ridge close on itself without a step. The lower bound on the
// length avoids dividing by zero when looking straight up or down. The hills come after the sun so
// that they hide it, and the nearer ridge last so that it covers the farther.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;   // linear: the sky colour, reached a little above the horizon
uniform vec3 uHorizon;  // linear: the haze at the horizon (also the fog's colour)
uniform vec3 uLand;     // linear: the far country below the horizon
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;

vec3 Encode(vec3 c) {  // as the meshes' (kLitFragment)
    vec3 s1 = sqrt(clamp(c, 0.0, 1.0)), s2 = sqrt(s1), s3 = sqrt(s2);
    return 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;
}

vec2 Times(vec2 a, vec2 b) { return vec2(a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x); }
// sin(k a + p) from (cos k a, sin k a).
float Sine(vec2 zk, float p) { return zk.y * cos(p) + zk.x * sin(p); }

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float e = dir.y;
    // A ridge of low hills all round, two layers, the nearer darker: sums of sin(k a + p) over
    // the azimuth a. The multiples of a come from powers of (cos a, sin a) taken as a complex
    // number, which costs a software rasteriser far less than an arc tangent and six sines.
    vec2 z = dir.xz / max(length(dir.xz), 1e-6);
    vec2 z2 = Times(z, z), z3 = Times(z2, z), z4 = Times(z2, z2), z5 = Times(z3, z2), z7 = Times(z5, z2);
    vec2 z11 = Times(z7, z4), z17 = Times(Times(z11, z4), z2), z29 = Times(z17, Times(z11, z));
    float ridge = 0.035 + 0.018 * Sine(z3, 1.3) + 0.011 * Sine(z7, 0.4) + 0.005 * Sine(z17, 2.1);
    float nearRidge = 0.018 + 0.012 * Sine(z5, 2.6) + 0.006 * Sine(z11, 1.1) + 0.003 * z29.y;
    vec3 c = mix(uHorizon, uZenith, 1.0 - exp(-24.0 * max(e, 0.0)));
    float toSun = max(dot(dir, uToSun), 0.0);
    float s2 = toSun * toSun, s4 = s2 * s2, s12 = s4 * s4 * s4;
    c += uSunColor * (0.25 * s12 + 0.6 * smoothstep(0.9993, 0.9996, toSun));
    if (e < ridge) c = mix(uLand, uHorizon, 0.55);
    if (e < nearRidge) c = mix(uLand, uHorizon, 0.3);
    fragColor = vec4(Encode(c), 1.0);
}
)";

// Reads the position and the model matrix from the same locations as kLitVertex, so a mesh's
// attributes can be laid out once for both. The matrix must be the one the lit stage uses, or its
// depth comparison would look in the wrong place.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * iModel * vec4(aPosition, 1.0); }
)";

// Empty on purpose: the rasteriser writes the depth by itself, and ShadowMap's framebuffer has no
// colour buffer to write to.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// There is no model matrix here, so the quads' corners must already be in world space. Texture
// coordinates and colour pass through untouched for kTextFragment or kParticleFragment to
// interpret.
const char* const kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The atlas's red channel holds the distance field, with values above uField.x inside the glyph.
// The blend's width follows the text's size on screen: at 4 atlas texels a pixel and a change of
// 0.05 per texel, halfBand is 0.25 * 4 * 0.05 = 0.05, so an outline at 0.5 blends from 0.45 to
// 0.55. The floor of half an 8-bit step keeps smoothstep's two edges apart when text is greatly
// magnified, as its result is undefined where they meet. Nearly clear pixels are discarded, so
// they write neither colour nor depth.
const char* const kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform vec2 uField;  // the outline's value, and the value's change per atlas pixel
out vec4 fragColor;
float Coverage(vec2 uv, float halfBand) {
    return smoothstep(uField.x - halfBand, uField.x + halfBand, textureLod(uAtlas, uv, 0.0).r);
}
void main() {
    // The pixel's footprint in the atlas. Small text is minified several times, and one
    // sample per pixel can fall between the texels of a thin stroke and miss it whole, so
    // four taps on a rotated grid over the footprint average the pixel's coverage; each tap
    // blends over a quarter of a pixel.
    vec2 dx = dFdx(vUv), dy = dFdy(vUv);
    vec2 texels = vec2(textureSize(uAtlas, 0));
    float span = 0.5 * (length(dx * texels) + length(dy * texels));
    float halfBand = max(0.25 * span * uField.y, 0.5 / 255.0);
    float a = 0.25 * (Coverage(vUv + dx * 0.125 + dy * 0.375, halfBand) +
                      Coverage(vUv - dx * 0.375 + dy * 0.125, halfBand) +
                      Coverage(vUv + dx * 0.375 - dy * 0.125, halfBand) +
                      Coverage(vUv - dx * 0.125 - dy * 0.375, halfBand));
    a *= vColor.a;
    if (a < 0.01) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Expects texture coordinates from 0 to 1 across the quad, which makes r 0 at the centre, 1 at the
// middle of each side and about 1.41 in the corners. The disc has its full alpha up to r = 0.5,
// half of it at 0.75 and none from 1, so the corners are discarded and the square never shows.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = (1.0 - smoothstep(0.5, 1.0, r)) * vColor.a;
    if (a < 0.01) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Vertices 0 to 3 give (0, 0), (1, 0), (0, 1) and (1, 1), the order a four-vertex triangle strip
// needs to fill the screen. Texture row 0 lands at the bottom, as OpenGL rendered it, so the
// picture needs no flip.
const char* const kPresentVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vUv = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Copies the colour without encoding it, because the lit and sky stages have already written
// display values; a second encoding would wash the picture out. How texels blend when stretched is
// left to the texture's own filter.
const char* const kPresentFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

} // namespace gw::ShaderSources
