/*
 * Shares one in-memory copy of a font file among its holders, through a locked map of weak
 * references by path.
 */
#include "platform/ui/FontBytes.h"

#include <map>
#include <mutex>

#include "platform/io/RegularFile.h"

namespace gw {

std::shared_ptr<const std::string> FontBytes::Read(const std::filesystem::path& file, uintmax_t maxBytes,
                                                   std::string* error) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<const std::string>> held;
    // Held during the file read too, so two threads asking for the same file cannot both load it.
    std::lock_guard lock(mutex);
    std::weak_ptr<const std::string>& entry = held[file];
    if (auto bytes = entry.lock(); bytes && bytes->size() <= maxBytes) return bytes;
    RegularFile::Text read = RegularFile::Read(file, maxBytes);
    if (!read) {
        if (error) *error = read.error;
        return nullptr;
    }
    auto bytes = std::make_shared<const std::string>(std::move(*read.text));
    entry = bytes;
    return bytes;
}

} // namespace gw
