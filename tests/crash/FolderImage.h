#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gw::crashtest {

/// The whole contents of a folder tree: every file's bytes and every folder, by path relative
/// to the top ("data/prefs.json").
class FolderImage {
public:
    static FolderImage Capture(const std::filesystem::path& root);
    /// Empties root and writes the image into it.
    void Materialize(const std::filesystem::path& root) const;

    void AddFolder(const std::string& path) { folders_.insert(path); }
    void AddFile(const std::string& path, std::vector<uint8_t> bytes) { files_[path] = std::move(bytes); }

    const std::map<std::string, std::vector<uint8_t>>& files() const { return files_; }
    const std::set<std::string>& folders() const { return folders_; }
    const std::vector<uint8_t>* File(const std::string& path) const;
    /// One line per entry with its size, for failure messages.
    std::string Describe() const;

    auto operator<=>(const FolderImage&) const = default;

private:
    std::map<std::string, std::vector<uint8_t>> files_;
    std::set<std::string> folders_;
};

} // namespace gw::crashtest
