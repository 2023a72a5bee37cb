#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace gw {

class Resources;

/// The player's texts in one language per run: the table `Strings/<language>` of the
/// content's resources (an object of key to text), chosen once from the system locale, with
/// English when the locale's language has no table. Texts without a key, and keys the table
/// lacks, keep the words the level data gives them.
class Strings {
public:
    static constexpr const char* kFallback = "en";

    /// The language code of a locale name ("zh_CN.UTF-8" -> "zh"; "C", "POSIX", "" -> "en").
    static std::string LanguageOf(std::string_view locale);
    /// The language of the system locale: LC_ALL, then LC_MESSAGES, then LANG.
    static std::string SystemLanguage();

    /// Loads the table of `language`, or the English one when there is none. A table that
    /// exists but cannot be read is logged and leaves the texts as authored.
    void Load(const Resources& resources, const std::string& language);
    /// The text for `key`, or nullptr when the table has none.
    const std::string* Find(const std::string& key) const;
    const std::string& language() const { return language_; }

private:
    std::string language_ = kFallback;
    std::unordered_map<std::string, std::string> texts_;
};

} // namespace gw
