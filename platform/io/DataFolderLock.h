#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace gw {

/// One game per data folder. Two games on one folder would each write back their whole view
/// of it, and one side's progress would vanish; so the game holds an exclusive lock on the
/// folder's lock file for as long as it runs. The lock is the kernel's (flock): it goes with
/// the process, so a game that was killed leaves nothing that blocks the next start.
class DataFolderLock {
public:
    static constexpr std::string_view kFileName = "groundwork.lock";

    enum class Outcome {
        Held,         ///< this process holds the folder
        Busy,         ///< another process holds it; nothing was changed
        Unavailable,  ///< no lock could be had (the reason is in error); nothing holds it
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Creates the folder when it is missing, then takes the lock without waiting.
    Outcome Take(const std::filesystem::path& folder, std::string* error = nullptr);
    bool held() const { return fd_ >= 0; }

private:
    void Release();
    int fd_ = -1;
};

} // namespace gw
