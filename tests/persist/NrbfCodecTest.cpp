// Encoding and decoding records in memory: round trips, file sizes, what the reader takes as
// it comes and what the writer refuses.

#include "PersistTestSupport.h"
#include "persist/LevelSaveFile.h"
#include "persist/NrbfReader.h"
#include "persist/NrbfWriter.h"
#include "persist/OwnedVehiclesFile.h"

#include <bit>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace gw::persist {
namespace {

std::vector<float> Floats(size_t n, std::mt19937& rng) {
    std::vector<float> v(n);
    // Random bit patterns cover denormals, negative zero and extreme exponents; NaNs are
    // left out only because == cannot compare them (the byte checks below cover them).
    for (float& f : v) {
        // Draws again until the value is not a NaN. Only patterns with all exponent bits set can
        // be one, about 1 in 256, so repeats are few.
        do f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        while (std::isnan(f));
    }
    return v;
}

std::vector<int32_t> Ints(size_t n, std::mt19937& rng) {
    std::vector<int32_t> v(n);
    for (int32_t& i : v) i = static_cast<int32_t>(rng());
    return v;
}

// The seven arrays describing the same n objects get one length and the status array its own, as
// the encoder demands. The loop goes over pointers so that the assignment reaches the fields of d
// and not copies.
LevelSaveData RandomLevel(size_t n, size_t m, std::mt19937& rng) {
    LevelSaveData d;
    for (auto* v : {&d.rotx, &d.roty, &d.rotz, &d.posx, &d.posy, &d.posz}) *v = Floats(n, rng);
    d.gotparentsequence = Ints(n, rng);
    d.EnabDisabObjectsStatus = Ints(m, rng);
    return d;
}

OwnedVehiclesData RandomVehicles(size_t l, std::mt19937& rng) {
    OwnedVehiclesData d;
    // Ownership is a flag and the kind one of three; every other int is any value.
    d.VehiclesIdentitySeq = Ints(l, rng);
    // Keeps the lowest bit, which gives 0 or 1 for negative numbers too: -3 & 1 is 1.
    for (int32_t& owned : d.VehiclesIdentitySeq) owned &= 1;
    d.CarOrDualMach = Ints(l, rng);
    // The remainder is taken unsigned because a signed one can be negative: -2 % 3 is -2, which
    // the decoder rejects as outside 0..2, whereas 4294967294 % 3 is 2.
    for (int32_t& kind : d.CarOrDualMach) kind = static_cast<int32_t>(static_cast<uint32_t>(kind) % 3);
    for (auto* v : {&d.AllVehiclesPosX, &d.AllVehiclesPosY, &d.AllVehiclesPosZ, &d.AllVehiclesRotX,
                    &d.AllVehiclesRotY, &d.AllVehiclesRotZ, &d.AllVehiclesStartPosX, &d.AllVehiclesStartPosY,
                    &d.AllVehiclesStartPosZ, &d.AllVehiclesStartRotX, &d.AllVehiclesStartRotY,
                    &d.AllVehiclesStartRotZ})
        *v = Floats(l, rng);
    d.CurrentVehicleIdentity = static_cast<int32_t>(rng());
    d.VehiclePrices = Ints(l, rng);
    return d;
}

// The fixed 342 bytes are the 261 in front of the arrays, 8 array headers of 10 bytes and 1 byte
// for the message end. Each object adds one 4-byte element to seven arrays, hence 28, and each
// status entry adds 4.
TEST(NrbfCodecTest, LevelFileIs342Plus28NPlus4MBytes) {
    std::mt19937 rng(1);
    for (size_t n : {0, 1, 2, 7, 100, 1000})
        for (size_t m : {0, 1, 3, 50}) {
            auto bytes = LevelSaveFile::Encode(RandomLevel(n, m, rng));
            ASSERT_TRUE(bytes) << bytes.error();
            EXPECT_EQ(bytes.value().size(), 342 + 28 * n + 4 * m) << "N=" << n << " M=" << m;
        }
}

// Fifteen arrays have one 4-byte element per vehicle, hence 60. CurrentVehicleIdentity is a single
// int32 and belongs to the fixed part.
TEST(NrbfCodecTest, OwnedVehiclesFileIs703Plus60LBytes) {
    std::mt19937 rng(2);
    for (size_t l : {0, 1, 4, 12, 300}) {
        auto bytes = OwnedVehiclesFile::Encode(RandomVehicles(l, rng));
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_EQ(bytes.value().size(), 703 + 60 * l) << "L=" << l;
    }
}

/// Random data of `File` encodes and decodes back to itself, fifty times.
template <class File, class MakeData>
void ExpectRoundTrips(MakeData make) {
    // One generator runs through all rounds, so each gets other data, while the fixed seed makes a
    // failing round come back on the next run.
    std::mt19937 rng(3);
    for (int round = 0; round < 50; ++round) {
        auto data = make(rng);
        auto bytes = File::Encode(data);
        // An ASSERT leaves only this helper, not the calling test, and needs a function that
        // returns void.
        ASSERT_TRUE(bytes) << bytes.error();
        auto back = File::Decode(bytes.value());
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back.value(), data);
    }
}

