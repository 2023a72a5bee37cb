#pragma once
#include "persist/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gw::persist {

/// The file side of loading a save file: a whole-file read with the failure kinds callers act
/// on, and keeping an undecodable file aside. Writing is gw::AtomicFile::Write.
class SaveFileIo {
public:
    /// Far above any save file the game writes; a bigger file is refused unread.
    static constexpr uintmax_t kMaxFileBytes = 16u << 20;

    /// Missing when there is no file, Unreadable on an I/O error, Malformed when too big.
    static Result<std::vector<uint8_t>> Read(const std::filesystem::path& path);
    /// Renames the file to "<name>.bad-<n>" and logs why, so that the next save does not
    /// overwrite what could not be read. False (logged) when it could not be renamed.
    static bool SetAside(const std::filesystem::path& path, const std::string& why);
};

} // namespace gw::persist
