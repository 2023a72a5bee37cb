/*
 * Maps the outcome of one size-limited read onto the failures that decide what happens to a save
 * file, and moves a file that could not be decoded out of the way of the next save.
 */
#include "persist/SaveFileIo.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"
#include "platform/io/RegularFile.h"

namespace gw::persist {

Result<std::vector<uint8_t>> SaveFileIo::Read(const std::filesystem::path& path) {
    using R = Result<std::vector<uint8_t>>;
    RegularFile::Text file = RegularFile::Read(path, kMaxFileBytes);
    switch (file.failure) {
    case RegularFile::Failure::None: break;
    case RegularFile::Failure::Missing: return R::Fail(Failure::Missing, path.string() + ": no such file");
    // Malformed rather than Unreadable, so that SaveFileSlot::Load tries to rename the oversized
    // file aside instead of blocking saves at once.
    case RegularFile::Failure::TooBig:
        return R::Fail(Failure::Malformed, file.error + ", more than a save file can hold");
    default: return R::Fail(Failure::Unreadable, file.error);
    }
    return R::Ok(std::vector<uint8_t>(file.text->begin(), file.text->end()));
}

bool SaveFileIo::SetAside(const std::filesystem::path& path, const std::string& why) {
    auto aside = AtomicFile::SetAside(path);
    if (aside)
        Log::Warning("unreadable save file kept as " + aside->string() + ": " + why);
    else
        Log::Error("unreadable save file could not be renamed: " + why);
    return aside.has_value();
}

} // namespace gw::persist
