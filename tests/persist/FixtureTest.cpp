// The three fixture files, written by an independent MS-NRBF implementation, read to exactly
// their values and are written back byte for byte.

#include "PersistTestSupport.h"
#include "persist/LevelSaveFile.h"
#include "persist/NrbfReader.h"
#include "persist/NrbfWriter.h"
#include "persist/OwnedVehiclesFile.h"
#include "persist/SaveJson.h"

#include <gtest/gtest.h>

namespace gw::persist {
namespace {

using test::Fixture;

// The values of level-n3-m2.json, typed in by hand so that the check does not depend on the
// JSON code under test.
LevelSaveData LevelN3M2() {
    // Seven arrays hold one entry per object and share the length 3. EnabDisabObjectsStatus has a
    // length of its own, here 2. The tests compare floats exactly, so each literal must name the
    // very value that is stored.
    LevelSaveData d;
    d.rotx = {-32.7533f, -31.2531f, -29.753f};
    d.roty = {-25.5026f, -24.0024f, -22.5022f};
    d.rotz = {-18.2518f, -16.7517f, -15.2515f};
    d.posx = {-11.0011f, -9.501f, -8.0008f};
    d.posy = {-3.7504f, -2.2502f, -0.7501f};
    d.posz = {3.5004f, 5.0005f, 6.5006f};
    d.gotparentsequence = {17, 34, 51};
    d.EnabDisabObjectsStatus = {0, 1};
    return d;
}

// Each array has four entries, one per vehicle, and VehiclePrices must keep the same length as the
// others.
OwnedVehiclesData VehiclesL4() {
    OwnedVehiclesData d;
    d.VehiclesIdentitySeq = {1, 0, 1, 0};
    d.CarOrDualMach = {2, 1, 0, 2};
    d.AllVehiclesPosX = {-18.2518f, -16.7517f, -15.2515f, -13.7514f};
    d.AllVehiclesPosY = {-11.0011f, -9.501f, -8.0008f, -6.5006f};
    d.AllVehiclesPosZ = {-3.7504f, -2.2502f, -0.7501f, 0.7501f};
    d.AllVehiclesRotX = {3.5004f, 5.0005f, 6.5006f, 8.0008f};
    d.AllVehiclesRotY = {10.7511f, 12.2512f, 13.7514f, 15.2515f};
    d.AllVehiclesRotZ = {18.0018f, 19.502f, 21.0021f, 22.5022f};
    d.AllVehiclesStartPosX = {25.2525f, 26.7527f, 28.2528f, 29.753f};
    d.AllVehiclesStartPosY = {32.5032f, 34.0034f, 35.5035f, 37.0037f};
    d.AllVehiclesStartPosZ = {39.754f, 41.2541f, 42.7543f, 44.2544f};
    d.AllVehiclesStartRotX = {47.0047f, 48.5048f, 50.005f, 51.5052f};
    d.AllVehiclesStartRotY = {54.2554f, 55.7556f, 57.2557f, 58.7559f};
    d.AllVehiclesStartRotZ = {61.5062f, 63.0063f, 64.5064f, 66.0066f};
    // The one plain int32 among the arrays. In the record it stands just before VehiclePrices, the
    // last member.
    d.CurrentVehicleIdentity = 3;
    d.VehiclePrices = {465, 482, 499, 516};
    return d;
}

TEST(FixtureTest, EmptyLevelReadsAsEightEmptyArrays) {
    // ASSERT on the result comes before value() here and below, so a decoding error ends the test
    // with its message and no value is read from a failed result.
    auto data = LevelSaveFile::Decode(Fixture("level-n0-m0.dat"));
    ASSERT_TRUE(data) << data.error();
    // A default-constructed LevelSaveData has its arrays empty, so it serves as the expected value
    // and, further down, as the input for the empty file.
    EXPECT_EQ(data.value(), LevelSaveData{});
}

TEST(FixtureTest, LevelWithThreeAndTwoObjectsReadsToItsValues) {
    auto data = LevelSaveFile::Decode(Fixture("level-n3-m2.dat"));
    ASSERT_TRUE(data) << data.error();
    EXPECT_EQ(data.value(), LevelN3M2());
}

TEST(FixtureTest, FourVehiclesReadToTheirValues) {
    auto data = OwnedVehiclesFile::Decode(Fixture("vehicles-l4.dat"));
    ASSERT_TRUE(data) << data.error();
    EXPECT_EQ(data.value(), VehiclesL4());
}

// The counterpart of the reading tests. Comparing whole files also pins what the typed values do
// not show, such as object ids, member order and the library name.
TEST(FixtureTest, TypedValuesEncodeToTheFixturesByteForByte) {
    auto empty = LevelSaveFile::Encode(LevelSaveData{});
    auto level = LevelSaveFile::Encode(LevelN3M2());
    auto vehicles = OwnedVehiclesFile::Encode(VehiclesL4());
    ASSERT_TRUE(empty && level && vehicles);
    EXPECT_EQ(empty.value(), Fixture("level-n0-m0.dat"));
    EXPECT_EQ(level.value(), Fixture("level-n3-m2.dat"));
    EXPECT_EQ(vehicles.value(), Fixture("vehicles-l4.dat"));
}

TEST(FixtureTest, GenericRecordsRoundTripEachFixtureByteForByte) {
    for (const std::string& name : test::FixtureNames()) {
        std::vector<uint8_t> bytes = Fixture(name + ".dat");
        // Decoded without layouts, so the record has to carry everything that the writer needs to
        // produce the same bytes again, names and types included.
        auto record = NrbfReader::Decode(bytes);
        ASSERT_TRUE(record) << name << ": " << record.error();
        // The library record is taken as it comes; these files name the game's library.
        EXPECT_EQ(record.value().libraryName, kSaveLibraryName) << name;
        auto encoded = NrbfWriter::Encode(record.value());
        ASSERT_TRUE(encoded) << name << ": " << encoded.error();
        EXPECT_EQ(encoded.value(), bytes) << name;
    }
}

TEST(FixtureTest, DumpPrintsExactlyTheFixtureJson) {
    for (const std::string& name : test::FixtureNames()) {
        // Passing the known layouts limits the reader to the two save classes, and the dump is
        // then compared as text, so spacing and number formatting count as well.
        auto record = NrbfReader::Decode(Fixture(name + ".dat"), SaveJson::KnownLayouts());
        ASSERT_TRUE(record) << name << ": " << record.error();
        // The fixture text ends with one line end, which Dump leaves to the caller.
        EXPECT_EQ(SaveJson::Dump(record.value()) + "\n", test::FixtureText(name + ".json")) << name;
    }
}

// Runs opposite to the dump test: text to record to bytes. Together they show that a fixture can
// go from one form to the other and back without loss.
TEST(FixtureTest, FixtureJsonWritesTheFixtureBytes) {
    for (const std::string& name : test::FixtureNames()) {
        auto record = SaveJson::Parse(test::FixtureText(name + ".json"));
        ASSERT_TRUE(record) << name << ": " << record.error();
        auto bytes = NrbfWriter::Encode(record.value());
        ASSERT_TRUE(bytes) << name << ": " << bytes.error();
        EXPECT_EQ(bytes.value(), Fixture(name + ".dat")) << name;
    }
}

// Ties the parsed JSON to the hand-typed values at record level. A difference here points to Parse
// or ToRecord, with the byte encoding left out of the comparison.
TEST(FixtureTest, FixtureJsonParsesToTheTypedValues) {
    auto level = SaveJson::Parse(test::FixtureText("level-n3-m2.json"));
    auto vehicles = SaveJson::Parse(test::FixtureText("vehicles-l4.json"));
    ASSERT_TRUE(level && vehicles);
    EXPECT_EQ(level.value(), LevelSaveFile::ToRecord(LevelN3M2()));
    EXPECT_EQ(vehicles.value(), OwnedVehiclesFile::ToRecord(VehiclesL4()));
}

} // namespace
} // namespace gw::persist
