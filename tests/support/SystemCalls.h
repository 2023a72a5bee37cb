#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gw::test {

/// The file-system calls of the process as the kernel is asked for them. A test binary that
/// links SystemCalls.cpp defines open, write, fsync, rename, unlink and mkdir itself, passes
/// each on to the C library, and shows it to the installed SystemCallHooks: so a test sees
/// the calls that were really made (not what the code under test says it made), and can make
/// one of them fail as a failing disk would.
struct SystemCall {
    enum class Kind {
        CreateFolder,  ///< mkdir of path
        Create,        ///< open of path with O_CREAT (new, or truncated with O_TRUNC)
        Write,         ///< bytes written to path at offset
        SyncFile,      ///< fsync of the file path
        Rename,        ///< rename of path to `to`
        SyncFolder,    ///< fsync of the folder path
        Unlink,        ///< unlink of path
    };
    SystemCall(Kind k, std::string p) : kind(k), path(std::move(p)) {}
    Kind kind;
    std::string path;  ///< absolute, as the process named it (not resolved through links)
    std::string to;    ///< Rename only
    uint64_t offset = 0;         ///< Write only
    std::vector<uint8_t> bytes;  ///< Write only
};

class SystemCallHooks {
public:
    virtual ~SystemCallHooks() = default;
    /// Before the call: an errno value makes it fail with that error, unmade; 0 lets it through.
    virtual int Fail(const SystemCall&) { return 0; }
    /// After a call that succeeded.
    virtual void Made(const SystemCall&) {}
};

/// Installs hooks for the lifetime of the object; the previous ones come back after it.
class ScopedSystemCallHooks {
public:
    explicit ScopedSystemCallHooks(SystemCallHooks& hooks);
    ~ScopedSystemCallHooks();
    ScopedSystemCallHooks(const ScopedSystemCallHooks&) = delete;
    ScopedSystemCallHooks& operator=(const ScopedSystemCallHooks&) = delete;

private:
    SystemCallHooks* previous_;
};

/// Fails every call of one kind whose path ends with `suffix`, with `error`.
class FailCalls : public SystemCallHooks {
public:
    FailCalls(SystemCall::Kind kind, std::string suffix, int error)
        : kind_(kind), suffix_(std::move(suffix)), error_(error) {}
    int Fail(const SystemCall& call) override;
    int failed = 0;  ///< how many calls were failed

private:
    SystemCall::Kind kind_;
    std::string suffix_;
    int error_;
};

const char* KindName(SystemCall::Kind kind);

} // namespace gw::test
