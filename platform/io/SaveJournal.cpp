/*
 * Makes a save of several files survive a crash by writing them all into one checksummed journal
 * before touching any of them. Commit checks the names, encodes the entries, writes the journal
 * and hands over to Apply, which replaces the files and removes the journal last. Finish runs at
 * the next start: it reads and decodes a leftover journal and goes through the same Apply. Nothing
 * is kept between calls; the journal on disk is the only state that links them.
 */
#include "platform/io/SaveJournal.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/PathText.h"
#include "platform/io/RegularFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace gw {

namespace {

constexpr std::string_view kMagic = "GWJOURNAL1";

/// FNV-1a over the bytes: the journal is written whole and atomically, so this only tells a
/// file damaged or edited by hand from one the game wrote.
uint64_t Checksum(std::span<const uint8_t> bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

// Lowest byte first whatever the machine's own order, so 258 becomes 02 01 00 00. Reader::U32
// relies on the same order.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// A cursor over the journal's body that refuses to read past its end. at_ never exceeds the size,
// so the subtraction in each check cannot wrap below zero.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool U32(uint32_t& v) {
        if (bytes_.size() - at_ < 4) return false;
        v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(bytes_[at_ + k]) << (8 * k);
        at_ += 4;
        return true;
    }
    bool Bytes(size_t n, std::span<const uint8_t>& out) {
        // Compares n with what is left instead of adding it to at_, so a huge length taken from
        // the file cannot overflow the sum.
        if (bytes_.size() - at_ < n) return false;
        out = bytes_.subspan(at_, n);
        at_ += n;
        return true;
    }
    size_t left() const { return bytes_.size() - at_; }

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// Returns false in every case, so a caller can report and leave in one statement; Decode discards
// that false with a comma and returns nullopt.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}

/// folder / name, spelled on the caller's stack: a path of several parts takes heap memory
/// whenever it is made, and a commit in play (a task's end) must take none.
bool InFolder(const std::filesystem::path& folder, std::string_view name, PathText& out) {
    // A slash goes in only where one is needed: "saves" and "saves/" both give "saves/a", and an
    // empty folder gives plain "a".
    const std::string& f = folder.native();
    return out.Assign(f, !f.empty() && f.back() != '/' ? "/" : "", name);
}

bool TooLong(std::string* error, const std::filesystem::path& folder, std::string_view name) {
    return Fail(error, (folder / name).string() + ": the name is too long");
}

} // namespace

// The journal's own name is refused because Apply would replace the journal with that entry and
// then remove it while the commit is still under way.
bool SaveJournal::ValidName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == ".." || name == kFileName) return false;
    for (char c : name)
        if (c == '/' || c == '\0') return false;
    return true;
}

std::vector<uint8_t> SaveJournal::Encode(std::span<const Entry> entries) {
    std::vector<uint8_t> out;
    EncodeInto(entries, out);
    return out;
}

