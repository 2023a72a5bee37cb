#pragma once
#include "platform/io/SaveJournal.h"
#include "platform/prefs/PreferencesFormat.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

/// The key-value store for everything small the game keeps between runs: 32-bit integers,
/// 32-bit floats and strings by key.
///
/// Writes stay in memory until Save() or SaveIfDirty(); destroying the store does not save,
/// so the platform calls SaveIfDirty() at quit and when the app goes to the background.
/// A key holds one value of one type; writing another type replaces both. A read names its
/// default, which is returned when the key is missing or holds a value of another type
/// (GetInt of a key holding a float returns the default, never a converted value).
///
/// The file is human-readable JSON, replaced atomically, with a copy of the last good file
/// kept beside it for recovery (docs/preferences.md). Single-threaded: the game calls it
/// only from the main thread.
class Preferences {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    enum class LoadResult {
        Loaded,              ///< the file was read
        Missing,             ///< no file yet: the store starts empty
        RecoveredFromBackup, ///< the file was unreadable (and set aside) or missing beside a
                             ///< backup; the backup was loaded and put back
        StartedEmpty,        ///< the file was unreadable and set aside; no usable backup
        /// The file could not be read (an I/O error, not a regular file) or, unreadable, could
        /// not be set aside: the store runs on defaults and never saves over the file.
        KeptUnread,
    };
    /// A preferences file is a few kilobytes; anything near this is not one.
    static constexpr uintmax_t kMaxFileBytes = 1u << 20;

    explicit Preferences(std::filesystem::path path);

    /// Replaces the contents with the file's; never fails, see LoadResult.
    LoadResult Load();

    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string_view def) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;

    /// Writes every value to the file. On failure the old file is untouched, the store stays
    /// dirty, the reason is logged and false is returned. After a load that kept the file
    /// unread (LoadResult::KeptUnread) it always fails, logged once.
    bool Save();
    /// Save() when there are unsaved writes; true when there is nothing left unsaved.
    bool SaveIfDirty();
    bool IsDirty() const { return dirty_ || joined_ != 0; }

    /// Joins a file of the store's folder to the next Save(): the store's file and these are
    /// then replaced as one commit (SaveJournal), so that a save spanning both, a purchase
    /// and its price or a task and its reward, is never kept by halves. A later call for the
    /// same file replaces the bytes. After a load that kept the file unread, the next Save()
    /// writes such files on their own.
    void SaveWith(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    /// Whether the file waits for the next Save() (a save that failed keeps it waiting): a
    /// newer write of it must then join the same commit, or that commit would later put the
    /// older bytes back over it.
    bool Joins(const std::filesystem::path& path) const;

    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& BackupPath() const { return backupPath_; }

private:
    template <typename T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, PrefValue value);
    LoadResult Recover(const std::string& reason);
    /// Loads the backup and puts it back as the file; StartedEmpty when it is unreadable too.
    LoadResult RestoreBackup();
    LoadResult KeepUnread(const std::string& reason);
    void RefreshBackup(const std::string& text);

    /// Completes a commit that a crash (or a failed write) left in the journal; false when
    /// one is left that cannot be completed, which no new save may overtake.
    bool FinishJournal();
    /// The joined files on their own, when the store's own file may not be written.
    void WriteJoinedAlone();

    /// Makes the room a save takes (texts, entries, spare keys) now, so that a save in play
    /// takes no heap memory while the store stays within bytes of text.
    void ReserveRoom(size_t bytes);

    struct Joined {
        std::string path;  ///< the path's text: comparing and refilling it takes no heap memory
        std::vector<uint8_t> bytes;
    };
    /// Room kept for a save: the files are a few hundred bytes (the largest store a few kilobytes).
    static constexpr size_t kRoom = 8u << 10;
    static constexpr size_t kSpareKeys = 32;
    static constexpr size_t kKeyRoom = 64;

    std::filesystem::path path_;
    std::filesystem::path backupPath_;  ///< path_ with ".bak" added, made once
    std::filesystem::path folder_;      ///< path_'s folder, which holds the save journal
    std::string fileName_;              ///< path_'s file name, its entry in the journal
    std::string encoded_;               ///< the last save's text, its room reused
    std::vector<SaveJournal::Entry> journal_;  ///< a commit's entries, their room reused
    std::string backupRead_;            ///< the last good copy as read to compare, its room reused
    std::vector<uint8_t> journalBytes_; ///< a commit's journal, its room reused
    std::vector<Joined> with_;          ///< the first joined_ wait for the next save; the rest keep their room
    size_t joined_ = 0;
    PrefMap values_;
    /// Map nodes made ahead, their keys' room reserved: a key first written in play (a task's
    /// reward, a level's first completion) takes one of these instead of heap memory.
    std::vector<PrefMap::node_type> spareKeys_;
    bool dirty_ = false;
    std::string keptUnread_;  ///< why the file must not be written over; empty when it may
};

} // namespace gw
