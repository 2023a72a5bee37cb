/*
 * Models which folder contents can survive a crash by keeping what the program sees apart from
 * what is surely on disk. Apply takes the recorded operations in order: data changes wait on their
 * inode until that file is synced, and name changes wait in one queue until their folder is
 * synced. ForEachCrashImage then combines the possible name tables with the possible contents of
 * each file and visits every resulting image. It changes nothing in the model, so it can be called
 * between any two Apply calls.
 */
#include "CrashFsModel.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace gw::crashtest {

namespace {

// "data/a" gives "data", and "data" gives the empty string, which stands for the root and ends the
// upward walk in ForEachImage.
std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// CutShort keeps the first half of the bytes; ZeroFilled gives the file its new length but leaves
// zeros where the data should be.
enum class Outcome { Applied, Missing, CutShort, ZeroFilled };

/// What a crash may have kept of one unsynced write or truncation.
std::vector<Outcome> OutcomesOf(const auto& write) {
    if (write.truncate) return {Outcome::Applied, Outcome::Missing};
    std::vector<Outcome> out = {Outcome::Applied, Outcome::Missing, Outcome::ZeroFilled};
    // Half of a one-byte write is no bytes at all, so cutting it short is not tried.
    if (write.bytes.size() >= 2) out.push_back(Outcome::CutShort);
    return out;
}

void Put(std::vector<uint8_t>& content, const auto& write, Outcome outcome) {
    if (outcome == Outcome::Missing) return;
    if (write.truncate) {
        content.clear();
        return;
    }
    size_t kept = outcome == Outcome::CutShort ? write.bytes.size() / 2 : write.bytes.size();
    size_t end = static_cast<size_t>(write.offset) + kept;
    // Zeros also fill any gap left by a lost earlier write: 4 bytes at offset 8 of an empty file
    // give 12 bytes, the first 8 of them zero.
    if (content.size() < end) content.resize(end, 0);
    if (outcome == Outcome::ZeroFilled)
        std::fill_n(content.begin() + static_cast<std::ptrdiff_t>(write.offset), kept, uint8_t{0});
    else
        std::copy_n(write.bytes.begin(), kept, content.begin() + static_cast<std::ptrdiff_t>(write.offset));
}

} // namespace

// Takes the given image as fully synced. Both name tables start out equal and refer to the same
// inodes.
CrashFsModel::CrashFsModel(const FolderImage& durable) {
    for (const std::string& folder : durable.folders()) durableNames_[folder] = NewInode(true);
    for (const auto& [path, bytes] : durable.files()) {
        int inode = NewInode(false);
        inodes_[inode].durable = bytes;
        durableNames_[path] = inode;
    }
    liveNames_ = durableNames_;
}

// Inodes are not erased, even after an unlink, because the durable names may still refer to them
// by index.
int CrashFsModel::NewInode(bool folder) {
    inodes_.push_back({folder, {}, {}});
    return static_cast<int>(inodes_.size()) - 1;
}

int CrashFsModel::Live(const std::string& path) const {
    auto it = liveNames_.find(path);
    if (it == liveNames_.end()) throw std::logic_error("operation on " + path + ", which does not exist");
    return it->second;
}

void CrashFsModel::Apply(const RecordedOp& op) {
    using Kind = OpKind;
    switch (op.kind) {
    case Kind::CreateFolder:
    case Kind::Create: {
        auto it = liveNames_.find(op.path);
        // Creating over an existing file keeps its inode and name and only queues a truncation, so
        // a crash may still show the old contents.
        if (it != liveNames_.end() && op.kind == Kind::Create) {
            inodes_[it->second].pending.push_back({true, 0, {}});
            break;
        }
        int inode = NewInode(op.kind == Kind::CreateFolder);
        liveNames_[op.path] = inode;
        pendingNames_.push_back({ParentOf(op.path), NameChange::Bind, op.path, {}, inode});
        break;
    }
    case Kind::Write:
        inodes_[Live(op.path)].pending.push_back({false, op.offset, op.bytes});
        break;
    case Kind::SyncFile: {
        Inode& inode = inodes_[Live(op.path)];
        // Syncing a file settles its contents in write order but not its name: a new file can
        // still be missing until its folder is synced.
        for (const PendingWrite& w : inode.pending) Put(inode.durable, w, Outcome::Applied);
        inode.pending.clear();
        break;
    }
    case Kind::Rename: {
        // Each pending name change belongs to one folder, so a move between two folders could not
        // be settled by a single folder sync.
        if (ParentOf(op.path) != ParentOf(op.to))
            throw std::logic_error("rename across folders: " + op.path + " to " + op.to);
        int inode = Live(op.path);
        liveNames_.erase(op.path);
        // A file that had the target name loses it only in the live table; the durable one keeps
        // it until the folder sync or a surviving change.
        liveNames_[op.to] = inode;
        pendingNames_.push_back({ParentOf(op.path), NameChange::Move, op.path, op.to, inode});
        break;
    }
    case Kind::SyncFolder:
        Sync(op.path);
        break;
    case Kind::Unlink: {
        int inode = Live(op.path);
        liveNames_.erase(op.path);
        pendingNames_.push_back({ParentOf(op.path), NameChange::Unbind, op.path, {}, inode});
        break;
    }
    }
}

void CrashFsModel::Sync(const std::string& folder) {
    std::vector<PendingName> rest;
    for (const PendingName& p : pendingNames_) {
        // Settles changes directly in this folder, in their original order; those in subfolders
        // stay queued.
        if (p.folder == folder) Change(durableNames_, p);
        else rest.push_back(p);
    }
    pendingNames_ = std::move(rest);
}

