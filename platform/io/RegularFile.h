#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace gw {

/// Whole reads of files whose shape the game does not control (preferences, scenes,
/// templates, assets, input scripts): only regular files are read, and never more than a cap,
/// so that a link to a device or a FIFO in their place can neither hang nor exhaust memory.
class RegularFile {
public:
    enum class Failure {
        None,
        Missing,     ///< no such file
        Io,          ///< it exists but could not be opened or read (the bytes may be fine)
        NotRegular,  ///< a folder, device, FIFO or socket
        TooBig,      ///< a regular file larger than the cap
    };

    struct Text {
        std::optional<std::string> text;  ///< the whole file, on success
        Failure failure = Failure::None;
        std::string error;                ///< names the file and the cause, on failure
        explicit operator bool() const { return failure == Failure::None; }
    };

    /// The cap of scene, template and asset files (JSON). The largest shipped scene is about
    /// 200 KB; parsed, a JSON file takes up to about 20 times its size in memory, so a file at
    /// this cap costs a load about 100 MB at most, where a 63 MB file took 1.35 GB before it was
    /// refused (docs/scene-format.md).
    static constexpr uintmax_t kDefaultMaxBytes = 4u << 20;

    static Text Read(const std::filesystem::path& path, uintmax_t maxBytes = kDefaultMaxBytes);
    /// Reads the whole file into out, reusing its room (a kept buffer takes no new memory once
    /// it is large enough); on failure out's content is unspecified and no message is made.
    static Failure ReadInto(const std::filesystem::path& path, std::string& out, uintmax_t maxBytes = kDefaultMaxBytes);
    /// The text, or nullopt with the reason in error (when given).
    static std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error,
                                               uintmax_t maxBytes = kDefaultMaxBytes);
};

} // namespace gw
