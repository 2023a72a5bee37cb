#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/TextMesh.h"

namespace gw {

class UiFont;

/// One character of laid-out interface text: its code point and its pen position on the
/// baseline, in canvas units from the upper-left corner of the text rectangle (y up, so
/// baselines are negative).
struct UiGlyph {
    char32_t codepoint;
    Vector2 pen;
};

/// What a layout gives: the characters to draw and the height of the block.
struct UiTextBlock {
    std::vector<UiGlyph> glyphs;
    float height = 0;  ///< canvas units from the first line's ascent to the last one's descent
    float width = 0;   ///< canvas units, the longest line
    int lines = 0;
};

/// Breaks UTF-8 text into lines that fit a width: at "\n", at spaces between words, and
/// between any two CJK characters; a word wider than the line is broken where it overflows.
/// Lines are aligned by the anchor's column (left, centre, right).
class UiTextLayout {
public:
    /// lineStep: canvas units between baselines.
    static void Build(UiFont& font, std::string_view text, float fontSize, float lineStep, float width,
                      TextAnchor anchor, UiTextBlock& out);
};

} // namespace gw
