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

/// How a read into a buffer ended: what failed, and what the message about it needs.
struct Outcome {
    RegularFile::Failure failure = RegularFile::Failure::None;
    const char* step = nullptr;  ///< "cannot open", "cannot stat", "cannot read"; null for the rest
    int err = 0;
    uintmax_t size = 0;  ///< the file's size by fstat, for TooBig
};

/// The read itself, into out (cleared first, its room reused): no heap memory beyond out's
/// growth, so that a read in play (the preferences' last good copy) can take none.
Outcome ReadFile(const std::filesystem::path& path, std::string& out, uintmax_t maxBytes) {
    out.clear();
    int fd = OpenForReading(path);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR: a folder on the way is a file, so there is no such file either.
        bool missing = err == ENOENT || err == ENOTDIR;
        return {missing ? RegularFile::Failure::Missing : RegularFile::Failure::Io, "cannot open", err};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return {RegularFile::Failure::Io, "cannot stat", err};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {RegularFile::Failure::NotRegular};
    }
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return {RegularFile::Failure::TooBig, nullptr, 0, static_cast<uintmax_t>(st.st_size)};
    }
    out.reserve(static_cast<size_t>(st.st_size));
    bool ok = ReadAll(fd, out, maxBytes);
    int err = errno;
    ::close(fd);
    if (!ok) return {RegularFile::Failure::Io, "cannot read", err};
    if (out.size() > maxBytes) return {RegularFile::Failure::TooBig};
    return {};
}

} // namespace

RegularFile::Text RegularFile::Read(const std::filesystem::path& path, uintmax_t maxBytes) {
    Text result;
    result.text.emplace();
    const Outcome read = ReadFile(path, *result.text, maxBytes);
    if (read.failure == Failure::None) return result;
    std::string why;
    if (read.step) why = std::string(read.step) + ": " + std::strerror(read.err);
    else if (read.failure == Failure::NotRegular) why = "not a regular file";
    else {
        why = "larger than " + std::to_string(maxBytes) + " bytes";
        if (read.size > 0) why = std::to_string(read.size) + " bytes, " + why;
    }
    return Failed(read.failure, path, why);
}

RegularFile::Failure RegularFile::ReadInto(const std::filesystem::path& path, std::string& out, uintmax_t maxBytes) {
    return ReadFile(path, out, maxBytes).failure;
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
