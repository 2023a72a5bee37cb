#include "platform/desktop/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>

#include "platform/io/Log.h"
#include "platform/io/RegularFile.h"
#include "platform/ui/UiFont.h"

namespace gw {

struct FontAtlas::Info {
    stbtt_fontinfo font{};
};

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

constexpr uintmax_t kMaxFontBytes = UiFont::kMaxFontBytes;

} // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, int faceIndex, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontAtlas> {
        if (error) *error = "font " + file.string() + ": " + why;
        return nullptr;
    };
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    // Regular files only, capped: a FIFO or device in a font's place never hangs the start.
    RegularFile::Text read = RegularFile::Read(file, kMaxFontBytes);
    if (!read) {
        if (error) *error = "font " + read.error;  // the reader's message names the file
        return nullptr;
    }
    if (read.text->empty()) return fail("is empty");
    atlas->fontData_.assign(read.text->begin(), read.text->end());
    const unsigned char* bytes = atlas->fontData_.data();
    int faces = stbtt_GetNumberOfFonts(bytes);
    if (faces <= 0) return fail("not a TrueType font or collection");
    if (faceIndex < 0 || faceIndex >= faces) return fail("has no face " + std::to_string(faceIndex));
    atlas->info_ = std::make_unique<Info>();
    int offset = stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&atlas->info_->font, bytes, offset)) return fail("face cannot be read");
    atlas->scale_ = stbtt_ScaleForPixelHeight(&atlas->info_->font, kGlyphPixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&atlas->info_->font, &ascent, &descent, &gap);
    float em = atlas->scale_ / kGlyphPixels;  // font units to em
    atlas->ascent_ = float(ascent) * em;
    atlas->descent_ = float(descent) * em;
    atlas->lineHeight_ = float(ascent - descent + gap) * em;
    atlas->pixels_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    return atlas;
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::HasGlyph(char32_t codepoint) const { return stbtt_FindGlyphIndex(&info_->font, int(codepoint)) != 0; }

Glyph FontAtlas::Get(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g = Render(HasGlyph(codepoint) || !HasGlyph(kReplacement) ? codepoint : kReplacement);
    glyphs_.emplace(codepoint, g);
    return g;
}

Glyph FontAtlas::Render(char32_t codepoint) {
    stbtt_fontinfo& font = info_->font;
    int index = stbtt_FindGlyphIndex(&font, int(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
    Glyph g;
    g.advance = float(advance) * scale_ / kGlyphPixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&font, scale_, index, kPadding, kEdgeValue, kValuePerPixel, &w, &h, &xoff, &yoff);
    if (!sdf) return g;  // a blank: advance only
    int x = 0, y = 0;
    if (!Reserve(w, h, &x, &y)) {
        Log::Warning("font atlas full: cleared and refilled");
        Clear();
        Reserve(w, h, &x, &y);
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[size_t(y + row) * kAtlasSize + size_t(x)], sdf + size_t(row) * size_t(w), size_t(w));
    stbtt_FreeSDF(sdf, nullptr);
    dirtyFirst_ = dirtyFirst_ < 0 ? y : std::min(dirtyFirst_, y);
    dirtyLast_ = std::max(dirtyLast_, y + h);
    // The bitmap's top-left is (xoff, yoff) from the pen, y down; the quad is y up.
    g.min = Vector2{float(xoff), -float(yoff + h)} / kGlyphPixels;
    g.max = Vector2{float(xoff + w), -float(yoff)} / kGlyphPixels;
    g.uvMin = Vector2{float(x), float(y + h)} / float(kAtlasSize);
    g.uvMax = Vector2{float(x + w), float(y)} / float(kAtlasSize);
    g.visible = true;
    return g;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    return float(stbtt_GetCodepointKernAdvance(&info_->font, int(left), int(right))) * scale_ / kGlyphPixels;
}

bool FontAtlas::Reserve(int w, int h, int* x, int* y) {
    if (w > kAtlasSize || h > kAtlasSize) return false;
    if (shelfX_ + w > kAtlasSize) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kAtlasSize) return false;
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    return true;
}

void FontAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyFirst_ = 0;
    dirtyLast_ = kAtlasSize;
    ++generation_;
}

std::optional<std::pair<int, int>> FontAtlas::TakeDirtyRows() {
    if (dirtyFirst_ < 0) return std::nullopt;
    std::pair<int, int> rows{dirtyFirst_, dirtyLast_};
    dirtyFirst_ = dirtyLast_ = -1;
    return rows;
}

} // namespace gw
