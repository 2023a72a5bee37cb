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

    /// Content files stay far below this; it only stops reads that would never end.
    static constexpr uintmax_t kDefaultMaxBytes = 64u << 20;

    static Text Read(const std::filesystem::path& path, uintmax_t maxBytes = kDefaultMaxBytes);
    /// The text, or nullopt with the reason in error (when given).
    static std::optional<std::string> ReadText(const std::filesystem::path& path, std::string* error,
                                               uintmax_t maxBytes = kDefaultMaxBytes);
};

} // namespace gw
