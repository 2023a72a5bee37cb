#include "platform/io/AtomicFile.h"

#include "platform/io/FileOpObserver.h"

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

// Every change to the file system goes through these, which report it to the installed
// FileOpObserver once it has succeeded.

int Create(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) FileOpObserver::Notify({FileOp::Kind::Create, path});
    return fd;
}

bool WriteAll(int fd, const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    uint64_t offset = 0;
    while (offset < bytes.size()) {
        std::span<const uint8_t> rest = bytes.subspan(offset);
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        FileOp op{FileOp::Kind::Write, path};
        op.offset = offset;
        op.bytes = rest.first(static_cast<size_t>(n));
        FileOpObserver::Notify(op);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

bool SyncFile(int fd, const std::filesystem::path& path) {
    if (::fsync(fd) != 0) return false;
    FileOpObserver::Notify({FileOp::Kind::SyncFile, path});
    return true;
}

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    FileOp op{FileOp::Kind::Rename, from};
    op.to = &to;
    FileOpObserver::Notify(op);
    return true;
}

void Unlink(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0) FileOpObserver::Notify({FileOp::Kind::Unlink, path});
}

/// Makes the folder's entries (created, renamed and removed names) durable: without it a
/// power loss may undo a rename whose data was long on disk.
void SyncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path& at = folder.empty() ? std::filesystem::path(".") : folder;
    int fd = ::open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) == 0) FileOpObserver::Notify({FileOp::Kind::SyncFolder, folder});
    ::close(fd);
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
    FileOpObserver::Notify({FileOp::Kind::CreateFolder, folder});
    SyncFolder(folder.parent_path());
    return true;
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       std::string* error) {
    std::filesystem::path folder = path.parent_path();
    std::string cause;
    if (!CreateFolders(folder, cause)) {
        // Said here, or the cause would show up only as a failure to create the temporary file.
        SetError(error, "cannot create the folder " + folder.string() + ": " + cause);
        return false;
    }
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    int fd = Create(tmp);
    if (fd < 0) {
        SetError(error, "cannot create " + tmp.string());
        return false;
    }
    // The data must be on disk before the rename: a rename that outlives a power loss whose
    // data did not would leave an empty or torn file under the real name.
    bool ok = WriteAll(fd, tmp, bytes) && SyncFile(fd, tmp);
    if (!ok) SetError(error, "cannot write " + tmp.string());
    if (::close(fd) != 0 && ok) {
        SetError(error, "cannot close " + tmp.string());
        ok = false;
    }
    if (ok && !Rename(tmp, path)) {
        SetError(error, "cannot replace " + path.string());
        ok = false;
    }
    if (!ok) {
        Unlink(tmp);
        return false;
    }
    SyncFolder(folder);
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

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& path) {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = path;
        aside += ".bad-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) continue;
        if (!Rename(path, aside)) return std::nullopt;
        // Durable before anything else happens: a later save's rename over path must never
        // reach the disk without this one, or the unreadable file would be lost after all.
        SyncFolder(path.parent_path());
        return aside;
    }
    return std::nullopt;
}

} // namespace gw
