#include "FileOpRecorder.h"

namespace gw::crashtest {

FileOpRecorder::FileOpRecorder(std::filesystem::path root)
    : root_(std::filesystem::absolute(root).lexically_normal().generic_string()) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

bool FileOpRecorder::Relative(const std::string& path, std::string& out) const {
    // Lexically: the calls name the paths the game gave, and the recorded folder is not a
    // link, so no resolving is needed (and resolving here would make calls of its own).
    std::string p = std::filesystem::path(path).lexically_normal().generic_string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p == root_) {
        out.clear();
        return true;
    }
    if (p.size() <= root_.size() || p.compare(0, root_.size(), root_) != 0 || p[root_.size()] != '/') return false;
    out = p.substr(root_.size() + 1);
    return true;
}

void FileOpRecorder::Made(const test::SystemCall& call) {
    RecordedOp r{call.kind, {}, {}, call.offset, call.bytes};
    bool inside = Relative(call.path, r.path);
    if (call.kind == OpKind::Rename) inside = Relative(call.to, r.to) && inside;
    if (inside) ops_.push_back(std::move(r));
    else outside_.push_back(std::string(KindName(call.kind)) + " " + call.path);
}

} // namespace gw::crashtest
