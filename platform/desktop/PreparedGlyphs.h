#pragma once
#include <filesystem>
#include <string>

namespace gw {

/// The glyphs made ahead of the run: the distance fields of every character the shipped texts
/// use, rendered by tools/glyphgen into a file of the content folder, so that the first frames
/// show text without rendering any (FontAtlas::LoadPrepared). Characters the file lacks (a
/// player's typed name, a text added since) are still rendered as they are first shown.
namespace PreparedGlyphs {

/// The file, relative to the content folder.
inline constexpr const char* kFile = "fonts/glyphs.atlas";

/// The characters to prepare, in code point order without repeats: printable ASCII (numbers,
/// key names and typed names) and every character of every string in the content's JSON
/// files (the string tables, the interface resources, the scenes' and templates' texts).
/// Empty with the reason when a file cannot be read or parsed.
std::u32string Codepoints(const std::filesystem::path& contentDir, std::string* error);

/// The file's bytes for a content folder: its first font of resources/Desktop/Fonts.json that
/// loads (as the renderer picks it) with every character of Codepoints() rendered, in code
/// point order. Empty with the reason when no font loads or the texts cannot be read.
std::string Make(const std::filesystem::path& contentDir, std::string* error);

} // namespace PreparedGlyphs

} // namespace gw
