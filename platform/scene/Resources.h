#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"
#include "platform/scene/FieldCodec.h"

namespace gw {

/// Configuration assets: JSON files under content/resources/, addressed by a path without
/// the extension ("Ad/Init/OPPO/ads"). An asset decodes into a plain data type with a type
/// table (GW_STRUCT) by the same field rules as scene files; references are not allowed.
class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    std::filesystem::path PathOf(const std::string& asset) const { return root_ / (asset + ".json"); }
    /// The assets directly in a folder, sorted by name, as asset paths ("Ad/Init/OPPO/ads").
    std::vector<std::string> List(const std::string& folder) const;
    std::optional<nlohmann::json> LoadJson(const std::string& asset, std::string* error = nullptr) const;

    /// Decodes an asset; on error logs and returns nullopt with the file and field named.
    template <class T> std::optional<T> Load(const std::string& asset, std::string* error = nullptr) const {
        std::string why;
        auto j = LoadJson(asset, &why);
        if (j) {
            T value{};
            NoReferences none;
            try {
                FieldCodec<T>::Decode(*j, value, none);
                return value;
            } catch (const DataError& e) {
                why = PathOf(asset).string() + ": " + e.what();
            }
        }
        Log::Error(why);
        if (error) *error = why;
        return std::nullopt;
    }

private:
    std::filesystem::path root_;
};

} // namespace gw
