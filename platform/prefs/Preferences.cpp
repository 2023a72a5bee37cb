#include "platform/prefs/Preferences.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"

#include <system_error>
#include <utility>

namespace gw {

namespace {

/// Decodes the file at path; false with the reason when it is missing or unreadable.
bool ReadValues(const std::filesystem::path& path, std::string& text, PrefMap& values, std::string& error) {
    auto read = AtomicFile::ReadText(path, &error);
    if (!read) return false;
    text = std::move(*read);
    return PreferencesFormat::Decode(text, values, &error);
}

void SetAside(const std::filesystem::path& file) {
    if (auto aside = AtomicFile::SetAside(file))
        Log::Warning("preferences: kept the unreadable " + file.string() + " as " + aside->string());
    else
        Log::Error("preferences: could not set aside the unreadable " + file.string());
}

} // namespace

Preferences::Preferences(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path Preferences::BackupPath() const {
    std::filesystem::path bak = path_;
    bak += ".bak";
    return bak;
}

Preferences::LoadResult Preferences::Load() {
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    // A first start has no file and no copy and is not an error; anything else that stops the
    // read is.
    if (!std::filesystem::exists(path_, ec) && !ec) {
        // A crash after an unreadable file was set aside, before the last good copy was put
        // back, leaves only the copy: starting empty would overwrite it at the next save.
        if (!std::filesystem::exists(BackupPath(), ec)) return LoadResult::Missing;
        Log::Warning("preferences: " + path_.string() + " is missing, but its last good copy is not");
        return RestoreBackup();
    }
    std::string text;
    std::string error = ec ? ec.message() : std::string();
    if (!ec && ReadValues(path_, text, values_, error)) {
        RefreshBackup(text);
        return LoadResult::Loaded;
    }
    return Recover(error);
}

Preferences::LoadResult Preferences::Recover(const std::string& reason) {
    Log::Warning("preferences: cannot read " + path_.string() + ": " + reason);
    SetAside(path_);
    return RestoreBackup();
}

Preferences::LoadResult Preferences::RestoreBackup() {
    std::filesystem::path bak = BackupPath();
    std::string text;
    std::string error;
    if (ReadValues(bak, text, values_, error)) {
        Log::Warning("preferences: loaded the last good copy " + bak.string());
        // Put the good copy back at once: otherwise a run that saves nothing would leave no
        // file, and the next start would begin empty.
        if (!AtomicFile::Write(path_, text, &error)) {
            Log::Error("preferences: cannot restore " + path_.string() + ": " + error);
            dirty_ = true;
        }
        return LoadResult::RecoveredFromBackup;
    }
    std::error_code ec;
    if (std::filesystem::exists(bak, ec)) {
        Log::Warning("preferences: the last good copy is unreadable too: " + error);
        SetAside(bak);
    }
    Log::Warning("preferences: starting with no saved values");
    return LoadResult::StartedEmpty;
}

void Preferences::RefreshBackup(const std::string& text) {
    std::filesystem::path bak = BackupPath();
    auto current = AtomicFile::ReadText(bak);
    if (current && *current == text) return;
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
    return v ? *v : def;
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::Set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Preferences::Save() {
    std::string text = PreferencesFormat::Encode(values_);
    std::string error;
    if (!AtomicFile::Write(path_, text, &error)) {
        Log::Error("preferences: cannot save " + path_.string() + ": " + error);
        return false;
    }
    dirty_ = false;
    RefreshBackup(text);
    return true;
}

bool Preferences::SaveIfDirty() { return !dirty_ || Save(); }

} // namespace gw
