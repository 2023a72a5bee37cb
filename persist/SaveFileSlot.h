#pragma once
#include "persist/Result.h"
#include "persist/SaveFileIo.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gw::persist {

/// One save file that its owner reads when its scene starts and writes back later: the
/// place of the rule that a file is never written over unless it was read, was missing or
/// was set aside. A malformed file is renamed aside; when that fails, or when the file could
/// not be read at all (an I/O error, not a regular file), nobody knows what it holds, so the
/// slot keeps it: Save() fails for the rest of the run, which Load() says once in the log.
///
/// With Backup::Kept the slot also keeps "<name>.bak", a copy of the last file that loaded or
/// was saved: a missing or malformed file is then replaced by the copy (logged), so that a
/// file lost to damage does not take everything it held with it.
///
/// File is a TypedSaveFile (LevelSaveFile, OwnedVehiclesFile).
template <class File>
class SaveFileSlot {
public:
    using Data = typename File::Data;
    enum class Backup { None, Kept };

    explicit SaveFileSlot(Backup backup = Backup::None) : backup_(backup) { encoded_.reserve(kRoom); }

    static std::filesystem::path BackupPath(const std::filesystem::path& path) {
        std::filesystem::path bak = path;
        bak += ".bak";
        return bak;
    }

    Result<Data> Load(const std::filesystem::path& path) {
        path_ = path;
        keptUnread_ = false;
        Result<Data> data = File::Load(path);
        if (data) {
            RefreshBackup(path, data.value());
            return data;
        }
        if (data.failure() == Failure::Unreadable) {
            Keep(data.error());
            return data;
        }
        if (data.failure() == Failure::Malformed && !SaveFileIo::SetAside(path, data.error())) {
            Keep(data.error());
            return data;
        }
        if (backup_ == Backup::None) return data;
        return FromBackup(std::move(data));
    }

    /// False while the loaded file is kept unread; else File::Save(), then the copy.
    bool Save(const std::filesystem::path& path, const Data& data, std::string* error = nullptr) {
        if (!writable(path)) {
            if (error) *error = path.string() + " is kept unread: it is not written over";
            return false;
        }
        if (!File::Save(path, data, error)) return false;
        RefreshBackup(path, data);
        return true;
    }

    bool writable(const std::filesystem::path& path) const { return !keptUnread_ || path != path_; }

    /// As Save(), but the file (and its copy, when kept) joins the store's next save, one
    /// commit with it (Preferences::SaveWith). False with the reason where Save() would fail
    /// before writing.
    bool SaveWith(Preferences& prefs, const std::filesystem::path& path, const Data& data, std::string* error = nullptr) {
        if (!writable(path)) {
            if (error) *error = path.string() + " is kept unread: it is not written over";
            return false;
        }
        // Encoded into the slot's kept buffer, and the copy's name made once per file: a
        // save in play takes no heap memory for them.
        if (!File::EncodeInto(data, encoded_, error)) return false;
        if (backup_ == Backup::Kept) {
            if (backupFor_ != path.native()) {
                backupFor_ = path.native();
                backupOfPath_ = BackupPath(path);
            }
            prefs.SaveWith(backupOfPath_, encoded_);
        }
        prefs.SaveWith(path, encoded_);
        return true;
    }

private:
    /// Room for the encoded file kept from the start: a save file is a few hundred bytes.
    static constexpr size_t kRoom = 4u << 10;

    /// The file is missing, or was malformed and is set aside: the copy, when it reads, is
    /// used and put back in the file's place at once.
    Result<Data> FromBackup(Result<Data> failed) {
        const std::filesystem::path bak = BackupPath(path_);
        Result<Data> copy = File::Load(bak);
        if (copy.failure() == Failure::Missing) return failed;
        if (!copy) {
            Log::Warning(path_.string() + ": " + failed.error() + "; its last good copy cannot be used either: " +
                         copy.error());
            if (copy.failure() == Failure::Malformed) SaveFileIo::SetAside(bak, copy.error());
            return failed;
        }
        Log::Warning(path_.string() + ": " + failed.error() + "; the last good copy " + bak.string() + " is used");
        std::string error;
        if (!File::Save(path_, copy.value(), &error))
            Log::Error(path_.string() + ": cannot put the last good copy back: " + error);
        return copy;
    }

    void RefreshBackup(const std::filesystem::path& path, const Data& data) {
        if (backup_ == Backup::None) return;
        const std::filesystem::path bak = BackupPath(path);
        Result<Data> current = File::Load(bak);
        if (current && current.value() == data) return;
        // A copy that cannot be read is kept aside like the file itself, never written over.
        if (current.failure() == Failure::Malformed && !SaveFileIo::SetAside(bak, current.error())) return;
        if (current.failure() == Failure::Unreadable) return;
        std::string error;
        if (!File::Save(bak, data, &error)) Log::Warning(path.string() + ": cannot update its last good copy: " + error);
    }

    void Keep(const std::string& why) {
        keptUnread_ = true;
        Log::Error(path_.string() + " cannot be read or set aside (" + why +
                   "); it stays as it is and is not saved this run");
    }

    Backup backup_;
    std::filesystem::path path_;
    bool keptUnread_ = false;
    std::vector<uint8_t> encoded_;        ///< the last save's bytes, their room reused
    std::string backupFor_;               ///< the file whose copy's name backupOfPath_ is
    std::filesystem::path backupOfPath_;
};

} // namespace gw::persist
