#include "platform/ui/UiTextLayout.h"

#include <algorithm>

#include "platform/ui/UiFont.h"
#include "platform/ui/Utf8.h"

namespace gw {

namespace {

bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

/// Collects one line's characters, then places them once the line is complete.
struct LineBuilder {
    UiFont& font;
    float em, width, lineStep;
    float align;  ///< 0 left, 0.5 centre, 1 right
    UiTextBlock& out;
    size_t lineStart = 0;  ///< index in out.glyphs
    float x = 0;
    float baseline = 0;
    char32_t previous = 0;
    bool wrapped = false;  ///< the current line began where a long line was broken

    void Finish(bool byWrap = false) {
        wrapped = byWrap;
        // Trailing blanks take no room when the line is aligned.
        float used = x;
        for (size_t i = out.glyphs.size(); i > lineStart && out.glyphs[i - 1].codepoint == U' '; --i)
            used = out.glyphs[i - 1].pen.x;
        out.width = std::max(out.width, used);
        float shift = (width - used) * align;
        for (size_t i = lineStart; i < out.glyphs.size(); ++i) out.glyphs[i].pen += Vector2{shift, baseline};
        ++out.lines;
        baseline -= lineStep;
        lineStart = out.glyphs.size();
        x = 0;
        previous = 0;
    }
    float Advance(char32_t c) const { return (font.Advance(c) + (previous ? font.Kerning(previous, c) : 0)) * em; }
    void Put(char32_t c) {
        float a = Advance(c);
        out.glyphs.push_back({c, {x + (previous ? font.Kerning(previous, c) * em : 0), 0}});
        x += a;
        previous = c;
    }
    /// Places a word (no blanks inside), on a new line when it does not fit on this one.
    void PutWord(std::string_view text, size_t from, size_t to) {
        float w = 0;
        char32_t p = previous;
        for (size_t pos = from; pos < to;) {
            char32_t c = NextCodePoint(text, pos);
            w += font.Advance(c) * em + (p ? font.Kerning(p, c) * em : 0);
            p = c;
        }
        if (x > 0 && x + w > width) {
            DropTrailingBlanks();
            Finish(true);
        }
        for (size_t pos = from; pos < to;) {
            char32_t c = NextCodePoint(text, pos);
            if (c == U' ' && x == 0 && wrapped) continue;  // no blank at the start of a broken line
            if (x > 0 && x + Advance(c) > width) Finish(true);
            Put(c);
        }
    }
    void DropTrailingBlanks() {
        while (out.glyphs.size() > lineStart && out.glyphs.back().codepoint == U' ') {
            x = out.glyphs.back().pen.x;
            out.glyphs.pop_back();
        }
    }
};

} // namespace

void UiTextLayout::Build(UiFont& font, std::string_view text, float fontSize, float lineStep, float width,
                         TextAnchor anchor, UiTextBlock& out) {
    out.glyphs.clear();
    out.lines = 0;
    out.height = out.width = 0;
    if (text.empty()) return;
    float column = float(int(anchor) % 3) * 0.5f;
    LineBuilder line{font, fontSize, width, lineStep, column, out};
    line.baseline = -font.ascent() * fontSize;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t at = pos;
        char32_t c = NextCodePoint(text, pos);
        if (c == U'\n') {
            line.Finish();
        } else if (c == U' ' || BreaksAnywhere(c)) {
            line.PutWord(text, at, pos);
        } else {
            // A word runs to the next blank, line break or CJK character.
            size_t end = pos;
            for (size_t probe = pos; probe < text.size();) {
                size_t here = probe;
                char32_t d = NextCodePoint(text, probe);
                if (d == U' ' || d == U'\n' || BreaksAnywhere(d)) {
                    end = here;
                    break;
                }
                end = probe;
            }
            line.PutWord(text, at, end);
            pos = end;
        }
    }
    line.Finish();
    out.height = (font.ascent() - font.descent()) * fontSize + lineStep * float(out.lines - 1);
}

} // namespace gw
