#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/TextMesh.h"

namespace gw {

class FontAtlas;

/// One glyph quad of laid-out text, in the text object's local XY plane (world units
/// before the transform's scale), with its atlas coordinates.
struct GlyphQuad {
    Vector2 min, max;
    Vector2 uvMin, uvMax;
};

/// Lays out a TextMesh's UTF-8 text: lines broken at "\n", aligned to each other, the block
/// placed so that its anchor point sits at the local origin. Bytes that are not valid UTF-8
/// show as the replacement glyph.
class TextLayout {
public:
    /// Fills quads (reusing its storage) for the text at the mesh's size, anchor and alignment;
    /// its key hints only when keyHints is set (TextMesh::Shown).
    static void Build(FontAtlas& font, const TextMesh& mesh, std::vector<GlyphQuad>& quads, bool keyHints = true);
    /// Decodes one code point at text[pos] and advances pos past it.
    static char32_t NextCodePoint(std::string_view text, size_t& pos);
};

} // namespace gw
