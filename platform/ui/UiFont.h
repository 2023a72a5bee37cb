#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gw {

/// The metrics of the interface font: advances, kerning and vertical metrics in em, read
/// from the same TrueType file the desktop renderer draws with, so that interface text
/// breaks into the same lines with and without a window.
class UiFont {
public:
    /// Font collections for Chinese run to tens of megabytes; nothing a font needs comes near this.
    static constexpr uintmax_t kMaxFontBytes = 64u << 20;

    /// Reads one face of a font file; nullptr with the reason when it cannot be used.
    static std::unique_ptr<UiFont> Load(const std::filesystem::path& file, int face, std::string* error);
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    float Advance(char32_t c);  ///< em
    float Kerning(char32_t left, char32_t right) const;  ///< em
    float ascent() const { return ascent_; }    ///< em above the baseline
    float descent() const { return descent_; }  ///< em below it (negative)
    float lineHeight() const { return lineHeight_; }  ///< em between baselines

private:
    UiFont() = default;
    struct Info;
    std::unique_ptr<Info> info_;
    std::shared_ptr<const std::string> data_;  ///< the file, which stb_truetype reads in place
    std::unordered_map<char32_t, float> advances_;
    float unitsToEm_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};

} // namespace gw
