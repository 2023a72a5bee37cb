/*
 * Finds and reads the JSON assets under the root folder; decoding into typed values happens in the
 * Load template, which calls LoadJson.
 */
#include "platform/scene/Resources.h"

#include <algorithm>

#include "platform/io/JsonText.h"
#include "platform/io/RegularFile.h"

namespace gw {

std::vector<std::string> Resources::List(const std::string& folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields an empty list instead of an exception.
    for (auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string rel = folder.empty() ? "" : folder + "/";
        out.push_back(rel + entry.path().stem().string());
    }
    // Directory iteration has no defined order, so sorting keeps the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& asset, std::string* error) const {
    std::filesystem::path file = PathOf(asset);
    auto text = RegularFile::ReadText(file, error);
    if (!text) return std::nullopt;
    std::string why;
    std::optional<nlohmann::json> j = JsonText::Parse(*text, &why);
    if (!j && error) *error = file.string() + ": not valid JSON: " + why;
    return j;
}

} // namespace gw
