/*
 * Turns the glyphs of one TrueType face into signed distance fields on demand and packs them into
 * a single square atlas. Load must succeed first; after that Get serves from the cache or has
 * Render draw the glyph, Reserve find it a place and the dirty row range grow until TakeDirtyRows
 * hands it over. A full atlas is cleared and its generation raised, which makes texture
 * coordinates handed out earlier stale. SavePrepared and LoadPrepared carry the glyph table,
 * packing position and pixels between runs, in one field order that both must share.
 */
#include "platform/desktop/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/io/Log.h"
#include "platform/io/RegularFile.h"
#include "platform/ui/FontBytes.h"
#include "platform/ui/UiFont.h"

namespace gw {

// stb_truetype keeps pointers into the font bytes instead of copying them, so fontData_ has to
// stay alive and unchanged as long as this is used.
struct FontAtlas::Info {
    stbtt_fontinfo font{};
};

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

constexpr uintmax_t kMaxFontBytes = UiFont::kMaxFontBytes;

/// A prepared atlas file: "GWGLYPH1", then little-endian fields (Writer / Reader below).
constexpr char kPreparedMagic[8] = {'G', 'W', 'G', 'L', 'Y', 'P', 'H', '1'};
/// The largest prepared file: every row of the atlas and a generous glyph table.
constexpr uintmax_t kMaxPreparedBytes = uintmax_t(FontAtlas::kAtlasSize) * FontAtlas::kAtlasSize + (4u << 20);

struct Writer {
    std::string out;
    template <typename T> void Put(T v) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        out.append(bytes, sizeof(T));
    }
};

// A short read clears ok for good and yields zeros from then on, so a caller can take several
// fields and test ok once. The position never passes the end, which keeps the subtraction in Take
// from wrapping.
struct Reader {
    std::string_view in;
    size_t at = 0;
    bool ok = true;
    template <typename T> T Take() {
        T v{};
        if (!ok || in.size() - at < sizeof(T)) {
            ok = false;
            return v;
        }
        std::memcpy(&v, in.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
};

/// FNV-1a over 64-bit words (and the tail bytes): a font of several megabytes in well under
/// a millisecond, and any changed byte changes it.
uint64_t Fingerprint(std::string_view bytes, int face) {
    // The face index goes into the seed, so two faces of one collection file get different
    // fingerprints.
    uint64_t h = 14695981039346656037ull ^ uint64_t(face);
    constexpr uint64_t kPrime = 1099511628211ull;
    size_t i = 0;
    // A 20-byte input is hashed as two 8-byte words here and four single bytes in the next loop.
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * kPrime;
    }
    for (; i < bytes.size(); ++i) h = (h ^ uint8_t(bytes[i])) * kPrime;
    return (h ^ uint64_t(bytes.size())) * kPrime;
}

} // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, int faceIndex, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<FontAtlas> {
        if (error) *error = "font " + file.string() + ": " + why;
        return nullptr;
    };
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    // Regular files only, capped: a FIFO or device in a font's place never hangs the start.
    // The interface's text metrics read the same file: it is read once for both.
    std::string why;
    atlas->fontData_ = FontBytes::Read(file, kMaxFontBytes, &why);
    if (!atlas->fontData_) {
        if (error) *error = "font " + why;  // the reader's message names the file
        return nullptr;
    }
    // stb_truetype is given no length and reads the header straight away, so empty data must be
    // turned down before it.
    if (atlas->fontData_->empty()) return fail("is empty");
    const auto* bytes = reinterpret_cast<const unsigned char*>(atlas->fontData_->data());
    int faces = stbtt_GetNumberOfFonts(bytes);
    if (faces <= 0) return fail("not a TrueType font or collection");
    if (faceIndex < 0 || faceIndex >= faces) return fail("has no face " + std::to_string(faceIndex));
    atlas->info_ = std::make_unique<Info>();
    int offset = stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&atlas->info_->font, bytes, offset)) return fail("face cannot be read");
    atlas->scale_ = stbtt_ScaleForPixelHeight(&atlas->info_->font, kGlyphPixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&atlas->info_->font, &ascent, &descent, &gap);
    // The em here is the ascent-to-descent height. With ascent 1600, descent -400 and gap 100, a
    // font unit is 1/2000 em, giving 0.8, -0.2 and a line height of 1.05.
    float em = atlas->scale_ / kGlyphPixels;  // font units to em
    atlas->ascent_ = float(ascent) * em;
    atlas->descent_ = float(descent) * em;
    atlas->lineHeight_ = float(ascent - descent + gap) * em;
    atlas->pixels_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    atlas->face_ = faceIndex;
    return atlas;
}

