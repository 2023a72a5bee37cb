// The WAV reader on good files, on every truncation and on lying headers; the generated clips.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/WavReader.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// WAV files are built in memory, damaged in one place at a time and given to the parser, which
// must return the clip or throw a WavError that names the fault. Tone() makes the samples,
// WavWriter::Encode() turns them into a file image, and the small byte helpers patch fields or add
// chunks. After a change of size, FixRiffSize() has to run last, or the outer length no longer
// fits. The remaining tests read from disk: files of the wrong type, refused names and the
// project's own sounds.
AudioClip Tone(int rate, int channels, int frames) {
    AudioClip c;
    c.name = "tone";
    c.sampleRate = rate;
    c.channels = channels;
    // Neighbouring samples differ, so shifted or swapped channels would show. The largest clip
    // here has 600 samples and ends at 599 × 37 − 20000 = 2163, well inside 16 bits.
    for (int i = 0; i < frames * channels; ++i) c.samples.push_back(static_cast<int16_t>(i * 37 - 20000));
    return c;
}

// Stores the lowest byte first, as WAV requires, on any host: 0x12345678 becomes 78 56 34 12. The
// four bytes must already exist, since the index is not checked.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The tag must have at least four characters, and exactly four are copied.
void Append(Bytes& b, const char* tag, const Bytes& body) {
    b.insert(b.end(), tag, tag + 4);
    size_t at = b.size();
    b.resize(b.size() + 4);
    Put32(b, at, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The pad byte is not counted in the size field: a body of
    // 5 bytes is recorded as 5 but takes up 6.
    if (body.size() % 2) b.push_back(0);
}
// The RIFF size leaves out the tag and the size field itself, hence the 8. The buffer must hold at
// least those 8 bytes.
void FixRiffSize(Bytes& b) { Put32(b, 4, static_cast<uint32_t>(b.size() - 8)); }

// Gives an empty string when parsing succeeds, so a caller looking for a message then fails as
// well. Exceptions of other types are not caught.
std::string ParseError(const Bytes& b) {
    try {
        WavReader::Parse(b, "bad");
    } catch (const WavError& e) {
        return e.what();
    }
    return "";
}

TEST(WavReader, ReadsWhatTheWriterWrote) {
    for (int channels : {1, 2}) {
        AudioClip in = Tone(22050, channels, 300);
        AudioClip out = WavReader::Parse(WavWriter::Encode(in), "tone");
        EXPECT_EQ(out.channels, channels);
        EXPECT_EQ(out.sampleRate, 22050);
        EXPECT_EQ(out.samples, in.samples);
        EXPECT_EQ(out.frames(), 300);
        // Length is counted in frames and not in samples, so mono and stereo give the same value.
        EXPECT_FLOAT_EQ(out.length(), 300.0f / 22050);
    }
}

TEST(WavReader, SkipsUnknownAndOddSizedChunksAndReadsExtensiblePcm) {
    Bytes canonical = WavWriter::Encode(Tone(8000, 1, 10));
    // In the 44-byte header that the writer produces, the format body fills bytes 20 to 35 and the
    // samples start at 44.
    Bytes fmt(canonical.begin() + 20, canonical.begin() + 36);
    Bytes data(canonical.begin() + 44, canonical.end());

    // An odd-sized LIST chunk with its pad byte before the format, then extensible PCM.
    Bytes ext = fmt;
    // This tag marks the extensible format, where the actual coding is given by the sub-format in
    // the extra bytes.
    Put16(ext, 0, 0xFFFE);
    // 24 more bytes bring the 16-byte format body to 40. The first two hold the count of those
    // after them, 24 − 2 = 22, and the sub-format starts at byte 8.
    Bytes tail(24, 0);
    tail[0] = 22;           // cbSize
    tail[8] = 1;            // sub-format GUID starts with the PCM tag
    ext.insert(ext.end(), tail.begin(), tail.end());
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    Append(b, "LIST", Bytes(5, 'x'));
    Append(b, "fmt ", ext);
    Append(b, "data", data);
    FixRiffSize(b);
    AudioClip c = WavReader::Parse(b, "ext");
    EXPECT_EQ(c.frames(), 10);
    EXPECT_EQ(c.sampleRate, 8000);
}

TEST(WavReader, EveryTruncationIsAClearErrorNeverACrash) {
    Bytes good = WavWriter::Encode(Tone(11025, 2, 64));
    // Runs through every prefix, from the empty file up to one byte short of the whole.
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(WavReader::Parse(cut, "cut"), WavError) << "truncated to " << n << " bytes";
    }
    // Also with the header's sizes adjusted to the cut, so only the chunk lengths can tell.
    for (size_t n = 12; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        FixRiffSize(cut);
        EXPECT_THROW(WavReader::Parse(cut, "cut"), WavError) << "truncated to " << n << " bytes, RIFF size fixed";
    }
}

