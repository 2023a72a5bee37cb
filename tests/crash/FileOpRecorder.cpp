/*
 * Turns the engine's file notifications into owned RecordedOps with paths relative to one root,
 * and lists separately those that touch anything beyond it.
 */
#include "FileOpRecorder.h"

namespace gw::crashtest {

// root_ is resolved before Install makes this the observer, since members initialise in
// declaration order.
FileOpRecorder::FileOpRecorder(std::filesystem::path root)
    : root_(std::filesystem::weakly_canonical(root)), previous_(FileOpObserver::Install(this)) {}

FileOpRecorder::~FileOpRecorder() { FileOpObserver::Install(previous_); }

bool FileOpRecorder::Relative(const std::filesystem::path& path, std::string& out) const {
    std::filesystem::path rel = std::filesystem::weakly_canonical(std::filesystem::absolute(path)).lexically_relative(root_);
    // With root /t/data, the path /t/x becomes ../x and is refused; an empty result means no
    // relative path exists.
    if (rel.empty() || *rel.begin() == "..") return false;
    out = rel == "." ? std::string() : rel.generic_string();
    return true;
}

void FileOpRecorder::OnFileOp(const FileOp& op) {
    RecordedOp r{op.kind, {}, {}, op.offset, {op.bytes.begin(), op.bytes.end()}};
    bool inside = Relative(op.path, r.path);
    // Both ends must lie inside: a rename that crosses the root goes to outside_, listed by its
    // source path.
    if (op.to) inside = Relative(*op.to, r.to) && inside;
    if (inside) ops_.push_back(std::move(r));
    else outside_.push_back(std::string(KindName(op.kind)) + " " + op.path.string());
}

const char* FileOpRecorder::KindName(FileOp::Kind kind) {
    switch (kind) {
    case FileOp::Kind::CreateFolder: return "mkdir";
    case FileOp::Kind::Create: return "create";
    case FileOp::Kind::Write: return "write";
    case FileOp::Kind::SyncFile: return "fsync";
    case FileOp::Kind::Rename: return "rename";
    case FileOp::Kind::SyncFolder: return "fsync-folder";
    case FileOp::Kind::Unlink: return "unlink";
    }
    return "?";
}

} // namespace gw::crashtest