// Defined here because destroying the Info pointer needs the complete type.
FontAtlas::~FontAtlas() = default;

// Index 0 is the font's missing-glyph shape, so it counts as not found.
bool FontAtlas::HasGlyph(char32_t codepoint) const { return stbtt_FindGlyphIndex(&info_->font, int(codepoint)) != 0; }

Glyph FontAtlas::Get(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    // A character the font lacks is drawn as the replacement character; if the font lacks that
    // too, the font's own missing-glyph shape is used.
    Glyph g = Render(HasGlyph(codepoint) || !HasGlyph(kReplacement) ? codepoint : kReplacement);
    // Stored only after Render, which may clear the whole table, and under the requested code
    // point, so a missing character is resolved once.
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
    // The range is half-open and covers everything drawn since the last TakeDirtyRows: rows 0 to
    // 40 followed by 41 to 70 become 0 to 70. A negative first row means nothing is pending.
    dirtyFirst_ = dirtyFirst_ < 0 ? y : std::min(dirtyFirst_, y);
    dirtyLast_ = std::max(dirtyLast_, y + h);
    // The bitmap's top-left is (xoff, yoff) from the pen, y down; the quad is y up.
    g.min = Vector2{float(xoff), -float(yoff + h)} / kGlyphPixels;
    // With yoff -40 and h 50 the quad reaches from 10 pixels below the baseline to 40 above it,
    // before the division.
    g.max = Vector2{float(xoff + w), -float(yoff)} / kGlyphPixels;
    // The minimum corner is the bottom of the quad and so takes the bitmap's last row, which makes
    // uvMin.y larger than uvMax.y.
    g.uvMin = Vector2{float(x), float(y + h)} / float(kAtlasSize);
    g.uvMax = Vector2{float(x + w), float(y)} / float(kAtlasSize);
    g.visible = true;
    return g;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    return float(stbtt_GetCodepointKernAdvance(&info_->font, int(left), int(right))) * scale_ / kGlyphPixels;
}

uint64_t FontAtlas::fontFingerprint() const { return Fingerprint(*fontData_, face_); }

void FontAtlas::Prepare(const std::u32string& codepoints) {
    // If the atlas fills up midway, Get clears it and the glyphs drawn earlier in this loop are
    // dropped.
    for (char32_t c : codepoints) Get(c);
}

std::string FontAtlas::SavePrepared() const {
    Writer w;
    w.out.append(kPreparedMagic, sizeof kPreparedMagic);
    w.Put(uint64_t(fontFingerprint()));
    w.Put(int32_t(kAtlasSize));
    w.Put(float(kGlyphPixels));
    w.Put(int32_t(kPadding));
    w.Put(int32_t(kEdgeValue));
    w.Put(uint64_t(generation_));
    // In code point order, so that the same atlas always writes the same bytes.
    std::vector<std::pair<char32_t, Glyph>> glyphs(glyphs_.begin(), glyphs_.end());
    std::sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    w.Put(uint32_t(glyphs.size()));
    for (const auto& [c, g] : glyphs) {
        w.Put(uint32_t(c));
        w.Put(uint8_t(g.visible));
        for (float v : {g.advance, g.min.x, g.min.y, g.max.x, g.max.y, g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y}) w.Put(v);
    }
    // The packing position is saved too, so that a loaded atlas goes on placing new glyphs after
    // the stored ones.
    w.Put(int32_t(shelfX_));
    w.Put(int32_t(shelfY_));
    w.Put(int32_t(shelfHeight_));
    // Rows below the current shelf are still blank and are left out. The shelf height includes a
    // spacing row, so the sum can be one more than the atlas height and is capped.
    const int rows = std::min(kAtlasSize, shelfY_ + shelfHeight_);
    w.Put(int32_t(rows));
    w.out.append(reinterpret_cast<const char*>(pixels_.data()), size_t(rows) * kAtlasSize);
    return w.out;
}