TEST(WavReader, LyingOrUnsupportedHeadersNameTheProblem) {
    const Bytes good = WavWriter::Encode(Tone(22050, 1, 16));
    struct Case {
        const char* what;
        void (*edit)(Bytes&);
        const char* message;  ///< part of the error text
    };
    // Each edit leaves the other fields consistent, so that the intended check is the one that
    // fails. Three channels, for example, also get a block align of 3 × 2 = 6. In the last case 30
    // data bytes at 4 bytes per frame make 7.5 frames.
    const Case cases[] = {
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, "not a RIFF file"},
        {"not WAVE", [](Bytes& b) { b[8] = 'X'; }, "not a WAVE file"},
        {"RIFF size past the end", [](Bytes& b) { Put32(b, 4, 0xFFFFFFF0u); }, "file truncated"},
        {"format chunk too short", [](Bytes& b) { Put32(b, 16, 12); }, "at least 16"},
        {"format chunk size past the end", [](Bytes& b) { Put32(b, 16, 0x7FFFFFFF); }, "chunk 'fmt '"},
        {"data chunk size past the end", [](Bytes& b) { Put32(b, 40, 0xFFFFFFFFu); }, "chunk 'data'"},
        {"compressed format", [](Bytes& b) { Put16(b, 20, 2); }, "not PCM"},
        {"8-bit samples", [](Bytes& b) { Put16(b, 34, 8); }, "8-bit"},
        {"three channels", [](Bytes& b) { Put16(b, 22, 3); Put16(b, 32, 6); }, "3 channels"},
        {"zero sample rate", [](Bytes& b) { Put32(b, 24, 0); }, "sample rate 0"},
        {"block align mismatch", [](Bytes& b) { Put16(b, 32, 4); }, "block align"},
        {"no data chunk", [](Bytes& b) { std::memcpy(&b[36], "junk", 4); }, "no data chunk"},
        {"no format chunk", [](Bytes& b) { std::memcpy(&b[12], "junk", 4); }, "no format chunk"},
        {"half a stereo frame", [](Bytes& b) { Put16(b, 22, 2); Put16(b, 32, 4); Put32(b, 40, 30); FixRiffSize(b); }, "whole number"},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so the faults do not add up.
        Bytes b = good;
        c.edit(b);
        std::string error = ParseError(b);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": got \"" << error << "\"";
        EXPECT_NE(error.find("'bad'"), std::string::npos) << "the error names the clip: " << error;
    }
}

TEST(WavReader, AFifoOrFolderUnderASoundsNameIsRefusedAtOnce) {
    fs::path dir = fs::path(testing::TempDir()) / "wav-not-regular";
    fs::remove_all(dir);
    fs::create_directories(dir / "Folder.wav");
    // Opening a FIFO for reading normally waits for a writer. The type therefore has to be checked
    // first, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo((dir / "Fifo.wav").c_str(), 0644), 0);
    for (const char* name : {"Fifo", "Folder"}) {
        std::string error;
        try {
            WavReader::Load(dir / (std::string(name) + ".wav"), name);
        } catch (const WavError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << name << ": " << error;
        EXPECT_NE(error.find(name), std::string::npos) << "the message names the sound: " << error;
    }
    fs::remove_all(dir);
}

TEST(AudioClipsLibrary, RefusesNamesThatLeaveTheFolderAndRemembersFailures) {
    AudioClips clips(fs::path(GW_SOURCE_DIR) / "content/sounds");
    // Besides paths with slashes, this covers the empty name, a leading dot and a backslash, which
    // Linux itself would allow in a file name.
    for (const char* name : {"", "../sounds/Horn", "sub/Horn", "..", ".hidden", "a\\b"}) {
        std::string error;
        EXPECT_EQ(clips.Get(name, &error), nullptr) << name;
        EXPECT_NE(error.find("not a plain file name"), std::string::npos) << name << ": " << error;
    }
    std::string error;
    // This name is well formed, so it passes the name check and fails only because no such sound
    // exists.
    EXPECT_EQ(clips.Get("NoSuchSound", &error), nullptr);
    EXPECT_NE(error.find("NoSuchSound"), std::string::npos) << error;
    const AudioClip* horn = clips.Get("Horn");
    ASSERT_NE(horn, nullptr);
    // Comparing the pointers shows that both calls return the same object and not an equal copy.
    EXPECT_EQ(clips.Get("Horn"), horn) << "loaded once, then shared";
}

TEST(GeneratedSounds, EveryClipLoadsWithItsLength) {
    AudioClips clips(fs::path(GW_SOURCE_DIR) / "content/sounds");
    const std::pair<const char*, float> expected[] = {
        {"EngineHum", 1.0f},    {"EngineStart", 1.6f},    {"Horn", 0.8f},           {"ReverseBeep", 1.0f},
        {"ButtonClick", 0.05f}, {"Crash", 0.8f},          {"FuelPump", 1.5f},       {"CashRegister", 0.7f},
        {"HydraulicWhine", 1.0f}, {"HydraulicStart", 0.5f}, {"HydraulicStop", 0.5f}, {"MenuOpen", 0.4f},
    };
    for (auto [name, seconds] : expected) {
        std::string error;
        const AudioClip* c = clips.Get(name, &error);
        ASSERT_NE(c, nullptr) << error;
        // The tolerance of 1 ms is about 22 frames at 22050 Hz.
        EXPECT_NEAR(c->length(), seconds, 1e-3) << name;
        EXPECT_EQ(c->channels, 1) << name;
        EXPECT_EQ(c->sampleRate, 22050) << name;
    }
    uintmax_t total = 0;
    // Only the folder's direct entries are added up; subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(fs::path(GW_SOURCE_DIR) / "content/sounds"))
        total += entry.file_size();
    // The clips listed above last 9.85 s together. At 22050 samples a second and 2 bytes each,
    // that is about 434,000 bytes, so the limit leaves room for more.
    EXPECT_LT(total, 1'500'000u) << "the sounds folder stays small";
}

} // namespace
} // namespace gw
