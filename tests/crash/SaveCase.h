#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace gw::crashtest {

/// One save of the game to prove crash-safe, with the game's own loader for its file. A new
/// file kind is one more SaveCase.
struct SaveCase {
    std::string name;                ///< for the report: "preferences, replaced"
    std::vector<std::string> files;  ///< names in the data folder the loader reads
    /// Writes the files as they are before the save (taken as durable).
    std::function<void(const std::filesystem::path& data)> prepare;
    /// The save under test; every file-system change it makes is recorded.
    std::function<void(const std::filesystem::path& data)> save;
    /// Runs the game's loader on the data folder and returns what it loaded, in a form that
    /// compares equal for equal contents; then saves once more, as the game goes on to do.
    std::function<std::string(const std::filesystem::path& data)> resume;
    /// Whether the bytes decode as this kind of file; a file that does not must be set aside.
    std::function<bool(std::span<const uint8_t> bytes)> readable;
};

} // namespace gw::crashtest
