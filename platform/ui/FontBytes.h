#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace gw {

/// The bytes of font files, read once while anything holds them: the interface's text metrics
/// (UiFont) and the renderer's glyph atlas (FontAtlas) use the same font of several megabytes,
/// and reading and copying it twice was a noticeable part of the start.
class FontBytes {
public:
    /// The whole file, regular files only and at most `maxBytes`; nullptr with the reader's
    /// message (which names the file) when it cannot be read. Any thread.
    static std::shared_ptr<const std::string> Read(const std::filesystem::path& file, uintmax_t maxBytes,
                                                   std::string* error);
};

} // namespace gw
