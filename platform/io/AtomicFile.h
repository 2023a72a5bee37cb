#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gw {

/// Whole-file reads and crash-safe whole-file replacement.
///
/// Write() puts the bytes in a temporary file beside the target, flushes and fsyncs it,
/// renames it over the target and fsyncs the folder, so that a crash or a full disk at any
/// moment leaves either the old or the new content, never a torn or empty file.
class AtomicFile {
public:
    /// Returns false and fills error (when given) on failure; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      std::string* error = nullptr);
    static bool Write(const std::filesystem::path& path, const std::string& text,
                      std::string* error = nullptr);
    /// The whole file, or nullopt when it is missing or unreadable.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path,
                                                    std::string* error = nullptr);
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::string* error = nullptr);
    /// Keeps an unreadable file for inspection: renames it to "<name>.bad-<n>" with the
    /// first free n, so that it is never overwritten unread. Returns the new path.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);
};

} // namespace gw
