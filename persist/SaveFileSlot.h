#pragma once
#include "persist/Result.h"
#include "persist/SaveFileIo.h"
#include "platform/io/Log.h"

#include <filesystem>
#include <string>

namespace gw::persist {

/// One save file that its owner reads when its scene starts and writes back later: the
/// place of the rule that a file is never written over unless it was read, was missing or
/// was set aside. A malformed file is renamed aside; when that fails, or when the file could
/// not be read at all (an I/O error, not a regular file), nobody knows what it holds, so the
/// slot keeps it: Save() fails for the rest of the run, which Load() says once in the log.
///
/// File is a TypedSaveFile (LevelSaveFile, OwnedVehiclesFile).
template <class File>
class SaveFileSlot {
public:
    using Data = typename File::Data;

    Result<Data> Load(const std::filesystem::path& path) {
        path_ = path;
        keptUnread_ = false;
        Result<Data> data = File::Load(path);
        if (data.failure() == Failure::Malformed && !SaveFileIo::SetAside(path, data.error())) Keep(data.error());
        else if (data.failure() == Failure::Unreadable) Keep(data.error());
        return data;
    }

    /// False while the loaded file is kept unread; else File::Save().
    bool Save(const std::filesystem::path& path, const Data& data, std::string* error = nullptr) {
        if (!writable(path)) {
            if (error) *error = path.string() + " is kept unread: it is not written over";
            return false;
        }
        return File::Save(path, data, error);
    }

    bool writable(const std::filesystem::path& path) const { return !keptUnread_ || path != path_; }

private:
    void Keep(const std::string& why) {
        keptUnread_ = true;
        Log::Error(path_.string() + " cannot be read or set aside (" + why +
                   "); it stays as it is and is not saved this run");
    }

    std::filesystem::path path_;
    bool keptUnread_ = false;
};

} // namespace gw::persist