bool FontAtlas::LoadPrepared(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "glyph atlas " + file.string() + ": " + why;
        return false;
    };
    // Loading replaces the table, the packing position and the top rows, so it is accepted only
    // before the first glyph or clear.
    if (!glyphs_.empty() || generation_ != 0) return fail("the atlas already holds glyphs");
    RegularFile::Text read = RegularFile::Read(file, kMaxPreparedBytes);
    if (!read) {
        if (error) *error = "glyph atlas " + read.error;
        return false;
    }
    Reader r{*read.text};
    if (r.in.size() < sizeof kPreparedMagic || std::memcmp(r.in.data(), kPreparedMagic, sizeof kPreparedMagic) != 0)
        return fail("not a glyph atlas file");
    r.at = sizeof kPreparedMagic;
    if (r.Take<uint64_t>() != fontFingerprint()) return fail("made from another font");
    if (r.Take<int32_t>() != kAtlasSize || r.Take<float>() != kGlyphPixels || r.Take<int32_t>() != kPadding ||
        r.Take<int32_t>() != kEdgeValue)
        return fail("made with other atlas settings");
    r.Take<uint64_t>();  // the generation it was saved at: this atlas starts its own count
    const uint32_t count = r.Take<uint32_t>();
    constexpr size_t kGlyphBytes = 4 + 1 + 9 * 4;
    // Checked before reserving memory: a glyph takes 41 bytes, so 100 remaining bytes allow a
    // count of at most 2.
    if (!r.ok || count > (r.in.size() - r.at) / kGlyphBytes) return fail("damaged (glyph table)");
    // Filled on the side and moved in after the last check, so a rejected file leaves the atlas as
    // it was.
    std::unordered_map<char32_t, Glyph> glyphs;
    glyphs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto c = char32_t(r.Take<uint32_t>());
        Glyph g;
        g.visible = r.Take<uint8_t>() != 0;
        for (float* v : {&g.advance, &g.min.x, &g.min.y, &g.max.x, &g.max.y, &g.uvMin.x, &g.uvMin.y, &g.uvMax.x, &g.uvMax.y})
            *v = r.Take<float>();
        glyphs.emplace(c, g);
    }
    // shelfX may be as much as kAtlasSize + 1, because Reserve adds a spacing column even after a
    // glyph that ends at the right edge.
    const int32_t shelfX = r.Take<int32_t>(), shelfY = r.Take<int32_t>(), shelfHeight = r.Take<int32_t>();
    const int32_t rows = r.Take<int32_t>();
    if (!r.ok || shelfX < 0 || shelfX > kAtlasSize + 1 || shelfY < 0 || shelfHeight < 0 || rows < 0 ||
        rows > kAtlasSize || shelfY + shelfHeight > kAtlasSize + 1 || std::min(kAtlasSize, shelfY + shelfHeight) != rows)
        return fail("damaged (packing)");
    // The pixels must fill the rest of the file exactly; both missing and trailing bytes are
    // refused.
    if (r.in.size() - r.at != size_t(rows) * kAtlasSize) return fail("damaged (pixels)");
    std::memcpy(pixels_.data(), r.in.data() + r.at, size_t(rows) * kAtlasSize);
    glyphs_ = std::move(glyphs);
    shelfX_ = shelfX;
    shelfY_ = shelfY;
    shelfHeight_ = shelfHeight;
    // Marks the loaded rows as changed, so the next TakeDirtyRows reports them.
    if (rows > 0) {
        dirtyFirst_ = 0;
        dirtyLast_ = rows;
    }
    return true;
}

// Places glyphs left to right on a shelf as high as its tallest glyph, and opens a new shelf below
// when the width runs out. On failure x and y are not written.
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
    // Keeps one blank column and row between neighbours: after a 30 by 40 glyph at the origin the
    // next one starts at x 31, and the next shelf at y 41 or lower.
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h + 1);
    return true;
}

void FontAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    // Every row is marked, because the old glyphs have to vanish from the consumer's copy as well.
    dirtyFirst_ = 0;
    dirtyLast_ = kAtlasSize;
    // Tells holders of earlier Glyph values that their texture coordinates no longer match the
    // atlas.
    ++generation_;
}

// Hands over the pending half-open row range and resets it, so a second call without new drawing
// returns nothing.
std::optional<std::pair<int, int>> FontAtlas::TakeDirtyRows() {
    if (dirtyFirst_ < 0) return std::nullopt;
    std::pair<int, int> rows{dirtyFirst_, dirtyLast_};
    dirtyFirst_ = dirtyLast_ = -1;
    return rows;
}

} // namespace gw