TEST(NrbfCodecTest, LevelDataRoundTrips) {
    // Sizes run from 0 to 39, so empty arrays can occur as well.
    ExpectRoundTrips<LevelSaveFile>([](std::mt19937& rng) { return RandomLevel(rng() % 40, rng() % 40, rng); });
}

TEST(NrbfCodecTest, OwnedVehiclesDataRoundTrips) {
    ExpectRoundTrips<OwnedVehiclesFile>([](std::mt19937& rng) { return RandomVehicles(rng() % 40, rng); });
}

TEST(NrbfCodecTest, NaNPayloadsAndNegativeZeroSurviveBitForBit) {
    LevelSaveData data;
    // The bytes are compared below because == on floats would miss a lost sign: -0.0f == 0.0f is
    // true.
    data.rotx = {std::numeric_limits<float>::denorm_min(), -0.0f, std::numeric_limits<float>::max()};
    data.roty = data.rotz = data.posx = data.posy = data.posz = {1, 2, 3};
    data.gotparentsequence = {99, 0, std::numeric_limits<int32_t>::min()};
    auto bytes = LevelSaveFile::Encode(data);
    ASSERT_TRUE(bytes);
    auto again = LevelSaveFile::Encode(LevelSaveFile::Decode(bytes.value()).value());
    EXPECT_EQ(again.value(), bytes.value());
    // The game never loads a NaN, but the generic codec (the save-file tool) keeps its bits.
    NrbfRecord record = LevelSaveFile::ToRecord(data);
    // Both NaNs differ from the usual 0x7fc00000: the first has an extra low bit, the second has
    // the sign set and the quiet bit clear. Any step that normalised a NaN would change the bytes.
    record.members[0].value = std::vector<float>{std::bit_cast<float>(0x7fc00001u), std::bit_cast<float>(0xffbfffffu), 1};
    auto nanBytes = NrbfWriter::Encode(record);
    ASSERT_TRUE(nanBytes);
    auto generic = NrbfReader::Decode(nanBytes.value());
    ASSERT_TRUE(generic) << generic.error();
    // Compared as bytes because a NaN is unequal to itself, so comparing the records would fail
    // even when nothing was lost.
    EXPECT_EQ(NrbfWriter::Encode(generic.value()).value(), nanBytes.value());
}

TEST(NrbfCodecTest, AnyRecordOfTheSubsetRoundTripsGenerically) {
    // The members alternate between single ints and arrays, one array is empty and one name is not
    // ASCII, none of which the level record offers together.
    NrbfRecord record;
    record.className = "Some.Other+Record";
    record.libraryName = "Elsewhere, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    record.members = {{"first", int32_t{-7}},
                      {"ints", std::vector<int32_t>{1, 2, 3}},
                      {"floats", std::vector<float>{0.5f}},
                      {"second", int32_t{42}},
                      {"\xc3\xa9t\xc3\xa9", std::vector<float>{}}};
    auto bytes = NrbfWriter::Encode(record);
    ASSERT_TRUE(bytes) << bytes.error();
    auto back = NrbfReader::Decode(bytes.value());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value(), record);
}

