#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/FileOpObserver.h"

namespace gw::crashtest {

/// A file-system change as recorded, with its paths relative to the recorded folder and its
/// bytes copied.
struct RecordedOp {
    FileOp::Kind kind;
    std::string path;
    std::string to;  ///< Rename only
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
};

/// Records every change the engine layer makes under one folder while it is alive (it installs
/// itself as the FileOpObserver and puts the previous one back when destroyed).
class FileOpRecorder : public FileOpObserver {
public:
    explicit FileOpRecorder(std::filesystem::path root);
    ~FileOpRecorder() override;
    FileOpRecorder(const FileOpRecorder&) = delete;
    FileOpRecorder& operator=(const FileOpRecorder&) = delete;

    void OnFileOp(const FileOp& op) override;

    const std::vector<RecordedOp>& ops() const { return ops_; }
    /// Changes made outside the folder: a crash state of the folder cannot show them.
    const std::vector<std::string>& outside() const { return outside_; }

    static const char* KindName(FileOp::Kind kind);

private:
    /// The path relative to the root ("" for the root itself), or false when outside it.
    bool Relative(const std::filesystem::path& path, std::string& out) const;

    std::filesystem::path root_;
    FileOpObserver* previous_;
    std::vector<RecordedOp> ops_;
    std::vector<std::string> outside_;
};

} // namespace gw::crashtest
