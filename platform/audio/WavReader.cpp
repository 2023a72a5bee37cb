/*
 * Converts between WAV bytes holding 16-bit PCM and an AudioClip. Load reads the file and hands
 * its bytes to Parse, which walks the chunks with a Cursor, picks out one format and one data
 * chunk, and converts the samples once both are known. What Parse refuses is thrown as a WavError
 * with the clip name and the byte offset. In the other direction, Encode builds the complete file
 * image in memory and Write passes it to AtomicFile.
 */
#include "platform/audio/WavReader.h"

#include <cstring>
#include <optional>

#include "platform/io/AtomicFile.h"
#include "platform/io/RegularFile.h"

namespace gw {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxSampleRate = 384000;
/// The game's clips are short effects; ten minutes of 48 kHz stereo is far beyond any.
constexpr uintmax_t kMaxFileBytes = 128u << 20;

/// A bounds-checked little-endian reader over the file's bytes.
class Cursor {
public:
    // Keeps a reference to the clip name, so that string must outlive the cursor and stay unmoved
    // while Fail can still be called.
    Cursor(std::span<const uint8_t> bytes, const std::string& clip) : bytes_(bytes), clip_(clip) {}

    size_t offset() const { return pos_; }
    // Cannot wrap below zero, since pos_ moves only after Need has passed.
    size_t remaining() const { return bytes_.size() - pos_; }
    [[noreturn]] void Fail(const std::string& what) const {
        throw WavError("sound '" + clip_ + "': " + what + " (at byte " + std::to_string(pos_) + ")");
    }
    void Need(uint64_t n, const char* what) const {
        // Compares n with what is left instead of adding it to pos_, so a huge n cannot overflow
        // the sum.
        if (n > remaining())
            Fail(std::string("file ends inside the ") + what + ": " + std::to_string(n) + " bytes needed, " +
                 std::to_string(remaining()) + " present");
    }
    uint16_t U16(const char* what) {
        Need(2, what);
        // Low byte first: 44 AC reads as 0xAC44, which is 44100.
        uint16_t v = static_cast<uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    uint32_t U32(const char* what) {
        Need(4, what);
        uint32_t v = 0;
        // Starts from the highest byte, so 80 BB 00 00 gives 0x0000BB80, which is 48000.
        for (int i = 3; i >= 0; --i) v = v << 8 | bytes_[pos_ + i];
        pos_ += 4;
        return v;
    }
    bool Tag(const char* expected, const char* what) {
        Need(4, what);
        bool same = std::memcmp(bytes_.data() + pos_, expected, 4) == 0;
        // The four bytes are consumed on a mismatch too, so the offset in a following error lies
        // just after the tag.
        pos_ += 4;
        return same;
    }
    std::string TagText(const char* what) {
        Need(4, what);
        std::string t;
        for (int i = 0; i < 4; ++i) {
            char c = static_cast<char>(bytes_[pos_ + i]);
            // Unprintable bytes become '?', which keeps a damaged chunk id readable in error
            // messages.
            t += (c >= 0x20 && c < 0x7F) ? c : '?';
        }
        pos_ += 4;
        return t;
    }
    void Skip(uint64_t n, const char* what) {
        Need(n, what);
        pos_ += static_cast<size_t>(n);
    }
    std::span<const uint8_t> Take(uint64_t n, const char* what) {
        Need(n, what);
        auto s = bytes_.subspan(pos_, static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        return s;
    }

private:
    std::span<const uint8_t> bytes_;
    const std::string& clip_;
    size_t pos_ = 0;
};

struct Format {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
};

Format ReadFormat(Cursor& c, uint32_t size) {
    if (size < 16) c.Fail("format chunk of " + std::to_string(size) + " bytes, at least 16 expected");
    // Fixed before the fields are read, so extra bytes can be passed over at the end: an 18-byte
    // chunk leaves 2.
    size_t end = c.offset() + size;
    uint16_t tag = c.U16("format chunk");
    Format f;
    f.channels = c.U16("format chunk");
    f.sampleRate = c.U32("format chunk");
    c.U32("format chunk");  // byte rate: derived, not trusted
    uint16_t blockAlign = c.U16("format chunk");
    uint16_t bits = c.U16("format chunk");
    if (tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose first two bytes
        // carry the plain format tag.
        if (size < 40) c.Fail("extensible format chunk of " + std::to_string(size) + " bytes, 40 expected");
        c.Skip(8, "format chunk");
        // Replaces the extensible tag, so the PCM check below covers both kinds of header.
        tag = c.U16("format chunk");
    }
    if (tag != kFormatPcm) c.Fail("format " + std::to_string(tag) + " is not PCM");
    if (bits != 16) c.Fail(std::to_string(bits) + "-bit samples; only 16-bit PCM is read");
    if (f.channels != 1 && f.channels != 2) c.Fail(std::to_string(f.channels) + " channels; mono or stereo expected");
    if (f.sampleRate == 0 || f.sampleRate > kMaxSampleRate)
        c.Fail("sample rate " + std::to_string(f.sampleRate) + " out of range");
    if (blockAlign != f.channels * 2)
        c.Fail("block align " + std::to_string(blockAlign) + " does not match " + std::to_string(f.channels) +
               " channels of 16 bits");
    // The difference cannot wrap: a plain format has read 16 bytes and an extensible one 26, both
    // within the sizes checked above.
    c.Skip(end - c.offset(), "format chunk");
    return f;
}

} // namespace

AudioClip WavReader::Parse(std::span<const uint8_t> bytes, std::string clipName) {
    Cursor c(bytes, clipName);
    if (!c.Tag("RIFF", "RIFF header")) c.Fail("not a RIFF file");
    // Held in 64 bits, so adding 8 to a size near the 32-bit limit does not wrap.
    uint64_t riffSize = c.U32("RIFF header");
    if (riffSize + 8 > bytes.size())
        c.Fail("file truncated: the header says " + std::to_string(riffSize + 8) + " bytes, " +
               std::to_string(bytes.size()) + " present");
    if (!c.Tag("WAVE", "RIFF header")) c.Fail("not a WAVE file");
    // The header's size sets the limit; bytes after it are ignored.
    size_t end = static_cast<size_t>(riffSize + 8);

    std::optional<Format> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
    while (c.offset() + 8 <= end) {
        std::string id = c.TagText("chunk header");
        uint32_t size = c.U32("chunk header");
        if (size > end - c.offset())
            c.Fail("chunk '" + id + "' says " + std::to_string(size) + " bytes, " +
                   std::to_string(end - c.offset()) + " remain");
        // Format and data may come in either order, as samples are converted only after the loop.
        if (id == "fmt ") {
            if (format) c.Fail("second format chunk");
            format = ReadFormat(c, size);
        } else if (id == "data") {
            if (haveData) c.Fail("second data chunk");
            // A view into bytes, not a copy, so bytes must stay alive until the conversion below.
            data = c.Take(size, "data chunk");
            haveData = true;
        } else {
            c.Skip(size, "chunk");
        }
        // Chunks start on even offsets: 5 bytes of content take up 6. A missing pad byte at the
        // very end is accepted.
        if (size % 2 == 1 && c.offset() < end) c.Skip(1, "chunk padding");
    }
    if (!format) c.Fail("no format chunk");
    if (!haveData) c.Fail("no data chunk");
    // Stereo frames take 4 bytes, so 10 bytes of data are refused; an empty data chunk passes and
    // gives a clip without frames.
    size_t frameBytes = format->channels * 2u;
    if (data.size() % frameBytes != 0)
        c.Fail("data chunk of " + std::to_string(data.size()) + " bytes is not a whole number of " +
               std::to_string(frameBytes) + "-byte frames");

    AudioClip clip;
    // Moved only now, after the last possible Fail, because the cursor refers to this string.
    clip.name = std::move(clipName);
    clip.sampleRate = static_cast<int>(format->sampleRate);
    clip.channels = format->channels;
    clip.samples.resize(data.size() / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
    return clip;
}

AudioClip WavReader::Load(const std::filesystem::path& file, std::string clipName) {
    // Regular files only, capped: a FIFO or device under a sound's name neither hangs the
    // load nor fills memory.
    RegularFile::Text read = RegularFile::Read(file, kMaxFileBytes);
    if (!read) throw WavError("sound '" + clipName + "': " + read.error);
    const std::string& text = *read.text;
    // Parse works on a view of the text held by read and copies the samples out, so the clip does
    // not depend on that buffer.
    return Parse(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), std::move(clipName));
}

std::vector<uint8_t> WavWriter::Encode(const AudioClip& clip) {
    std::vector<uint8_t> out;
    // Low byte first, whatever the byte order of the machine.
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    // 44 bytes of headers: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data chunk's
    // header.
    out.reserve(44 + dataBytes);
    tag("RIFF");
    // Counts what follows this field: 100 mono samples give 200 data bytes, 236 here and a
    // 244-byte file.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(kFormatPcm);
    u16(static_cast<uint32_t>(clip.channels));
    u32(static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second: 48000 Hz stereo gives 192000.
    u32(static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
    u16(static_cast<uint32_t>(clip.channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    // The cast keeps the two's complement bits, so -2 is written as FE FF. Two bytes per sample
    // keep the chunk even, so no padding is needed.
    for (int16_t s : clip.samples) u16(static_cast<uint16_t>(s));
    return out;
}

bool WavWriter::Write(const std::filesystem::path& file, const AudioClip& clip, std::string* error) {
    return AtomicFile::Write(file, Encode(clip), error);
}

} // namespace gw