void CrashFsModel::Change(Names& names, const PendingName& change) {
    auto unbind = [&](const std::string& name) {
        auto it = names.find(name);
        // The inode check matters when earlier changes were lost. If "a" is moved away, created
        // anew and moved again, and only the last move survives, "a" still names the first file
        // and must stay.
        if (it != names.end() && it->second == change.inode) names.erase(it);
    };
    switch (change.change) {
    case NameChange::Bind: names[change.name] = change.inode; break;
    case NameChange::Move:
        unbind(change.name);
        // Binds the target even if the file's creation under its first name was lost, so the
        // rename can survive alone.
        names[change.to] = change.inode;
        break;
    case NameChange::Unbind: unbind(change.name); break;
    }
}

std::vector<CrashFsModel::Names> CrashFsModel::PossibleNames() const {
    const size_t n = pendingNames_.size();
    std::vector<uint64_t> kept;  // bit i: pending change i survived
    // Up to the limit, any subset of the changes may survive, which is 2^n tables. Beyond it only
    // prefixes are tried, n + 1 tables: prefix 3 gives mask 7, the first three changes.
    if (n <= kMaxIndependentNames) {
        for (uint64_t mask = 0; mask < (uint64_t{1} << n); ++mask) kept.push_back(mask);
    } else {
        for (size_t prefix = 0; prefix <= n; ++prefix) kept.push_back((uint64_t{1} << prefix) - 1);
    }
    std::vector<Names> out;
    for (uint64_t mask : kept) {
        Names names = durableNames_;
        for (size_t i = 0; i < n; ++i)
            if (mask & (uint64_t{1} << i)) Change(names, pendingNames_[i]);
        out.push_back(std::move(names));
    }
    return out;
}

std::vector<std::vector<uint8_t>> CrashFsModel::PossibleContents(const Inode& inode) const {
    const std::vector<PendingWrite>& writes = inode.pending;
    // The set drops duplicates, such as a write of zeros that was either applied or zero-filled.
    std::set<std::vector<uint8_t>> contents;
    if (writes.size() <= kMaxIndependentWrites) {
        // Every combination of outcomes, counted like the digits of a mixed-radix number.
        std::vector<std::vector<Outcome>> choices;
        for (const PendingWrite& w : writes) choices.push_back(OutcomesOf(w));
        std::vector<size_t> digit(writes.size(), 0);
        // With 2 and 3 choices the digits run 00, 10, 01, 11, 02, 12 and then wrap, which ends the
        // loop. With no pending writes it runs once and yields the durable contents.
        for (;;) {
            std::vector<uint8_t> content = inode.durable;
            for (size_t i = 0; i < writes.size(); ++i) Put(content, writes[i], choices[i][digit[i]]);
            contents.insert(std::move(content));
            size_t i = 0;
            while (i < digit.size() && ++digit[i] == choices[i].size()) digit[i++] = 0;
            if (i == digit.size()) break;
        }
    } else {
        // With too many writes to combine, a crash point is assumed instead: the writes before it
        // are whole, the next has any outcome and the later ones are lost.
        for (size_t applied = 0; applied <= writes.size(); ++applied) {
            std::vector<uint8_t> content = inode.durable;
            for (size_t i = 0; i < applied; ++i) Put(content, writes[i], Outcome::Applied);
            contents.insert(content);
            if (applied == writes.size()) break;
            for (Outcome last : OutcomesOf(writes[applied])) {
                std::vector<uint8_t> torn = content;
                Put(torn, writes[applied], last);
                contents.insert(std::move(torn));
            }
        }
    }
    return {contents.begin(), contents.end()};
}

// Returns the number of visits. Different name tables can produce equal images, and these are
// counted and visited again.
size_t CrashFsModel::ForEachCrashImage(const std::function<void(const FolderImage&)>& visit) const {
    size_t count = 0;
    for (const Names& names : PossibleNames()) ForEachImage(names, visit, count);
    return count;
}

void CrashFsModel::ForEachImage(const Names& names, const std::function<void(const FolderImage&)>& visit,
                                size_t& count) const {
    // A name is there only when every folder above it is.
    auto reachable = [&](const std::string& path) {
        for (std::string up = ParentOf(path); !up.empty(); up = ParentOf(up)) {
            auto it = names.find(up);
            if (it == names.end() || !inodes_[it->second].folder) return false;
        }
        return true;
    };
    FolderImage folders;
    std::vector<std::pair<std::string, std::vector<std::vector<uint8_t>>>> files;
    size_t combinations = 1;
    for (const auto& [path, inode] : names) {
        if (!reachable(path)) continue;
        if (inodes_[inode].folder) {
            folders.AddFolder(path);
            continue;
        }
        // Contents hang on the inode, not the path, so a renamed file brings its own unsynced
        // writes along.
        files.emplace_back(path, PossibleContents(inodes_[inode]));
        combinations *= files.back().second.size();
        // Checked as each file is added, so an oversized product throws before any image of this
        // name table is visited.
        if (combinations > kMaxImagesPerPoint)
            throw std::length_error("more than " + std::to_string(kMaxImagesPerPoint) + " crash states at one point");
    }
    std::vector<size_t> digit(files.size(), 0);
    for (;;) {
        // Counts through the content choices as PossibleContents does; a table without files still
        // gives one image, holding just the folders.
        FolderImage image = folders;
        for (size_t i = 0; i < files.size(); ++i) image.AddFile(files[i].first, files[i].second[digit[i]]);
        visit(image);
        ++count;
        size_t i = 0;
        while (i < digit.size() && ++digit[i] == files[i].second.size()) digit[i++] = 0;
        if (i == digit.size()) break;
    }
}

} // namespace gw::crashtest
