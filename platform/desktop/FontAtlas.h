#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/FontFiles.h"

namespace gw {

/// Where one glyph sits in the atlas and how it is placed on a line. Lengths are in em
/// (multiples of the font size), y up from the baseline.
struct Glyph {
    float advance = 0;
    Vector2 min, max;   ///< quad corners relative to the pen position on the baseline
    Vector2 uvMin, uvMax;
    bool visible = false;  ///< false for blanks: nothing to draw, only the advance
};

/// Glyphs of one TrueType font (or one face of a collection) rendered on demand as signed
/// distance fields into a square single-channel atlas, so that 3D text stays sharp at any
/// size. The atlas is CPU memory; the renderer uploads the rows that changed.
///
/// When the atlas is full it is cleared and refilled by later requests: glyphs taken before
/// then are stale, which generation() tells.
class FontAtlas {
public:
    static constexpr int kAtlasSize = 2048;  ///< pixels per side
    static constexpr float kGlyphPixels = 48;  ///< em height in atlas pixels
    static constexpr int kPadding = 6;  ///< distance-field margin around each glyph, pixels
    /// Distance-field value at the glyph outline (inside is brighter).
    static constexpr uint8_t kEdgeValue = 128;
    /// How much the field's value changes per atlas pixel of distance from the outline.
    static constexpr float kValuePerPixel = float(kEdgeValue) / float(kPadding);
    /// The text shader's uField: the outline's value and the change per atlas pixel, both as
    /// the sampled texture gives them (0 to 1).
    static constexpr Vector2 kShaderField{float(kEdgeValue) / 255.0f, kValuePerPixel / 255.0f};

    /// Reads the font; faceIndex picks the face of a collection (.ttc).
    static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& file, int faceIndex, std::string* error);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The glyph for a code point, rendered into the atlas the first time it is asked for.
    /// Code points the font lacks give its replacement glyph.
    Glyph Get(char32_t codepoint);
    /// Extra advance between two glyphs, em.
    float Kerning(char32_t left, char32_t right) const;
    float ascent() const { return ascent_; }       ///< em above the baseline
    float descent() const { return descent_; }     ///< em below the baseline (negative)
    float lineHeight() const { return lineHeight_; }  ///< em from one baseline to the next
    bool HasGlyph(char32_t codepoint) const;

    /// Renders every code point of the list (in the list's order) that is not yet in the atlas.
    void Prepare(const std::u32string& codepoints);
    /// The atlas as it stands, glyph places and pixels, for a file of glyphs made ahead of the
    /// run (tools/glyphgen): only the rows in use are kept, and the file names the font it was
    /// made from, so that a different font never takes its glyphs.
    std::string SavePrepared() const;
    /// Takes the glyphs of a file SavePrepared() wrote into an empty atlas, so that the first
    /// frames draw text without rendering distance fields. False, with the reason, when the
    /// file cannot be read, is damaged or was made from another font or other atlas settings:
    /// the atlas is then left empty and renders glyphs on demand as before.
    bool LoadPrepared(const std::filesystem::path& file, std::string* error);
    /// A fingerprint of the font's bytes and face.
    uint64_t fontFingerprint() const;

    const uint8_t* pixels() const { return pixels_.data(); }
    /// Rows [first, last) written since the last call, or nullopt when nothing changed.
    std::optional<std::pair<int, int>> TakeDirtyRows();
    /// Increases whenever the atlas was cleared.
    uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }

private:
    FontAtlas() = default;
    Glyph Render(char32_t codepoint);
    bool Reserve(int w, int h, int* x, int* y);
    void Clear();

    struct Info;
    std::unique_ptr<Info> info_;
    std::shared_ptr<const std::string> fontData_;  ///< the file, which stb_truetype reads in place
    std::vector<uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float scale_ = 1;  ///< font units to atlas pixels
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;  ///< shelf packer cursor
    int dirtyFirst_ = -1, dirtyLast_ = -1;
    uint64_t generation_ = 0;
    int face_ = 0;
};

} // namespace gw
