#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FileOpRecorder.h"
#include "FolderImage.h"

namespace gw::crashtest {

/// A file system as a power loss sees it: what is durable, and the changes issued since that
/// no fsync has covered yet. Replaying recorded operations into it and asking for the crash
/// images at any point gives every state the POSIX rules allow there:
/// - data written to a file is durable once the file is fsynced; before that each write may
///   be missing, cut short (half of it) or zero-filled, and a truncation may not have happened;
/// - a name created, renamed or removed is durable once its folder is fsynced; before that
///   each such change may or may not have happened, independently of the others;
/// - a file whose folder's own name is not durable is not there at all.
/// Changes are tracked per file (inode), so a rename that survives carries the data of the file
/// it renamed, durable or not.
class CrashFsModel {
public:
    /// Beyond this many unsynced writes to one file, outcomes are taken in order (a prefix
    /// of the writes survives, the next one missing, cut short or zero-filled).
    static constexpr size_t kMaxIndependentWrites = 3;
    /// Beyond this many unsynced name changes, a prefix of them survives.
    static constexpr size_t kMaxIndependentNames = 8;
    /// A crash point with more states than this is an error, never a silent sample.
    static constexpr size_t kMaxImagesPerPoint = 1u << 16;

    /// Everything in durable is on disk.
    explicit CrashFsModel(const FolderImage& durable);

    /// Issues one recorded operation; throws std::logic_error when it names a file the model
    /// does not have or renames across folders.
    void Apply(const RecordedOp& op);
    /// Calls visit with every image a crash at this point could leave; returns how many.
    size_t ForEachCrashImage(const std::function<void(const FolderImage&)>& visit) const;

private:
    struct PendingWrite {
        bool truncate = false;
        uint64_t offset = 0;
        std::vector<uint8_t> bytes;
    };
    struct Inode {
        bool folder = false;
        std::vector<uint8_t> durable;
        std::vector<PendingWrite> pending;
    };
    enum class NameChange { Bind, Move, Unbind };
    struct PendingName {
        std::string folder;
        NameChange change;
        std::string name, to;
        int inode;
    };
    using Names = std::map<std::string, int>;

    int NewInode(bool folder);
    int Live(const std::string& path) const;
    void Sync(const std::string& folder);
    static void Change(Names& names, const PendingName& change);
    std::vector<Names> PossibleNames() const;
    std::vector<std::vector<uint8_t>> PossibleContents(const Inode& inode) const;
    void ForEachImage(const Names& names, const std::function<void(const FolderImage&)>& visit,
                      size_t& count) const;

    std::vector<Inode> inodes_;
    Names durableNames_;
    Names liveNames_;
    std::vector<PendingName> pendingNames_;
};

} // namespace gw::crashtest