// Layout: the magic, a 4-byte entry count, then for each entry a 4-byte name length, the name, a
// 4-byte content length and the content, and at the end an 8-byte checksum of everything before
// it. One entry "a" with 2 bytes of content takes 10 + 4 + 4 + 1 + 4 + 2 + 8 = 33 bytes. Decode
// must change along with it.
void SaveJournal::EncodeInto(std::span<const Entry> entries, std::vector<uint8_t>& out) {
    out.assign(kMagic.begin(), kMagic.end());
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        PutU32(out, static_cast<uint32_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        PutU32(out, static_cast<uint32_t>(e.bytes.size()));
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    PutU64(out, Checksum(out));
}

std::optional<std::vector<SaveJournal::Entry>> SaveJournal::Decode(std::span<const uint8_t> bytes, std::string* error) {
    // The smallest journal has no entries: 10 + 4 + 8 = 22 bytes. Anything shorter is refused
    // here, which keeps the subtraction of the checksum's 8 bytes below from wrapping.
    if (bytes.size() < kMagic.size() + 4 + 8 ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return Fail(error, "not a journal of this game"), std::nullopt;
    std::span<const uint8_t> body = bytes.first(bytes.size() - 8);
    uint64_t stored = 0;
    for (int k = 0; k < 8; ++k) stored |= static_cast<uint64_t>(bytes[body.size() + k]) << (8 * k);
    if (stored != Checksum(body)) return Fail(error, "its checksum does not match: damaged"), std::nullopt;
    Reader in(body.subspan(kMagic.size()));
    uint32_t count = 0;
    // Cannot fail: the size check above leaves at least these 4 bytes after the magic.
    in.U32(count);
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0, length = 0;
        std::span<const uint8_t> name, content;
        if (!in.U32(nameLength) || !in.Bytes(nameLength, name) || !in.U32(length) || !in.Bytes(length, content))
            return Fail(error, "entry " + std::to_string(i) + " of " + std::to_string(count) + " is cut short"),
                   std::nullopt;
        Entry e{std::string(name.begin(), name.end()), std::vector<uint8_t>(content.begin(), content.end())};
        // The name will be joined to the folder and written to, so a journal with one bad name is
        // refused whole before any file is replaced.
        if (!ValidName(e.name)) return Fail(error, "entry " + std::to_string(i) + " names no file of its folder"), std::nullopt;
        entries.push_back(std::move(e));
    }
    if (in.left() != 0) return Fail(error, std::to_string(in.left()) + " bytes after the last entry"), std::nullopt;
    return entries;
}

// Each entry carries a file's whole content, so running this again after a crash halfway gives the
// same result. It stops at the first failure and leaves the journal in place for the next Finish.
// Entries are written in order, so of two with the same name the later one stays.
bool SaveJournal::Apply(const std::filesystem::path& folder, std::span<const Entry> entries, std::string* error) {
    PathText path;
    for (const Entry& e : entries) {
        if (!InFolder(folder, e.name, path)) return TooLong(error, folder, e.name);
        if (!AtomicFile::WriteAt(path.c_str(), e.bytes, error)) return false;
    }
    // Removed only once every file is in place (and synced): until then a crash finishes the
    // commit at the next start.
    if (!InFolder(folder, kFileName, path)) return TooLong(error, folder, kFileName);
    return AtomicFile::RemoveAt(path.c_str(), error);
}

bool SaveJournal::Commit(const std::filesystem::path& folder, std::span<const Entry> entries, std::string* error) {
    std::vector<uint8_t> encoded;
    return Commit(folder, entries, encoded, error);
}

bool SaveJournal::Commit(const std::filesystem::path& folder, std::span<const Entry> entries,
                         std::vector<uint8_t>& encoded, std::string* error) {
    // Checked before anything is written: Decode refuses such a name, so a journal holding it
    // could never be finished.
    for (const Entry& e : entries)
        if (!ValidName(e.name)) return Fail(error, "'" + e.name + "' is no file name of the journal's folder");
    std::string why;
    EncodeInto(entries, encoded);
    PathText journal;
    if (!InFolder(folder, kFileName, journal)) return TooLong(error, folder, kFileName);
    if (!AtomicFile::WriteAt(journal.c_str(), encoded, &why))
        return Fail(error, "cannot write the journal: " + why);
    // The journal is on disk by now, so a failure here means the save is delayed, not lost, and
    // the message says so.
    if (!Apply(folder, entries, &why))
        return Fail(error, why + " (the journal " + (folder / kFileName).string() + " finishes the save at the next start)");
    return true;
}

SaveJournal::Outcome SaveJournal::Finish(const std::filesystem::path& folder, std::string* error) {
    // The usual case, no journal: known from one look at the name, with no heap memory.
    struct stat st {};
    PathText journal;
    // Only a clear "no such file" ends here. Another stat error, or a path too long for the
    // buffer, goes on to the full read, which sorts out the cause.
    if (InFolder(folder, kFileName, journal) && ::stat(journal.c_str(), &st) != 0 && errno == ENOENT) return Outcome::None;
    const std::filesystem::path path = folder / kFileName;
    RegularFile::Text file = RegularFile::Read(path, kMaxBytes);
    if (file.failure == RegularFile::Failure::Missing) return Outcome::None;
    std::vector<Entry> entries;
    std::string why = file.error;
    if (file) {
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.text->data()), file.text->size());
        if (auto decoded = Decode(bytes, &why)) entries = std::move(*decoded);
        else file.failure = RegularFile::Failure::TooBig;  // read, and not a journal
    }
    // Reached by a journal over the size cap and by one that Decode refused; why holds the
    // matching reason.
    if (file.failure == RegularFile::Failure::TooBig) {
        // The commit it held cannot be known: the files stay as they are, and the journal is
        // kept for inspection, never replayed.
        auto aside = AtomicFile::SetAside(path);
        if (error)
            *error = path.string() + ": " + why + "; " +
                     (aside ? "kept as " + aside->string() : std::string("could not be set aside"));
        return aside ? Outcome::SetAside : Outcome::Failed;
    }
    // A read error may pass, so the journal stays under its own name for another try.
    if (file.failure != RegularFile::Failure::None) {
        if (error) *error = why;
        return Outcome::Failed;
    }
    if (!Apply(folder, entries, &why)) {
        if (error) *error = path.string() + ": the interrupted save could not be finished: " + why;
        return Outcome::Failed;
    }
    if (error) {
        *error = "finished the save that was cut short:";
        for (const Entry& e : entries) *error += " " + e.name;
    }
    return Outcome::Finished;
}

} // namespace gw
