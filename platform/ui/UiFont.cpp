#include "platform/ui/UiFont.h"

#include "platform/ui/FontBytes.h"

#include <stb_truetype.h>


namespace gw {

struct UiFont::Info {
    stbtt_fontinfo font{};
};

std::unique_ptr<UiFont> UiFont::Load(const std::filesystem::path& file, int face, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<UiFont> {
        if (error) *error = "font " + file.string() + ": " + why;
        return nullptr;
    };
    std::unique_ptr<UiFont> font(new UiFont());
    // Read whole in one go (the shipped font is 5 MB: a stream read byte by byte took a tenth
    // of the start to the first frame), regular files only and capped, and shared with the
    // glyph atlas when the renderer has read it already.
    std::string why;
    font->data_ = FontBytes::Read(file, kMaxFontBytes, &why);
    if (!font->data_) return fail("cannot be read (" + why + ")");
    const auto* bytes = reinterpret_cast<const unsigned char*>(font->data_->data());
    if (font->data_->empty() || stbtt_GetNumberOfFonts(bytes) <= face || face < 0) return fail("has no face " + std::to_string(face));
    font->info_ = std::make_unique<Info>();
    int offset = stbtt_GetFontOffsetForIndex(bytes, face);
    if (offset < 0 || !stbtt_InitFont(&font->info_->font, bytes, offset)) return fail("face cannot be read");
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info_->font, &ascent, &descent, &gap);
    // The em is the ascent-to-descent height, as the glyph atlas renders it.
    font->unitsToEm_ = 1.0f / float(ascent - descent);
    font->ascent_ = float(ascent) * font->unitsToEm_;
    font->descent_ = float(descent) * font->unitsToEm_;
    font->lineHeight_ = float(ascent - descent + gap) * font->unitsToEm_;
    return font;
}

// Defined here because unique_ptr needs the complete Info to delete it.
UiFont::~UiFont() = default;

float UiFont::Advance(char32_t c) {
    auto it = advances_.find(c);
    if (it != advances_.end()) return it->second;
    int advance = 0, bearing = 0;
    int glyph = stbtt_FindGlyphIndex(&info_->font, int(c));
    // Glyph 0 means the face lacks the character; the width of U+FFFD stands in, or that of glyph
    // 0 if this is missing too. The result is cached under the requested character.
    if (glyph == 0) glyph = stbtt_FindGlyphIndex(&info_->font, 0xFFFD);
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
    return advances_[c] = float(advance) * unitsToEm_;
}

float UiFont::Kerning(char32_t left, char32_t right) const {
    return float(stbtt_GetCodepointKernAdvance(&info_->font, int(left), int(right))) * unitsToEm_;
}

} // namespace gw
