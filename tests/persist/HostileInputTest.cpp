// The reader treats its input as hostile: every truncation, every foreign record, every length
// that the bytes do not hold and every class that does not match is a clear error with the
// byte offset where it was found, never a crash.

#include "PersistTestSupport.h"
#include "persist/LevelSaveFile.h"
#include "persist/NrbfReader.h"
#include "persist/NrbfWriter.h"
#include "persist/OwnedVehiclesFile.h"
#include "persist/SaveJson.h"

#include <algorithm>
#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace gw::persist {
namespace {

using Bytes = std::vector<uint8_t>;

// Selects the decoder a test runs. Generic takes a record of the supported subset whatever its
// class, Level and Vehicles each insist on their own class, and Known is the generic reader given
// the save layouts, so it turns away any class other than those two.
enum class Reader { Generic, Level, Vehicles, Known };

// The part of a decode result that does not depend on the decoded type, so that one loop can run
// all four readers. The decoded value itself is dropped.
struct Outcome {
    bool ok;
    Failure failure;
    std::string error;
    // Explicit, so ASSERT_FALSE(result) and if (!result) work while an Outcome cannot slip into
    // arithmetic or an int comparison.
    explicit operator bool() const { return ok; }
};

// The decoders return Result<T> with a different T each, and this flattens them to one type. It
// reads failure() and error() on success too, so both must be callable on a Result that holds a
// value.
template <class T>
Outcome OutcomeOf(const Result<T>& result) {
    return {static_cast<bool>(result), result.failure(), result.error()};
}

Outcome DecodeWith(Reader reader, const Bytes& bytes) {
    switch (reader) {
    case Reader::Generic: return OutcomeOf(NrbfReader::Decode(bytes));
    case Reader::Level: return OutcomeOf(LevelSaveFile::Decode(bytes));
    case Reader::Vehicles: return OutcomeOf(OwnedVehiclesFile::Decode(bytes));
    case Reader::Known: return OutcomeOf(NrbfReader::Decode(bytes, SaveJson::KnownLayouts()));
    }
    // Reached only with a value outside the enumerators. The empty Outcome has ok == false, so it
    // counts as a rejection.
    return {};
}

/// The error's byte offset: every decoding error starts with "offset <n>: ".
long OffsetOf(const std::string& error) {
    // rfind with start position 0 can match only at the very beginning, which makes it a prefix
    // test. The -1 fails the callers' check for an offset of at least 0, so an error without a
    // position is caught.
    if (error.rfind("offset ", 0) != 0) return -1;
    // Skips the 7 characters of "offset " and lets stol stop at the colon: "offset 433: truncated"
    // gives 433. If no number follows the prefix, stol throws, which fails the test as well.
    return std::stol(error.substr(7));
}

// Gives the index of the first match, so a pattern has to be long enough not to turn up earlier by
// chance. The cases therefore search for a record type byte together with its four id bytes: {15,
// 3, 0, 0, 0} is the array record with object id 3. They add a fixed distance to the result to
// reach one field, so the pattern must be in the fixture.
size_t Find(const Bytes& bytes, const Bytes& pattern) {
    auto it = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(it, bytes.end()) << "pattern not in the fixture";
    return static_cast<size_t>(it - bytes.begin());
}

size_t FindText(const Bytes& bytes, const std::string& text) { return Find(bytes, Bytes(text.begin(), text.end())); }

// Overwrites four bytes in place, lowest byte first, as the format stores an int32; the size of
// the file does not change. The cast to unsigned makes the shift work on the plain bit pattern:
// 200 becomes C8 00 00 00 and -1 becomes FF FF FF FF. The four bytes from `at` on must exist.
void PutI32(Bytes& bytes, size_t at, int32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
}

TEST(HostileInputTest, EveryTruncationOfAValidFileIsRejected) {
    for (const std::string& name : test::FixtureNames()) {
        Bytes whole = test::Fixture(name + ".dat");
        // The third reader is the one made for the fixture's class, chosen by the first letter of
        // its name: 'l' for the level files, otherwise vehicles. A new fixture must keep to this
        // naming, or it would be refused for its class and not for being cut.
        for (Reader reader : {Reader::Generic, Reader::Known, name[0] == 'l' ? Reader::Level : Reader::Vehicles}) {
            // Stops one short of the full size, because the whole file is valid and would decode.
            // The empty prefix, length 0, is included.
            for (size_t length = 0; length < whole.size(); ++length) {
                Bytes prefix(whole.begin(), whole.begin() + static_cast<long>(length));
                auto result = DecodeWith(reader, prefix);
                // Fatal, because the checks below read the failure and its offset, which mean
                // something only when decoding failed.
                ASSERT_FALSE(result) << name << " cut to " << length << " bytes";
                EXPECT_EQ(result.failure, Failure::Malformed);
                // The offset names a place inside what is there.
                long offset = OffsetOf(result.error);
                EXPECT_GE(offset, 0) << result.error;
                // An offset equal to the length is allowed: a record that is missing altogether is
                // reported at the place where it would have started, which is the end of the
                // bytes.
                EXPECT_LE(offset, static_cast<long>(length)) << result.error;
            }
        }
    }
}

// The fixture has 342 + 28 * 3 + 4 * 2 = 434 bytes, the last of them the message end at offset
// 433. Without it the arrays are still complete, so the error must name the message end and not an
// array.
TEST(HostileInputTest, TheLastByteMissingIsAMissingMessageEnd) {
    Bytes bytes = test::Fixture("level-n3-m2.dat");
    bytes.pop_back();
    EXPECT_EQ(NrbfReader::Decode(bytes).error(), "offset 433: truncated: the message end needs 1 byte, 0 left");
}

// One row of the table: a fixture, a single change to it, the reader to run and the error
// expected. The change should break one rule only, since decoding reports one error and a second
// fault could hide the one meant.
struct HostileCase {
    const char* what;
    const char* fixture;
    // Works on a private copy of the fixture and may change its length as well as its bytes.
    // Inserting moves everything behind it, so "bytes left" in the expected error counts the
    // inserted bytes too.
    std::function<void(Bytes&)> change;
    Reader reader;
    // Compared for equality, so rewording a message in the reader means changing it here as well.
    const char* error;  ///< the whole error, offset included
};

// Offsets in the level fixture with three normal and two enable/disable objects: the header
// takes 0..16, the library record 17..92, the class record starts at 93, its name at 98, its
// member count at 126; the member references start at 221 and the arrays at 261.
const std::vector<HostileCase>& Cases() {
    // Array records explain most of the sums below: a type byte, the object id at +1, the length
    // at +5, the element type at +9 and the elements, 4 bytes each, from +10. The array of rotx
    // starts at 261, so its length is at 266, its element type at 270 and entry 1 at 271 + 4 =
    // 275. A claimed size covers the element type byte too: 3 elements need 1 + 3 * 4 = 13 bytes.
    // Literal offsets such as 126 or 209 hold only for the fixture named in their row, and change
    // if it is made anew with another library name or other members.
    static const std::vector<HostileCase> cases = {
        {"a foreign record type where the header must be", "level-n3-m2.dat",
         [](Bytes& b) { b[0] = 1; }, Reader::Generic,
         "offset 0: found record type 1 (ClassWithId), expected record type 0 (SerializedStreamHeader) for the serialization header"},
        {"an unknown record type number", "level-n3-m2.dat",
         [](Bytes& b) { b[17] = 200; }, Reader::Generic,
         "offset 17: found record type 200, expected record type 12 (BinaryLibrary) for the library record"},
        {"a null object where a member reference must be", "level-n3-m2.dat",
         [](Bytes& b) { b[Find(b, {9, 3, 0, 0, 0})] = 10; }, Reader::Generic,
         "offset 221: found record type 10 (ObjectNull), expected record type 9 (MemberReference) for the reference of member 'rotx'"},
        {"a string object where an array must be", "level-n3-m2.dat",
         [](Bytes& b) { b[Find(b, {15, 3, 0, 0, 0})] = 6; }, Reader::Generic,
         "offset 261: found record type 6 (BinaryObjectString), expected record type 15 (ArraySinglePrimitive) for the array of member 'rotx'"},
        {"something else where the message end must be", "level-n3-m2.dat",
         [](Bytes& b) { b.back() = 0; }, Reader::Generic,
         "offset 433: found record type 0 (SerializedStreamHeader), expected record type 11 (MessageEnd) for the message end"},
        {"an array length far beyond the bytes present", "level-n3-m2.dat",
         [](Bytes& b) { PutI32(b, Find(b, {15, 3, 0, 0, 0}) + 5, 0x7FFFFFFF); }, Reader::Generic,
         "offset 266: the array of member 'rotx' claims 2147483647 elements (8589934589 bytes), 164 bytes left"},
        {"an array length one element beyond the bytes present", "level-n3-m2.dat",
         [](Bytes& b) { PutI32(b, Find(b, {15, 10, 0, 0, 0}) + 5, 3); }, Reader::Generic,
         "offset 420: the array of member 'EnabDisabObjectsStatus' claims 3 elements (13 bytes), 10 bytes left"},
        {"a negative array length", "level-n3-m2.dat",
         [](Bytes& b) { PutI32(b, Find(b, {15, 3, 0, 0, 0}) + 5, -1); }, Reader::Generic,
         "offset 266: the array of member 'rotx' has negative length -1"},
        {"a string length beyond the bytes present", "level-n3-m2.dat",
         [](Bytes& b) { b[22] = 0xFF; b.insert(b.begin() + 23, {0xFF, 0xFF, 0xFF, 0x07}); }, Reader::Generic,
         "offset 22: the library name claims 2147483647 bytes, 411 left"},
        {"a 7-bit count longer than five bytes", "level-n3-m2.dat",
         [](Bytes& b) { b[22] = 0x80; b.insert(b.begin() + 23, {0x80, 0x80, 0x80, 0x80}); }, Reader::Generic,
         "offset 22: length of the library name is not a 31-bit 7-bit-encoded count"},
        {"a member count beyond any class", "level-n3-m2.dat",
         [](Bytes& b) { PutI32(b, 126, 0x7FFFFFFF); }, Reader::Generic,
         "offset 126: member count 2147483647 is outside 0..1024"},
        {"a member count the bytes cannot hold", "level-n3-m2.dat",
         [](Bytes& b) { PutI32(b, 126, 200); }, Reader::Generic,
         "offset 126: truncated: 200 members need at least 600 bytes, 304 left"},
        {"a format version other than 1.0", "level-n3-m2.dat",
         [](Bytes& b) { b[9] = 2; }, Reader::Generic,
         "offset 9: format version 2.0, only 1.0 is read"},
        {"a class that is not the root object", "level-n3-m2.dat",
         [](Bytes& b) { b[94] = 5; }, Reader::Generic,
         "offset 94: the class's object id 5 is not the header's root id 1"},
        {"a class in a library that is not there", "level-n3-m2.dat",
         [](Bytes& b) { b[217] = 7; }, Reader::Generic,
         "offset 217: the class names library id 7, the library record has id 2"},
        {"a library name that is not UTF-8", "level-n3-m2.dat",
         [](Bytes& b) { b[30] = 0xC0; }, Reader::Generic,
         "offset 23: the library name is not valid UTF-8"},
        {"a member of a binary type outside the subset", "level-n3-m2.dat",
         [](Bytes& b) { b[201] = 1; }, Reader::Generic,
         "offset 201: member 'rotx' has binary type 1 (String); only 0 (Primitive) and 7 (PrimitiveArray) are read"},
        {"an array of a primitive type outside the subset", "level-n3-m2.dat",
         [](Bytes& b) { b[209] = 6; }, Reader::Generic,
         "offset 209: member 'rotx' has primitive type 6 (Double); only int32 values and int32 or single arrays are read"},
        {"an array whose elements are not of the declared type", "level-n3-m2.dat",
         [](Bytes& b) { b[Find(b, {15, 3, 0, 0, 0}) + 9] = 8; }, Reader::Generic,
         "offset 270: the array of member 'rotx' holds primitive type 8 (Int32), its class declares 11 (Single)"},
        {"an array out of member order", "level-n3-m2.dat",
         [](Bytes& b) { b[Find(b, {15, 3, 0, 0, 0}) + 1] = 9; }, Reader::Generic,
         "offset 262: array with object id 9 where the array of member 'rotx' (object id 3) must be"},
        {"two members referring to one object", "level-n3-m2.dat",
         [](Bytes& b) { b[Find(b, {9, 4, 0, 0, 0}) + 1] = 3; }, Reader::Generic,
         "offset 227: member 'roty' refers to object id 3, which is already taken"},
        {"a member referring to the record itself", "level-n3-m2.dat",
         [](Bytes& b) { b[Find(b, {9, 3, 0, 0, 0}) + 1] = 1; }, Reader::Generic,
         "offset 222: member 'rotx' refers to object id 1, which is already taken"},
        {"a member name repeated", "level-n3-m2.dat",
         [](Bytes& b) { b[FindText(b, "roty") + 3] = 'x'; }, Reader::Generic,
         "offset 135: member 'rotx' appears twice"},
        {"a member name the class does not have", "level-n3-m2.dat",
         [](Bytes& b) { b[FindText(b, "rotx") + 3] = 'q'; }, Reader::Level,
         "offset 130: member 1 is 'rotq', class TaskOrganizer6+DataSaveLoad has 'rotx' there"},
        {"fewer members than the class has", "level-n3-m2.dat",
         [](Bytes& b) { b[126] = 7; }, Reader::Level,
         "offset 126: class TaskOrganizer6+DataSaveLoad has 8 members, the record has 7"},
        {"a member of another kind than the class has", "level-n3-m2.dat",
         [](Bytes& b) { b[209] = 8; }, Reader::Level,
         "offset 209: member rotx has type int32 array, class TaskOrganizer6+DataSaveLoad expects float array"},
        {"the owned-vehicles record where a level record must be", "vehicles-l4.dat",
         [](Bytes&) {}, Reader::Level,
         "offset 98: class 'TaskOrganizerFMode6+OwnedVehiclesIdentity' is not TaskOrganizer6+DataSaveLoad"},
        {"a level record where the owned-vehicles record must be", "level-n0-m0.dat",
         [](Bytes&) {}, Reader::Vehicles,
         "offset 98: class 'TaskOrganizer6+DataSaveLoad' is not TaskOrganizerFMode6+OwnedVehiclesIdentity"},
        {"a class that is no save record", "level-n0-m0.dat",
         [](Bytes& b) { b[FindText(b, "DataSaveLoad")] = 'd'; }, Reader::Known,
         "offset 98: class 'TaskOrganizer6+dataSaveLoad' is not TaskOrganizer6+DataSaveLoad or TaskOrganizerFMode6+OwnedVehiclesIdentity"},
        {"the raw int32 member as an array", "vehicles-l4.dat",
         [](Bytes& b) { b[FindText(b, "VehiclePrices") + 13 + 14] = 7; }, Reader::Vehicles,
         "offset 467: member CurrentVehicleIdentity has type int32 array, class TaskOrganizerFMode6+OwnedVehiclesIdentity expects int32"},
        // Save files hold world poses: a number that is not finite is damage, found where it is.
        {"a NaN angle in a level file", "level-n3-m2.dat",
         [](Bytes& b) { PutI32(b, Find(b, {15, 3, 0, 0, 0}) + 10 + 4, 0x7fc00000); }, Reader::Level,
         "offset 275: entry 1 of member rotx is NaN, not a finite number"},
        // Ownership is a flag and a kind one of three: any other value is damage, not a
        // value the game may act on or save back.
        {"an owned flag other than 0 or 1", "vehicles-l4.dat",
         [](Bytes& b) { PutI32(b, Find(b, {15, 3, 0, 0, 0}) + 10 + 8, 7); }, Reader::Vehicles,
         "offset 570: entry 2 of member VehiclesIdentitySeq is 7, outside 0..1"},
        {"a vehicle kind beyond the three", "vehicles-l4.dat",
         [](Bytes& b) { PutI32(b, Find(b, {15, 4, 0, 0, 0}) + 10 + 4, -1); }, Reader::Vehicles,
         "offset 592: entry 1 of member CarOrDualMach is -1, outside 0..2"},
        {"an infinite position in an owned-vehicles file", "vehicles-l4.dat",
         [](Bytes& b) { PutI32(b, Find(b, {15, 5, 0, 0, 0}) + 10 + 12, static_cast<int32_t>(0xff800000u)); },
         Reader::Vehicles, "offset 626: entry 3 of member AllVehiclesPosX is -infinity, not a finite number"},
    };
    // The table is a function-local static, built on the first call, so the reference stays valid
    // after the return.
    return cases;
}

TEST(HostileInputTest, EachHostileChangeIsNamedWithItsOffset) {
    for (const HostileCase& c : Cases()) {
        // Loaded anew for each case, so that no change carries over into the next one.
        Bytes bytes = test::Fixture(c.fixture);
        c.change(bytes);
        auto result = DecodeWith(c.reader, bytes);
        // A case that decodes ends the whole test here, while a wrong message below is only
        // recorded and the remaining cases still run.
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.failure, Failure::Malformed) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
    }
}

