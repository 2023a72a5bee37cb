#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace gw {

/// One change that a file write of the engine layer makes to the file system, reported after
/// the call has succeeded. Paths are as the writer gave them.
struct FileOp {
    enum class Kind {
        CreateFolder,  ///< mkdir of path
        Create,        ///< open of path with O_CREAT | O_TRUNC
        Write,         ///< bytes written to path at offset
        SyncFile,      ///< fsync of the file path
        Rename,        ///< rename of path to `to`
        SyncFolder,    ///< fsync of the folder path
        Unlink,        ///< unlink of path
    };
    Kind kind;
    const std::filesystem::path& path;
    const std::filesystem::path* to = nullptr;  ///< Rename only
    uint64_t offset = 0;                        ///< Write only
    std::span<const uint8_t> bytes = {};        ///< Write only; valid during the call
};

/// Sees every file-system change that AtomicFile makes, in order. Only tests install one (to
/// record a save and replay what a crash could leave of it); with none installed, each system
/// call of a write costs one more function call and a relaxed atomic load.
class FileOpObserver {
public:
    virtual ~FileOpObserver() = default;
    virtual void OnFileOp(const FileOp& op) = 0;

    /// Replaces the installed observer (nullptr: none); returns the one it replaced.
    static FileOpObserver* Install(FileOpObserver* observer);
    /// Passes op to the installed observer, if any.
    static void Notify(const FileOp& op);
};

} // namespace gw
