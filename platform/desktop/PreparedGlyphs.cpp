/*
 * Gathers the characters used by the content's JSON texts and renders them into one font atlas,
 * returned as bytes. Make loads the first usable font, asks Codepoints for the characters,
 * prepares them and serialises the atlas. Failures return an empty result, with the reason in
 * error if the caller passed one.
 */
#include "platform/desktop/PreparedGlyphs.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/desktop/FontAtlas.h"
#include "platform/io/RegularFile.h"
#include "platform/ui/Utf8.h"

namespace gw::PreparedGlyphs {

namespace {

void Collect(const nlohmann::json& value, std::set<char32_t>& out) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        for (size_t pos = 0; pos < text.size();) out.insert(NextCodePoint(text, pos));
    } else if (value.is_structured()) {
        // Iterating an object yields its values alone, so keys add no characters.
        for (const auto& item : value) Collect(item, out);
    }
}

} // namespace

std::u32string Codepoints(const std::filesystem::path& contentDir, std::string* error) {
    std::vector<std::filesystem::path> files;
    std::error_code failed;
    for (const char* folder : {"resources", "scenes", "templates"}) {
        const std::filesystem::path dir = contentDir / folder;
        // The error_code overloads report failure through `failed` instead of throwing. A failed
        // step also ends the iteration, so the check after the loop is what tells an error, such
        // as an absent folder, from a finished walk.
        for (std::filesystem::recursive_directory_iterator it(dir, failed), end; !failed && it != end; it.increment(failed))
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
        if (failed) {
            if (error) *error = dir.string() + ": " + failed.message();
            return {};
        }
    }
    std::set<char32_t> codepoints;
    for (char32_t c = U' '; c <= U'~'; ++c) codepoints.insert(c);
    for (const auto& file : files) {
        std::string why;
        auto text = RegularFile::ReadText(file, &why);
        if (!text) {
            if (error) *error = why;
            return {};
        }
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded()) {
            if (error) *error = file.string() + ": not valid JSON";
            return {};
        }
        Collect(json, codepoints);
    }
    // Line breaks and tabs lay out; they are never drawn.
    for (char32_t c : {U'\n', U'\r', U'\t'}) codepoints.erase(c);
    // The set is sorted and unique, which gives code point order without repeats.
    return std::u32string(codepoints.begin(), codepoints.end());
}

std::string Make(const std::filesystem::path& contentDir, std::string* error) {
    const std::filesystem::path fonts = contentDir / "resources" / "Desktop" / "Fonts.json";
    std::string why;
    auto text = RegularFile::ReadText(fonts, &why);
    if (!text) {
        if (error) *error = why;
        return {};
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    // The order matters: value() throws on anything but an object, so is_object() must be tested
    // first.
    if (json.is_discarded() || !json.is_object() || !json.value("files", nlohmann::json()).is_array()) {
        if (error) *error = fonts.string() + ": not a list of font files";
        return {};
    }
    const int face = json.value("face", 0);
    std::unique_ptr<FontAtlas> atlas;
    for (const auto& file : json["files"]) {
        if (!file.is_string()) continue;
        if ((atlas = FontAtlas::Load(file.get<std::string>(), face, &why))) break;
    }
    if (!atlas) {
        if (error) *error = "no font of " + fonts.string() + " loads (" + why + ")";
        return {};
    }
    const std::u32string codepoints = Codepoints(contentDir, error);
    // Printable ASCII is always included, so an empty result can only mean failure, and Codepoints
    // has already set the reason.
    if (codepoints.empty()) return {};
    atlas->Prepare(codepoints);
    // A generation other than 0 after Prepare is taken to mean the characters overflowed the
    // atlas, and nothing is saved.
    if (atlas->generation() != 0) {
        if (error) *error = std::to_string(codepoints.size()) + " characters do not fit one atlas";
        return {};
    }
    return atlas->SavePrepared();
}

} // namespace gw::PreparedGlyphs
