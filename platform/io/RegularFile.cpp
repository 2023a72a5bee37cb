#include "platform/io/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gw {

namespace {

RegularFile::Text Failed(RegularFile::Failure failure, const std::filesystem::path& path, const std::string& why) {
    RegularFile::Text result;
    result.failure = failure;
    result.error = path.string() + ": " + why;
    return result;
}

int OpenForReading(const std::filesystem::path& path) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer;
    // it changes nothing for a regular file.
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

/// Reads to the end; false with errno set on a read error. Reading stops one byte past the
/// cap, which is enough to tell that a file grew beyond it after fstat.
bool ReadAll(int fd, std::string& out, uintmax_t maxBytes) {
    char buf[65536];
    while (out.size() <= maxBytes) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

} // namespace

RegularFile::Text RegularFile::Read(const std::filesystem::path& path, uintmax_t maxBytes) {
    int fd = OpenForReading(path);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR: a folder on the way is a file, so there is no such file either.
        bool missing = err == ENOENT || err == ENOTDIR;
        return Failed(missing ? Failure::Missing : Failure::Io, path, std::string("cannot open: ") + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return Failed(Failure::Io, path, std::string("cannot stat: ") + std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failed(Failure::NotRegular, path, "not a regular file");
    }
    const std::string tooBig = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return Failed(Failure::TooBig, path, std::to_string(st.st_size) + " bytes, " + tooBig);
    }
    Text result;
    result.text.emplace();
    result.text->reserve(static_cast<size_t>(st.st_size));
    bool ok = ReadAll(fd, *result.text, maxBytes);
    int err = errno;
    ::close(fd);
    if (!ok) return Failed(Failure::Io, path, std::string("cannot read: ") + std::strerror(err));
    if (result.text->size() > maxBytes) return Failed(Failure::TooBig, path, tooBig);
    return result;
}

std::optional<std::string> RegularFile::ReadText(const std::filesystem::path& path, std::string* error,
                                                 uintmax_t maxBytes) {
    Text result = Read(path, maxBytes);
    if (!result) {
        if (error) *error = result.error;
        return std::nullopt;
    }
    return std::move(result.text);
}

} // namespace gw
