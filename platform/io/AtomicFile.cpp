#include "platform/io/AtomicFile.h"

#include "platform/io/PathText.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gw {

namespace {

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

/// A temporary file made new for this save. Whatever has the name already (the leftover of a
/// save that was cut short, or a link someone put there) is removed first, never followed:
/// with O_EXCL and O_NOFOLLOW the open fails rather than write through a link that appears
/// between the unlink and the open, so that a save can only ever write its own new file.
int CreateTemporary(const char* path) {
    if (::unlink(path) != 0 && errno != ENOENT) return -1;
    int fd;
    do fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    uint64_t offset = 0;
    while (offset < bytes.size()) {
        std::span<const uint8_t> rest = bytes.subspan(offset);
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

/// The folder of a path as its parent_path() names it (empty for a bare name), spelled on the
/// caller's stack so that a save in play takes no heap memory for it.
void FolderOf(std::string_view name, PathText& folder) {
    const size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) folder.Assign({});
    else folder.Assign(name.substr(0, slash == 0 ? 1 : slash));
}
/// Makes the folder's entries (created, renamed and removed names) durable: without it a
/// power loss may undo a rename whose data was long on disk. False with errno set when the
/// folder cannot be opened or synced: the change is then not known to be on disk.
bool SyncFolder(const char* folder) {
    int fd = ::open(*folder ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

/// Creates the folder and its missing parents. Each new folder's name is synced into its
/// parent, or a power loss could take the folder, and every file saved in it, away.
bool CreateFolders(const std::filesystem::path& folder, std::string& cause) {
    std::error_code ec;
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    if (folder.has_parent_path() && folder.parent_path() != folder && !CreateFolders(folder.parent_path(), cause))
        return false;
    if (::mkdir(folder.c_str(), 0755) != 0) {
        if (errno == EEXIST && std::filesystem::is_directory(folder, ec)) return true;
        cause = std::strerror(errno);
        return false;
    }
    if (!SyncFolder(folder.parent_path().c_str())) {
        cause = std::string("cannot sync its parent folder: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       std::string* error) {
    return WriteAt(path.c_str(), bytes, error);
}

bool AtomicFile::WriteAt(const char* path, std::span<const uint8_t> bytes, std::string* error) {
    // The temporary name and the folder are spelled on the stack: a save in play (a task's
    // end) then takes no heap memory for them. A folder that is missing or not a folder
    // shows as a failed first open, and is then dealt with as it always was.
    const std::string_view target(path);
    PathText tmp;
    if (!tmp.Assign(target, ".tmp")) {
        errno = ENAMETOOLONG;
        SetError(error, "cannot create " + std::string(target) + ".tmp");
        return false;
    }
    int fd = CreateTemporary(tmp.c_str());
    if (fd < 0) {
        const std::filesystem::path parent = std::filesystem::path(target).parent_path();
        std::string cause;
        if (!CreateFolders(parent, cause)) {
            // Said here, or the cause would show up only as a failure to create the temporary file.
            if (error) *error = "cannot create the folder " + parent.string() + ": " + cause;
            return false;
        }
        fd = CreateTemporary(tmp.c_str());
    }
    if (fd < 0) {
        SetError(error, "cannot create " + std::string(tmp.view()));
        return false;
    }
    // The data must be on disk before the rename: a rename that outlives a power loss whose
    // data did not would leave an empty or torn file under the real name.
    bool ok = WriteAll(fd, bytes);
    if (!ok) SetError(error, "cannot write " + std::string(tmp.view()));
    if (ok && ::fsync(fd) != 0) {
        SetError(error, "cannot sync " + std::string(tmp.view()));
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        SetError(error, "cannot close " + std::string(tmp.view()));
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path) != 0) {
        SetError(error, "cannot replace " + std::string(target));
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The new content is in place but not yet known to survive a power loss: the save has
    // not succeeded, and says so as a failed file sync does.
    PathText folder;
    FolderOf(target, folder);
    if (!SyncFolder(folder.c_str())) {
        SetError(error, "cannot sync the folder " + (folder.view().empty() ? std::string(".") : std::string(folder.view())));
        return false;
    }
    return true;
}

bool AtomicFile::Write(const std::filesystem::path& path, const std::string& text, std::string* error) {
    return Write(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

std::optional<std::vector<uint8_t>> AtomicFile::Read(const std::filesystem::path& path, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot read " + path.string());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

std::optional<std::string> AtomicFile::ReadText(const std::filesystem::path& path, std::string* error) {
    auto bytes = Read(path, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& path, std::string* error) {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = path;
        aside += ".bad-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec)) continue;
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            SetError(error, "cannot rename " + path.string() + " to " + aside.string());
            return std::nullopt;
        }
        // Durable before anything else happens: a later save's rename over path must never
        // reach the disk without this one, or the unreadable file would be lost after all.
        if (!SyncFolder(path.parent_path().c_str())) {
            SetError(error, "renamed " + path.string() + " to " + aside.string() + ", but cannot sync the folder");
            return std::nullopt;
        }
        return aside;
    }
    if (error) *error = "every name up to " + path.string() + ".bad-999 is taken";
    return std::nullopt;
}

bool AtomicFile::Remove(const std::filesystem::path& path, std::string* error) { return RemoveAt(path.c_str(), error); }

bool AtomicFile::RemoveAt(const char* path, std::string* error) {
    if (::unlink(path) != 0) {
        if (errno == ENOENT) return true;
        SetError(error, "cannot remove " + std::string(path));
        return false;
    }
    PathText folder;
    FolderOf(path, folder);
    if (!SyncFolder(folder.c_str())) {
        SetError(error, "removed " + std::string(path) + ", but cannot sync the folder");
        return false;
    }
    return true;
}

} // namespace gw
