#include "platform/prefs/Preferences.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"
#include "platform/io/RegularFile.h"
#include "platform/io/SaveJournal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace gw {

namespace {

/// How a read of the file ended, by what the store may then do with the file.
enum class ReadOutcome {
    Read,
    Missing,
    KeepUnread,  ///< I/O error or not a regular file: the bytes may be fine, so keep them
    Unreadable,  ///< read and found not to be a preferences file: set it aside
};

/// An I/O error may pass (too many open files, an interrupted call): a few tries, a moment
/// apart, before it is reported.
RegularFile::Text ReadWithRetries(const std::filesystem::path& path) {
    constexpr int kTries = 3;
    RegularFile::Text file = RegularFile::Read(path, Preferences::kMaxFileBytes);
    for (int i = 1; i < kTries && file.failure == RegularFile::Failure::Io; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        file = RegularFile::Read(path, Preferences::kMaxFileBytes);
    }
    return file;
}

ReadOutcome ReadValues(const std::filesystem::path& path, std::string& text, PrefMap& values, std::string& error) {
    RegularFile::Text file = ReadWithRetries(path);
    error = file.error;
    switch (file.failure) {
    case RegularFile::Failure::None: break;
    case RegularFile::Failure::Missing: return ReadOutcome::Missing;
    case RegularFile::Failure::TooBig: return ReadOutcome::Unreadable;
    default: return ReadOutcome::KeepUnread;
    }
    text = std::move(*file.text);
    return PreferencesFormat::Decode(text, values, &error) ? ReadOutcome::Read : ReadOutcome::Unreadable;
}

} // namespace

Preferences::Preferences(std::filesystem::path path)
    : path_(std::move(path)), backupPath_(path_), folder_(path_.parent_path()), fileName_(path_.filename().string()) {
    backupPath_ += ".bak";
    ReserveRoom(kRoom);
}

void Preferences::ReserveRoom(size_t bytes) {
    encoded_.reserve(bytes);
    backupRead_.reserve(bytes);
    // Every joined file and the store's text, with the journal's own few bytes per entry.
    constexpr size_t kEntries = 4;
    journalBytes_.reserve(kEntries * (bytes + 300));
    journal_.reserve(kEntries);
    while (journal_.size() < kEntries) journal_.emplace_back();
    with_.reserve(kEntries);
    while (with_.size() < kEntries) with_.emplace_back();
    for (SaveJournal::Entry& e : journal_) {
        e.name.reserve(256);
        e.bytes.reserve(bytes);
    }
    for (Joined& j : with_) {
        j.path.reserve(1024);
        j.bytes.reserve(bytes);
    }
    spareKeys_.reserve(kSpareKeys);
    PrefMap maker;
    while (spareKeys_.size() < kSpareKeys) {
        std::string key;
        key.reserve(kKeyRoom);
        maker.emplace(std::move(key), PrefValue{});
        spareKeys_.push_back(maker.extract(maker.begin()));
    }
}

Preferences::LoadResult Preferences::Load() {
    values_.clear();
    joined_ = 0;
    dirty_ = false;
    keptUnread_.clear();
    // Before anything is read: a save of several files that a crash cut short is completed
    // first, so that the store and the save files are read all old or all new.
    FinishJournal();
    std::string text;
    std::string error;
    switch (ReadValues(path_, text, values_, error)) {
    case ReadOutcome::Read:
        ReserveRoom(std::max(kRoom, 2 * text.size()));
        RefreshBackup(text);
        return LoadResult::Loaded;
    case ReadOutcome::Missing: {
        // A first start has no file and no copy and is not an error. A crash after an
        // unreadable file was set aside, before the last good copy was put back, leaves only
        // the copy: starting empty would overwrite it at the next save.
        std::error_code ec;
        if (!std::filesystem::exists(BackupPath(), ec)) return LoadResult::Missing;
        Log::Warning("preferences: " + path_.string() + " is missing, but its last good copy is not");
        return RestoreBackup();
    }
    case ReadOutcome::KeepUnread:
        return KeepUnread(error);
    case ReadOutcome::Unreadable:
        break;
    }
    return Recover(error);
}

Preferences::LoadResult Preferences::KeepUnread(const std::string& reason) {
    values_.clear();
    keptUnread_ = reason;
    Log::Error("preferences: " + reason + "; running on defaults, and nothing is saved this run so that " +
               path_.string() + " stays as it is");
    return LoadResult::KeptUnread;
}

Preferences::LoadResult Preferences::Recover(const std::string& reason) {
    Log::Warning("preferences: cannot read " + path_.string() + ": " + reason);
    auto aside = AtomicFile::SetAside(path_);
    if (!aside) return KeepUnread("the unreadable " + path_.string() + " could not be set aside");
    Log::Warning("preferences: kept the unreadable " + path_.string() + " as " + aside->string());
    return RestoreBackup();
}

Preferences::LoadResult Preferences::RestoreBackup() {
    const std::filesystem::path& bak = BackupPath();
    std::string text;
    std::string error;
    ReadOutcome backup = ReadValues(bak, text, values_, error);
    if (backup == ReadOutcome::Read) {
        Log::Warning("preferences: loaded the last good copy " + bak.string());
        // Put the good copy back at once: otherwise a run that saves nothing would leave no
        // file, and the next start would begin empty.
        if (!AtomicFile::Write(path_, text, &error)) {
            Log::Error("preferences: cannot restore " + path_.string() + ": " + error);
            dirty_ = true;
        }
        return LoadResult::RecoveredFromBackup;
    }
    if (backup == ReadOutcome::Unreadable) {
        Log::Warning("preferences: the last good copy is unreadable too: " + error);
        if (auto bakAside = AtomicFile::SetAside(bak))
            Log::Warning("preferences: kept the unreadable " + bak.string() + " as " + bakAside->string());
        else
            Log::Error("preferences: could not set aside the unreadable " + bak.string());
    }
    Log::Warning("preferences: starting with no saved values");
    return LoadResult::StartedEmpty;
}