// LevelSaveFile::Encode refuses such data itself, so the record is made from empty data, altered
// and passed to the generic writer.
TEST(HostileInputTest, GroupedArraysOfUnequalLengthAreRejected) {
    // Written generically, which does not know that the first seven arrays go together.
    NrbfRecord record = LevelSaveFile::ToRecord({});
    // Members are addressed by position: 0 is rotx and 1 is roty, in the order the class declares
    // them.
    record.members[0].value = std::vector<float>{1, 2, 3};
    record.members[1].value = std::vector<float>{1, 2};
    auto result = LevelSaveFile::Decode(NrbfWriter::Encode(record).value());
    ASSERT_FALSE(result);
    // The offset is that of roty's length field. The arrays start at 261, rotx takes 10 + 3 * 4 =
    // 22 bytes, so roty starts at 283 and its length is 5 further on, at 288.
    EXPECT_EQ(result.error(), "offset 288: member roty has 2 entries but rotx has 3");
}

TEST(HostileInputTest, OversizedVehiclePricesAreRejected) {
    NrbfRecord record = OwnedVehiclesFile::ToRecord({});
    // VehiclePrices is the last member. The other arrays stay empty, so one price is already one
    // more than there are vehicles.
    record.members.back().value = std::vector<int32_t>{500};
    auto result = OwnedVehiclesFile::Decode(NrbfWriter::Encode(record).value());
    ASSERT_FALSE(result);
    // Only the text is looked for, so this test does not depend on where the length field lies.
    EXPECT_NE(result.error().find("member VehiclePrices has 1 entries but VehiclesIdentitySeq has 0"),
              std::string::npos) << result.error();
}

