#include "persist/SaveFileIo.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"

namespace gw::persist {

Result<std::vector<uint8_t>> SaveFileIo::Read(const std::filesystem::path& path) {
    using R = Result<std::vector<uint8_t>>;
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return R::Fail(Failure::Missing, path.string() + ": no such file");
    if (ec) return R::Fail(Failure::Unreadable, path.string() + ": " + ec.message());
    if (!std::filesystem::is_regular_file(status))
        return R::Fail(Failure::Unreadable, path.string() + ": not a regular file");
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return R::Fail(Failure::Unreadable, path.string() + ": " + ec.message());
    if (size > kMaxFileBytes)
        return R::Fail(Failure::Malformed, path.string() + ": " + std::to_string(size) +
                                               " bytes, more than a save file can hold");
    std::string error;
    auto bytes = AtomicFile::Read(path, &error);
    if (!bytes) return R::Fail(Failure::Unreadable, error);
    return R::Ok(std::move(*bytes));
}

void SaveFileIo::SetAside(const std::filesystem::path& path, const std::string& why) {
    auto aside = AtomicFile::SetAside(path);
    if (aside)
        Log::Warning("unreadable save file kept as " + aside->string() + ": " + why);
    else
        Log::Error("unreadable save file could not be renamed: " + why);
}

} // namespace gw::persist
