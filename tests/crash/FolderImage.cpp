/*
 * Reads a folder tree from disk into memory and writes it back, so that folder states can be
 * compared, stored and laid out again. Paths are kept relative with forward slashes, whichever
 * root they came from.
 */
#include "FolderImage.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace gw::crashtest {

namespace fs = std::filesystem;

FolderImage FolderImage::Capture(const fs::path& root) {
    FolderImage image;
    // A root that does not exist gives the same empty image as an empty folder.
    if (!fs::exists(root)) return image;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        std::string rel = e.path().lexically_relative(root).generic_string();
        if (e.is_directory()) {
            image.AddFolder(rel);
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            image.AddFile(rel, {std::istreambuf_iterator<char>(in), {}});
        }
    }
    return image;
}

void FolderImage::Materialize(const fs::path& root) const {
    fs::remove_all(root);
    fs::create_directories(root);
    // Folders come first because an ofstream does not create them: a file whose folder is not in
    // the image fails to open and throws below.
    for (const std::string& f : folders_) fs::create_directories(root / f);
    for (const auto& [path, bytes] : files_) {
        std::ofstream out(root / path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + (root / path).string());
    }
}

// The pointer refers into this image and must not outlive it.
const std::vector<uint8_t>* FolderImage::File(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
}

std::string FolderImage::Describe() const {
    std::string out;
    for (const std::string& f : folders_) out += "  " + f + "/\n";
    for (const auto& [path, bytes] : files_) out += "  " + path + " (" + std::to_string(bytes.size()) + " bytes)\n";
    return out.empty() ? "  (empty)\n" : out;
}

} // namespace gw::crashtest