void Preferences::RefreshBackup(const std::string& text) {
    const std::filesystem::path& bak = BackupPath();
    // Read into a kept buffer, to compare: a save in play takes no heap memory for it.
    if (RegularFile::ReadInto(bak, backupRead_, kMaxFileBytes) == RegularFile::Failure::None && backupRead_ == text)
        return;
    std::string error;
    if (!AtomicFile::Write(bak, text, &error))
        Log::Warning("preferences: cannot update the last good copy: " + error);
}

template <typename T>
const T* Preferences::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t Preferences::GetInt(std::string_view key, int32_t def) const {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : def;
}

float Preferences::GetFloat(std::string_view key, float def) const {
    const float* v = Find<float>(key);
    if (!v) return def;
    // The file can hold "nan" and "inf", and a broken run may have stored one: every reader
    // wants a number to compute with, so such a value reads as absent.
    if (!std::isfinite(*v)) {
        Log::Warning("preferences: \"" + std::string(key) + "\" holds " + (std::isnan(*v) ? "nan" : *v > 0 ? "inf" : "-inf") +
                     ", not a number to use: read as absent, the default is used");
        return def;
    }
    return *v;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::Set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else if (!spareKeys_.empty() && key.size() <= kKeyRoom) {
        PrefMap::node_type node = std::move(spareKeys_.back());
        spareKeys_.pop_back();
        node.key().assign(key);
        node.mapped() = std::move(value);
        values_.insert(std::move(node));
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::FinishJournal() {
    std::string what;
    switch (SaveJournal::Finish(folder_, &what)) {
    case SaveJournal::Outcome::None: return true;
    case SaveJournal::Outcome::Finished: Log::Warning("preferences: " + what); return true;
    case SaveJournal::Outcome::SetAside: Log::Warning("preferences: an unreadable journal: " + what); return true;
    case SaveJournal::Outcome::Failed: break;
    }
    Log::Error("preferences: " + what);
    return false;
}

void Preferences::SaveWith(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    // The entries are refilled in their room: joining a file in play takes no heap memory.
    size_t i = 0;
    while (i < joined_ && with_[i].path != path.native()) ++i;
    if (i == joined_) {
        if (joined_ == with_.size()) with_.emplace_back();
        with_[joined_++].path.assign(path.native());
    }
    with_[i].bytes.assign(bytes.begin(), bytes.end());
}

bool Preferences::Joins(const std::filesystem::path& path) const {
    for (size_t i = 0; i < joined_; ++i)
        if (with_[i].path == path.native()) return true;
    return false;
}

void Preferences::WriteJoinedAlone() {
    for (size_t i = 0; i < joined_; ++i) {
        std::string error;
        if (!AtomicFile::WriteAt(with_[i].path.c_str(), with_[i].bytes, &error)) Log::Error("preferences: cannot save " + error);
    }
    joined_ = 0;
}

bool Preferences::Save() {
    if (!keptUnread_.empty()) {
        WriteJoinedAlone();
        return false;  // logged once, when the load kept the file
    }
    // The text goes into a buffer kept between saves: a save in play takes no new memory for it.
    std::string& text = encoded_;
    PreferencesFormat::EncodeInto(values_, text);
    std::string error;
    const std::filesystem::path& folder = folder_;
    bool ok;
    // A commit left unfinished by a failed write is completed first: this save must not be
    // overtaken by the older one at the next start.
    if (!FinishJournal()) {
        error = "an unfinished earlier save is in the way";
        ok = false;
    } else if (joined_ == 0) {
        ok = AtomicFile::Write(path_, text, &error);
    } else {
        // One commit: the joined files and the store's file. Only files of the store's
        // folder can share its journal. The entries are kept between saves and refilled in
        // their room, so a save in play takes no heap memory for them.
        size_t n = 0;
        const auto add = [&](std::string_view name, auto begin, auto end) {
            if (n == journal_.size()) journal_.emplace_back();
            journal_[n].name.assign(name);
            journal_[n].bytes.assign(begin, end);
            ++n;
        };
        for (size_t i = 0; i < joined_; ++i) {
            const Joined& j = with_[i];
            // The folder and the name spelled as parts of the path's text, the way the
            // game forms these paths (folder / name), without making paths of them.
            const std::string& whole = j.path;
            const size_t slash = whole.rfind('/');
            const std::string_view name = slash == std::string::npos ? std::string_view(whole)
                                                                      : std::string_view(whole).substr(slash + 1);
            std::string_view in = slash == std::string::npos ? std::string_view() : std::string_view(whole).substr(0, slash);
            while (in.size() > 1 && in.back() == '/') in.remove_suffix(1);
            if (in != std::string_view(folder.native()) || !SaveJournal::ValidName(name)) {
                if (!AtomicFile::WriteAt(j.path.c_str(), j.bytes, &error)) Log::Error("preferences: cannot save " + error);
                continue;
            }
            add(name, j.bytes.begin(), j.bytes.end());
        }
        add(fileName_, text.begin(), text.end());
        ok = SaveJournal::Commit(folder, std::span(journal_.data(), n), journalBytes_, &error);
    }
    if (!ok) {
        Log::Error("preferences: cannot save " + path_.string() + ": " + error);
        return false;
    }
    joined_ = 0;
    dirty_ = false;
    RefreshBackup(text);
    return true;
}

bool Preferences::SaveIfDirty() { return !IsDirty() || Save(); }

} // namespace gw
