#include "platform/desktop/TextLayout.h"

#include <algorithm>
#include <string>

#include "platform/desktop/FontAtlas.h"
#include "platform/ui/Utf8.h"

namespace gw {

namespace {

/// Where the anchor puts the block: fractions of its width and height from its top-left.
Vector2 AnchorFraction(TextAnchor a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

float AlignmentFraction(TextAlignment a) { return a == TextAlignment::Left ? 0.0f : a == TextAlignment::Center ? 0.5f : 1.0f; }

/// Width in em of the line starting at pos (up to the next "\n").
float LineWidth(FontAtlas& font, std::string_view text, size_t pos) {
    float width = 0;
    char32_t previous = 0;
    while (pos < text.size() && text[pos] != '\n') {
        char32_t c = TextLayout::NextCodePoint(text, pos);
        if (previous) width += font.Kerning(previous, c);
        width += font.Get(c).advance;
        previous = c;
    }
    return width;
}

} // namespace

char32_t TextLayout::NextCodePoint(std::string_view s, size_t& pos) { return gw::NextCodePoint(s, pos); }

void TextLayout::Build(FontAtlas& font, const TextMesh& mesh, std::vector<GlyphQuad>& quads, bool keyHints) {
    quads.clear();
    static std::string shown;  // the texts with key hints, kept from frame to frame
    std::string_view text = TextMesh::Shown(mesh.text, keyHints, shown);
    if (text.empty()) return;
    float em = mesh.characterSize * float(mesh.fontSize) / 100.0f;  // world units per em
    float lineStep = mesh.lineHeight();
    int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    float blockWidth = 0;
    for (size_t pos = 0;;) {
        blockWidth = std::max(blockWidth, LineWidth(font, text, pos) * em);
        pos = text.find('\n', pos);
        if (pos == std::string_view::npos) break;
        ++pos;
    }
    // The block runs from the first line's ascent down to the last line's descent.
    float blockHeight = (font.ascent() - font.descent()) * em + lineStep * float(lines - 1);
    Vector2 anchor = AnchorFraction(mesh.anchor);
    float left = -anchor.x * blockWidth;
    float baseline = anchor.y * blockHeight - font.ascent() * em;
    float align = AlignmentFraction(mesh.alignment);
    size_t pos = 0;
    while (pos <= text.size()) {
        float x = left + (blockWidth - LineWidth(font, text, pos) * em) * align;
        char32_t previous = 0;
        while (pos < text.size() && text[pos] != '\n') {
            char32_t c = NextCodePoint(text, pos);
            if (previous) x += font.Kerning(previous, c) * em;
            Glyph g = font.Get(c);
            if (g.visible)
                quads.push_back({{x + g.min.x * em, baseline + g.min.y * em}, {x + g.max.x * em, baseline + g.max.y * em},
                                 g.uvMin, g.uvMax});
            x += g.advance * em;
            previous = c;
        }
        ++pos;  // past the "\n" (or the end)
        baseline -= lineStep;
    }
}

} // namespace gw
