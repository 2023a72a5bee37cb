/*
 * Reduces a locale name to a language code and holds one table of texts by key. Load chooses the
 * table, falling back to English, and replaces whatever was held before; Find then reads it, and
 * returns nullptr for every key before the first Load or after a failed one.
 */
#include "platform/scene/Strings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/io/Log.h"
#include "platform/scene/Resources.h"

namespace gw {

namespace {
constexpr const char* kFolder = "Strings/";
} // namespace

std::string Strings::LanguageOf(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Compared after cutting and lowercasing, so "C.UTF-8" becomes "c" and gives the fallback too.
    return code.empty() || code == "c" || code == "posix" ? kFallback : code;
}

std::string Strings::SystemLanguage() {
    // A variable set to empty text counts as unset, and the next one is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return LanguageOf(v);
    return kFallback;
}

void Strings::Load(const Resources& resources, const std::string& language) {
    language_ = std::filesystem::exists(resources.PathOf(kFolder + language)) ? language : kFallback;
    // Cleared ahead of the early returns, so texts of a former language can't outlive a failed
    // load.
    texts_.clear();
    if (!std::filesystem::exists(resources.PathOf(kFolder + language_))) return;
    std::string why;
    auto table = resources.LoadJson(kFolder + language_, &why);
    if (!table || !table->is_object()) {
        Log::Error("strings: " + resources.PathOf(kFolder + language_).string() + ": " +
                   (table ? "must be an object of key to text" : why));
        return;
    }
    for (const auto& [key, text] : table->items())
        if (text.is_string()) texts_.emplace(key, text.get<std::string>());
        else Log::Warning("strings: " + language_ + ": \"" + key + "\" is not a text");
}

const std::string* Strings::Find(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

} // namespace gw
