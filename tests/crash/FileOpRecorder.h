#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/SystemCalls.h"

namespace gw::crashtest {

using OpKind = test::SystemCall::Kind;

/// A file-system change as recorded, with its paths relative to the recorded folder and its
/// bytes copied.
struct RecordedOp {
    OpKind kind;
    std::string path;
    std::string to;  ///< Rename only
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
};

/// Records every change the process makes under one folder while it is alive: the system
/// calls themselves, as the C library is asked for them (tests/support/SystemCalls.h), so
/// that only what was really done counts, whatever the code that did it believes.
class FileOpRecorder : public test::SystemCallHooks {
public:
    explicit FileOpRecorder(std::filesystem::path root);
    FileOpRecorder(const FileOpRecorder&) = delete;
    FileOpRecorder& operator=(const FileOpRecorder&) = delete;

    void Made(const test::SystemCall& call) override;

    const std::vector<RecordedOp>& ops() const { return ops_; }
    /// Changes made outside the folder: a crash state of the folder cannot show them.
    const std::vector<std::string>& outside() const { return outside_; }

    static const char* KindName(OpKind kind) { return test::KindName(kind); }

private:
    /// The path relative to the root ("" for the root itself), or false when outside it.
    bool Relative(const std::string& path, std::string& out) const;

    std::string root_;
    std::vector<RecordedOp> ops_;
    std::vector<std::string> outside_;
    test::ScopedSystemCallHooks installed_{*this};
};

} // namespace gw::crashtest
