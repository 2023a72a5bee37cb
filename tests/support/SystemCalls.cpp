// Interposes the C library's file-system calls in a test binary (see SystemCalls.h). The
// definitions below take the place of the library's for every caller in the process; each
// finds the library's own with dlsym(RTLD_NEXT) and passes the call on.
#include "SystemCalls.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <map>
#include <mutex>

namespace gw::test {

namespace {

// Lets a test watch or fail the process's own file calls. A call by path is described as a
// SystemCall, offered to the installed hooks' Fail, made, and reported through Made if it
// succeeded. A write or sync has only a descriptor, so open records the path behind each one,
// write, fsync and fdatasync look it up, and close drops it. A descriptor opened before any hooks
// were installed therefore goes unreported. One lock covers the installed hooks and the descriptor
// table.
SystemCallHooks* installed = nullptr;
// Recursive because one thread takes it twice: OpenVia and SyncVia hold it while Through locks it
// again, and a hook may open or write files of its own while it is held.
std::recursive_mutex lock;
thread_local bool inside = false;  // a hook's own calls are not shown to it

// What is remembered of an open descriptor. The path stays as it was at the open, so a write after
// a rename is still reported under the old name. The offset counts the bytes passed through write
// since the open, from 0.
struct Descriptor {
    std::string path;
    bool folder = false;
    uint64_t offset = 0;
};
std::map<int, Descriptor>& Descriptors() {
    static std::map<int, Descriptor> fds;
    return fds;
}

// In /tmp, "a.txt" gives "/tmp/a.txt" and "." gives "/tmp"; ".." parts are kept as named. Null
// gives an empty string, and if getcwd fails the path stays relative.
std::string Absolute(const char* path) {
    if (!path) return {};
    if (path[0] == '/') return path;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    std::string out = cwd;
    if (std::string_view(path) == ".") return out;
    return out + "/" + path;
}

template <class F>
F Next(const char* name) {
    // RTLD_NEXT searches the objects after this one, so it yields the library's function; calling
    // the plain name would come back to the definition here and recurse.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

/// Runs the call unless the hooks fail it; shows it to them when it succeeded. `made` tells
/// success from the result.
template <class Call, class Ok>
auto Through(SystemCall call, Call&& real, Ok&& made) -> decltype(real()) {
    // Held over the real call and both hook calls, so hooks see the calls of several threads in
    // the order they were made.
    std::lock_guard<std::recursive_mutex> guard(lock);
    SystemCallHooks* hooks = inside ? nullptr : installed;
    if (hooks) {
        inside = true;
        int error = hooks->Fail(call);
        inside = false;
        if (error != 0) {
            errno = error;
            return static_cast<decltype(real())>(-1);
        }
    }
    auto result = real();
    if (hooks && made(result)) {
        // Made may run calls that change errno; the caller must find it as the real call left it.
        int saved = errno;
        inside = true;
        hooks->Made(call);
        inside = false;
        errno = saved;
    }
    return result;
}

int OpenVia(const char* name, const char* path, int flags, mode_t mode) {
    using Open = int (*)(const char*, int, ...);
    static Open real = Next<Open>(name);
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (inside || !installed) {
        int fd = real(path, flags, mode);
        // Descriptors are followed only while hooks are installed.
        if (fd >= 0 && installed) Descriptors()[fd] = {Absolute(path), (flags & O_DIRECTORY) != 0, 0};
        return fd;
    }
    SystemCall call{SystemCall::Kind::Create, Absolute(path)};
    // O_CREAT alone on a file that exists neither creates nor truncates it.
    bool creates = (flags & O_CREAT) != 0;
    // With O_TRUNC or O_EXCL the call counts as a create without a look at the disk. With O_CREAT
    // alone on an existing file, lstat returns 0, `creates` turns false and the hooks are neither
    // asked nor told.
    if (creates && !(flags & (O_TRUNC | O_EXCL))) {
        struct stat st {};
        creates = ::lstat(path, &st) != 0;
    }
    int fd = creates ? Through(call, [&] { return real(path, flags, mode); }, [](int r) { return r >= 0; })
                     : real(path, flags, mode);
    if (fd >= 0) {
        struct stat st {};
        // Asked of the descriptor, not of the flags: a folder can be opened without O_DIRECTORY,
        // and its fsync must still be reported as SyncFolder.
        bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        Descriptors()[fd] = {call.path, folder, 0};
    }
    return fd;
}

int SyncVia(const char* name, int fd) {
    using Sync = int (*)(int);
    Sync real = Next<Sync>(name);
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto& fds = Descriptors();
    auto it = fds.find(fd);
    // Descriptors not in the table have no path to report, so their sync goes straight to the
    // library.
    if (it == fds.end() || !installed) return real(fd);
    SystemCall call{it->second.folder ? SystemCall::Kind::SyncFolder : SystemCall::Kind::SyncFile, it->second.path};
    return Through(call, [&] { return real(fd); }, [](int r) { return r == 0; });
}

mode_t ModeOf(int flags, va_list args) {
    // The mode argument exists only for these flags; reading it otherwise is undefined. All bits
    // of O_TMPFILE are compared because it includes O_DIRECTORY, so a plain folder open would pass
    // a simple bit test.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

// Keeps a pointer to `hooks`, which must outlive this object. Nested objects form a stack through
// previous_, so they must be destroyed in reverse order.
ScopedSystemCallHooks::ScopedSystemCallHooks(SystemCallHooks& hooks) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    previous_ = installed;
    installed = &hooks;
}

ScopedSystemCallHooks::~ScopedSystemCallHooks() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    installed = previous_;
    // With outer hooks still installed the table is kept, as they go on following the open
    // descriptors.
    if (!installed) Descriptors().clear();
}

int FailCalls::Fail(const SystemCall& call) {
    // The size test comes first because the subtraction below would wrap: "/a" with the suffix
    // ".tmp" gives 2 - 4. An empty suffix matches any path, and a rename is matched by its source,
    // not its target.
    if (call.kind != kind_ || call.path.size() < suffix_.size() ||
        call.path.compare(call.path.size() - suffix_.size(), suffix_.size(), suffix_) != 0)
        return 0;
    ++failed;
    return error_;
}

const char* KindName(SystemCall::Kind kind) {
    switch (kind) {
    case SystemCall::Kind::CreateFolder: return "mkdir";
    case SystemCall::Kind::Create: return "create";
    case SystemCall::Kind::Write: return "write";
    case SystemCall::Kind::SyncFile: return "fsync";
    case SystemCall::Kind::Rename: return "rename";
    case SystemCall::Kind::SyncFolder: return "fsync-folder";
    case SystemCall::Kind::Unlink: return "unlink";
    }
    return "?";
}

} // namespace gw::test

using gw::test::SystemCall;

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = gw::test::ModeOf(flags, args);
    va_end(args);
    return gw::test::OpenVia("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = gw::test::ModeOf(flags, args);
    va_end(args);
    return gw::test::OpenVia("open64", path, flags, mode);
}

int close(int fd) {
    using Close = int (*)(int);
    static Close real = gw::test::Next<Close>("close");
    {
        std::lock_guard<std::recursive_mutex> guard(gw::test::lock);
        // Erased before the real close: once the number is free, another thread's open may receive
        // it, and a later erase would drop that new entry.
        gw::test::Descriptors().erase(fd);
    }
    return real(fd);
}

ssize_t write(int fd, const void* buf, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static Write real = gw::test::Next<Write>("write");
    std::unique_lock<std::recursive_mutex> guard(gw::test::lock);
    auto& fds = gw::test::Descriptors();
    auto it = fds.find(fd);
    if (it == fds.end() || !gw::test::installed) {
        // Released before the call, so a write that blocks, on a pipe for example, does not hold
        // up the file calls of other threads.
        guard.unlock();
        return real(fd, buf, count);
    }
    SystemCall call{SystemCall::Kind::Write, it->second.path};
    call.offset = it->second.offset;
    gw::test::SystemCallHooks* hooks = gw::test::inside ? nullptr : gw::test::installed;
    if (hooks) {
        gw::test::inside = true;
        int error = hooks->Fail(call);
        gw::test::inside = false;
        if (error != 0) {
            errno = error;
            return -1;
        }
    }
    ssize_t n = real(fd, buf, count);
    if (n < 0) return n;
    // Advances by what was written, not by `count`: if 4 of 10 bytes are taken, the next write is
    // reported 4 further on, and Made receives just those 4 bytes.
    it->second.offset += static_cast<uint64_t>(n);
    if (hooks) {
        int saved = errno;
        const auto* bytes = static_cast<const uint8_t*>(buf);
        call.bytes.assign(bytes, bytes + n);
        gw::test::inside = true;
        hooks->Made(call);
        gw::test::inside = false;
        errno = saved;
    }
    return n;
}

int fsync(int fd) { return gw::test::SyncVia("fsync", fd); }

int fdatasync(int fd) { return gw::test::SyncVia("fdatasync", fd); }

int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static Rename real = gw::test::Next<Rename>("rename");
    SystemCall call{SystemCall::Kind::Rename, gw::test::Absolute(from)};
    call.to = gw::test::Absolute(to);
    return gw::test::Through(call, [&] { return real(from, to); }, [](int r) { return r == 0; });
}

int unlink(const char* path) {
    using Unlink = int (*)(const char*);
    static Unlink real = gw::test::Next<Unlink>("unlink");
    SystemCall call{SystemCall::Kind::Unlink, gw::test::Absolute(path)};
    return gw::test::Through(call, [&] { return real(path); }, [](int r) { return r == 0; });
}

int mkdir(const char* path, mode_t mode) {
    using Mkdir = int (*)(const char*, mode_t);
    static Mkdir real = gw::test::Next<Mkdir>("mkdir");
    SystemCall call{SystemCall::Kind::CreateFolder, gw::test::Absolute(path)};
    return gw::test::Through(call, [&] { return real(path, mode); }, [](int r) { return r == 0; });
}

} // extern "C"
