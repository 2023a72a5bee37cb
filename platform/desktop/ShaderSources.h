#pragma once

namespace gw {

/// GLSL 3.30 core sources of the renderer's programs.
namespace ShaderSources {

/// Meshes: base colour (times a layer of the texture array), lit in linear light by a sun
/// with soft-edged shadows from a shadow map, ambient light and emission, faded into the
/// horizon's haze with distance, written as sRGB (FLAT: the interface cameras' variant, lit
/// by the environment and the sun in display values, as the overlay's colours are authored); with
/// POINT_LIGHTS defined also up to kMaxPointLights point and spot lights (a separate program: a
/// loop over lights is costly in software renderers, and most views have none). Both faces
/// are drawn and lit from the side facing the camera. TEXTURED: the program for copies with a
/// texture layer, SHADOWED: for copies that may lie in the sun's map and take shadows; without
/// them the texture or the shadow map is not read at all (see MeshBatches' variants).
/// VERTEX_LIGHTING (not with POINT_LIGHTS or FLAT): the sun's light on a surface is found per
/// vertex, for software rasterisers, where per-pixel work costs the most. NORMAL_MAPS (with
/// TEXTURED, per-pixel lighting only): a texture with a normal map turns the lit normal by
/// it, in a tangent frame found from screen-space derivatives. Neither stage's
/// source has a version line: kLitVersion goes first, then the defines (the same for both).
inline constexpr int kMaxPointLights = 12;
/// Base-colour layers that can have a normal map (the fragment stage's kNormalTable).
inline constexpr int kNormalTable = 32;
inline constexpr const char* kLitVersion = "#version 330 core\n";
extern const char* const kLitVertex;
extern const char* const kLitFragment;
/// The sky behind a perspective camera that clears with "sky": a gradient from the horizon's
/// haze to the sky colour, the sun's glow, and a ridge of far hills below the horizon.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Textured coloured quads; the fragment stage says what the texture is.
extern const char* const kSpriteVertex;
/// Distance-field glyphs.
extern const char* const kTextFragment;
/// Soft round particles, no texture.
extern const char* const kParticleFragment;

/// A quad covering the screen (no vertex buffer: from gl_VertexID, as a strip of two
/// triangles) that shows a texture.
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;

} // namespace ShaderSources

} // namespace gw
