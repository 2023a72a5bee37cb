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
/// Write() puts the bytes in a temporary file "<name>.tmp" beside the target, made new and
/// exclusive (a stale one is removed first, a link there is never followed), fsyncs it,
/// renames it over the target and fsyncs the folder, so that a crash or a full disk at any
/// moment leaves either the old or the new content, never a torn or empty file. A failed
/// fsync, of the file or of the folder, fails the write.
class AtomicFile {
public:
    /// Returns false and fills error (when given) on failure; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      std::string* error = nullptr);
    static bool Write(const std::filesystem::path& path, const std::string& text,
                      std::string* error = nullptr);
    /// Write() to a path given as its text (as PathText spells it), which makes no path object.
    static bool WriteAt(const char* path, std::span<const uint8_t> bytes, std::string* error = nullptr);
    /// The whole file, or nullopt when it is missing or unreadable.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path,
                                                    std::string* error = nullptr);
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::string* error = nullptr);
    /// Keeps an unreadable file for inspection: renames it to "<name>.bad-<n>" with the
    /// first free n, so that it is never overwritten unread. Returns the new path.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                                         std::string* error = nullptr);
    /// Removes the file (a missing one is no error) and syncs its folder.
    static bool Remove(const std::filesystem::path& path, std::string* error = nullptr);
    static bool RemoveAt(const char* path, std::string* error = nullptr);
};

} // namespace gw
