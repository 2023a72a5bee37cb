#include "platform/io/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace gw {

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void DataFolderLock::Release() {
    // Closing the descriptor releases the lock; the file stays, so that no second game can
    // lock a new file of the same name while a third still holds the old one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

DataFolderLock::Outcome DataFolderLock::Take(const std::filesystem::path& folder, std::string* error) {
    Release();
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return Outcome::Unavailable;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
        return Outcome::Unavailable;
    }
    const std::filesystem::path path = folder / kFileName;
    // The file holds nothing; it is opened, never truncated or written, and a link in its
    // place is not followed.
    int fd;
    do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail("cannot open " + path.string());
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        int err = errno;
        ::close(fd);
        errno = err;
        if (err == EWOULDBLOCK) return Outcome::Busy;
        return fail("cannot lock " + path.string());
    }
    fd_ = fd;
    return Outcome::Held;
}

} // namespace gw
