#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

/// Saves that span several files of one folder, made one commit. A purchase is the vehicles
/// file and the money in the preferences; a completed task is the level file and the reward:
/// a crash between two separate replacements would keep one and lose the other.
///
/// Commit() first writes every new file whole into the journal "saves.journal" (replaced
/// atomically and synced: from then on the commit has happened), then replaces each file
/// (AtomicFile), then removes the journal. Finish(), called at start before anything reads
/// the folder, replaces the files again from a journal that a crash left behind. So after any
/// crash the folder holds all the old files, or (once finished) all the new ones.
class SaveJournal {
public:
    static constexpr std::string_view kFileName = "saves.journal";
    /// Far above the files of one save; a bigger journal is no journal of this game.
    static constexpr uintmax_t kMaxBytes = 32u << 20;

    struct Entry {
        std::string name;            ///< a file name in the journal's folder, no path
        std::vector<uint8_t> bytes;  ///< its whole new content
        bool operator==(const Entry&) const = default;
    };

    /// False with the reason when it failed. When the journal could not be written nothing
    /// changed; when a file could not be replaced afterwards the journal stays, and the next
    /// Finish() completes the commit.
    static bool Commit(const std::filesystem::path& folder, std::span<const Entry> entries, std::string* error);
    /// As Commit(), the journal's bytes made in encoded (its room reused), so that a caller
    /// that keeps it commits in play without taking heap memory.
    static bool Commit(const std::filesystem::path& folder, std::span<const Entry> entries,
                       std::vector<uint8_t>& encoded, std::string* error);

    enum class Outcome {
        None,      ///< no journal: nothing was interrupted
        Finished,  ///< an interrupted commit was completed
        SetAside,  ///< the journal was damaged: kept as saves.journal.bad-<n>, nothing replaced
        Failed,    ///< a file could not be replaced, or the journal not read: it stays for next time
    };
    /// Completes a commit that a crash interrupted. error says what happened for every outcome
    /// but None.
    static Outcome Finish(const std::filesystem::path& folder, std::string* error);

    static std::vector<uint8_t> Encode(std::span<const Entry> entries);
    /// The same bytes, written over out (its room reused).
    static void EncodeInto(std::span<const Entry> entries, std::vector<uint8_t>& out);
    /// The entries, or nullopt with what is wrong.
    static std::optional<std::vector<Entry>> Decode(std::span<const uint8_t> bytes, std::string* error);
    /// A name a journal may hold: one plain file name, never a path or the journal itself.
    static bool ValidName(std::string_view name);

private:
    static bool Apply(const std::filesystem::path& folder, std::span<const Entry> entries, std::string* error);
};

} // namespace gw