// The class name and members decide whether a record is a level save; the library name is read but
// not compared.
TEST(NrbfCodecTest, ReaderTakesAnyLibraryName) {
    NrbfRecord record = LevelSaveFile::ToRecord({});
    record.libraryName = "SomeOtherName, Version=9.9.9.9, Culture=neutral, PublicKeyToken=0123456789abcdef";
    auto data = LevelSaveFile::Decode(NrbfWriter::Encode(record).value());
    EXPECT_TRUE(data) << data.error();
}

TEST(NrbfCodecTest, ReaderIgnoresBytesAfterTheMessageEnd) {
    for (const std::string& name : test::FixtureNames()) {
        std::vector<uint8_t> bytes = test::Fixture(name + ".dat");
        auto plain = NrbfReader::Decode(bytes);
        // An older, longer file overwritten in place leaves such a tail.
        bytes.insert(bytes.end(), {0x0F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x0B});
        // The tail holds another message end byte, 0x0B, so the reader must stop at the first one
        // and not look for the last.
        auto tailed = NrbfReader::Decode(bytes);
        ASSERT_TRUE(plain && tailed) << name;
        EXPECT_EQ(tailed.value(), plain.value()) << name;
    }
}

TEST(NrbfCodecTest, SaveRefusesArraysOfUnequalLength) {
    LevelSaveData level;
    // The arrays not set here are empty and disagree with rotx as well, yet the message names
    // roty, the first to differ.
    level.rotx = {1, 2, 3};
    level.roty = {1, 2};
    auto bytes = LevelSaveFile::Encode(level);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error(), "cannot save TaskOrganizer6+DataSaveLoad: member roty has 2 entries but rotx has 3");

    OwnedVehiclesData vehicles;
    vehicles.VehiclePrices = {100};
    EXPECT_FALSE(OwnedVehiclesFile::Encode(vehicles));
}

TEST(NrbfCodecTest, EnableDisableStatusHasItsOwnLength) {
    LevelSaveData level;
    level.EnabDisabObjectsStatus = {1, 0, 1, 1};
    EXPECT_TRUE(LevelSaveFile::Encode(level));
}

TEST(NrbfCodecTest, WriterRefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* what;
        NrbfRecord record;
        const char* error;
    };
    std::vector<Case> cases = {
        // Member names key the JSON form and the class checks, so they must be unique.
        {"repeated member", {"C", "L", {{"a", int32_t{1}}, {"a", int32_t{2}}}}, "member 'a' appears twice"},
        // Strings in the stream are UTF-8; a lone continuation byte is not.
        {"bad UTF-8 class name", {"C\x80", "L", {}}, "class name is not UTF-8 text"},
        {"bad UTF-8 member name", {"C", "L", {{"\xff", int32_t{1}}}}, "a member name is not UTF-8 text"},
        {"too many members", {"C", "L", std::vector<NrbfMember>(1025)}, "1025 members, at most 1024"},
    };
    // The 1025 default members all share one name, so they are numbered to leave their count as
    // the only thing to refuse. The index 3 is the position of that case in the list above.
    for (size_t i = 0; i < cases[3].record.members.size(); ++i) cases[3].record.members[i].name = std::to_string(i);
    for (const Case& c : cases) {
        auto bytes = NrbfWriter::Encode(c.record);
        ASSERT_FALSE(bytes) << c.what;
        EXPECT_NE(bytes.error().find(c.error), std::string::npos) << c.what << ": " << bytes.error();
    }
}

TEST(NrbfCodecTest, LongNamesUseMultiByteLengthPrefixes) {
    NrbfRecord record;
    record.className = std::string(300, 'x');  // 300 = 0xAC 0x02 as a 7-bit count
    // 128 is the shortest length that needs two prefix bytes, since one byte holds 7 bits and so
    // at most 127.
    record.members = {{std::string(128, 'm'), std::vector<int32_t>{5}}};
    auto bytes = NrbfWriter::Encode(record);
    ASSERT_TRUE(bytes);
    // The class name's length prefix is at 98, behind the header, the library record, the class
    // record's type byte and its 4-byte id. 300 is 2 * 128 + 44: the low seven bits, 44 or 0x2C,
    // come first with 0x80 set to say that more follows, giving 0xAC, and then the 2.
    EXPECT_EQ(bytes.value()[98], 0xAC);
    EXPECT_EQ(bytes.value()[99], 0x02);
    auto back = NrbfReader::Decode(bytes.value());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value(), record);
}

} // namespace
} // namespace gw::persist