// A class name comes straight from the file and ends up in an error message, so it could break the
// message into several lines or flood it.
TEST(HostileInputTest, NamesFromTheFileAreQuotedOnOneLine) {
    NrbfRecord record;
    // Combines both troubles: a line break near the start, and 110 characters in all, enough for
    // the name to be shortened.
    record.className = "Evil\nClass" + std::string(100, 'x');
    auto result = LevelSaveFile::Decode(NrbfWriter::Encode(record).value());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().find('\n'), std::string::npos) << result.error();
    // The line break has to show up as the four visible characters \x0a; the doubled backslash is
    // only C++ escaping.
    EXPECT_NE(result.error().find("'Evil\\x0aClass"), std::string::npos) << result.error();
    // The dots stand after the closing quote, so a shortened name can be told from one that itself
    // ends in dots.
    EXPECT_NE(result.error().find("'... is not"), std::string::npos) << result.error();
}

// Nothing here says which inputs must fail. The test passes if all decodes return and each error
// carries an offset.
TEST(HostileInputTest, RandomDamageNeverCrashes) {
    // A cheap cousin of the fuzzer that runs with every test run: flips, inserts and removes
    // random bytes of each fixture and decodes the result with every reader.
    std::mt19937 rng(20240601);
    for (const std::string& name : test::FixtureNames()) {
        const Bytes whole = test::Fixture(name + ".dat");
        for (int round = 0; round < 3000; ++round) {
            // Each round starts again from the intact fixture, so damage does not pile up and the
            // bytes stay close enough to a valid file to get past the first checks.
            Bytes bytes = whole;
            // Makes one to four edits. Later ones act on the result of earlier ones, so they may
            // hit the same place or move it.
            for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0; --edits) {
                // Taken from the current size, which edits change. The index is always that of an
                // existing byte, so an insertion goes in front of one and never at the very end.
                size_t at = rng() % bytes.size();
                switch (rng() % 3) {
                case 0: bytes[at] = static_cast<uint8_t>(rng()); break;
                case 1: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
                // The last remaining byte is kept, as an empty vector would make the next `rng() %
                // bytes.size()` a division by zero.
                default: if (bytes.size() > 1) bytes.erase(bytes.begin() + static_cast<long>(at)); break;
                }
            }
            for (Reader reader : {Reader::Generic, Reader::Level, Reader::Vehicles, Reader::Known}) {
                auto result = DecodeWith(reader, bytes);
                // Success is a legitimate outcome, for instance when an edit only changes the
                // value of an array element. Just the errors are checked.
                if (!result) {
                    EXPECT_GE(OffsetOf(result.error), 0) << result.error;
                }
            }
        }
    }
}

} // namespace
} // namespace gw::persist
