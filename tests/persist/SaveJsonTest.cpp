// The JSON form of the save records that savetool reads and prints.

#include "PersistTestSupport.h"
#include "persist/LevelSaveFile.h"
#include "persist/OwnedVehiclesFile.h"
#include "persist/SaveJson.h"

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace gw::persist {
namespace {

// Feeds level and owned-vehicles records through SaveJson::Parse and SaveJson::Dump and checks the
// values, the exact text and the error messages that come back. Good input comes either from this
// literal or from a data struct turned into a record by LevelSaveFile or OwnedVehiclesFile; bad
// input is made by replacing one piece of good text. Several tests reach members by position, in
// the order of the keys here: rotx is 0, roty is 1, gotparentsequence is 6 and
// EnabDisabObjectsStatus is 7. A change to this text therefore also moves the columns and search
// strings the tests below rely on.
const char* kLevelJson =
    R"({"class":"TaskOrganizer6+DataSaveLoad","rotx":[0.1],"roty":[2],"rotz":[-0.0],"posx":[1e-45],)"
    R"("posy":[3.4028235e38],"posz":[1.5],"gotparentsequence":[99],"EnabDisabObjectsStatus":[1,0]})";

TEST(SaveJsonTest, FloatsPrintShortestAndReadBackToTheSameBits) {
    // The fixed seed gives the same bit patterns on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    LevelSaveData data;
    for (int i = 0; i < 20000; ++i) {
        float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        // Random bits can also form NaN or an infinity, which are written as strings and have a
        // test of their own below.
        if (std::isfinite(f)) data.rotx.push_back(f);
    }
    // The parser rejects arrays whose length differs from that of rotx, so the other float arrays
    // and gotparentsequence get as many entries.
    data.roty = data.rotz = data.posx = data.posy = data.posz = data.rotx;
    data.gotparentsequence.assign(data.rotx.size(), 0);
    auto back = SaveJson::Parse(SaveJson::Dump(LevelSaveFile::ToRecord(data)));
    ASSERT_TRUE(back) << back.error();
    auto floats = std::get<std::vector<float>>(back.value().members[0].value);
    ASSERT_EQ(floats.size(), data.rotx.size());
    // Comparing bits rather than values tells -0.0 from 0.0, which == would call equal.
    for (size_t i = 0; i < floats.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>(floats[i]), std::bit_cast<uint32_t>(data.rotx[i])) << data.rotx[i];
}

TEST(SaveJsonTest, EdgeFloatsPrintAsShortDecimals) {
    auto record = SaveJson::Parse(kLevelJson);
    ASSERT_TRUE(record) << record.error();
    // 2 prints as 2.0, which reads as the same float; the smallest denormal and the largest
    // float keep their shortest digits.
    EXPECT_EQ(SaveJson::Dump(record.value()),
              R"({"class":"TaskOrganizer6+DataSaveLoad","rotx":[0.1],"roty":[2.0],"rotz":[-0.0],"posx":[1e-45],)"
              R"("posy":[3.4028235e+38],"posz":[1.5],"gotparentsequence":[99],"EnabDisabObjectsStatus":[1,0]})");
}

TEST(SaveJsonTest, NaNAndInfinityAreStrings) {
    LevelSaveData data;
    data.rotx = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                 -std::numeric_limits<float>::infinity()};
    data.roty = data.rotz = data.posx = data.posy = data.posz = {0, 0, 0};
    data.gotparentsequence = {0, 0, 0};
    std::string text = SaveJson::Dump(LevelSaveFile::ToRecord(data));
    EXPECT_NE(text.find(R"("rotx":["NaN","Infinity","-Infinity"])"), std::string::npos) << text;
    auto back = SaveJson::Parse(text);
    ASSERT_TRUE(back) << back.error();
    auto rotx = std::get<std::vector<float>>(back.value().members[0].value);
    // NaN is unequal to itself, so this needs isnan where the infinities can use EXPECT_EQ.
    EXPECT_TRUE(std::isnan(rotx[0]));
    EXPECT_EQ(rotx[1], std::numeric_limits<float>::infinity());
    EXPECT_EQ(rotx[2], -std::numeric_limits<float>::infinity());
}

TEST(SaveJsonTest, KeyOrderDoesNotMatterForReading) {
    // "class" comes last here, so the members have to be accepted before the record type is known.
    auto record = SaveJson::Parse(
        R"({"CurrentVehicleIdentity":2,"VehiclePrices":[],"VehiclesIdentitySeq":[],"CarOrDualMach":[],)"
        R"("AllVehiclesPosX":[],"AllVehiclesPosY":[],"AllVehiclesPosZ":[],"AllVehiclesRotX":[],)"
        R"("AllVehiclesRotY":[],"AllVehiclesRotZ":[],"AllVehiclesStartPosX":[],"AllVehiclesStartPosY":[],)"
        R"("AllVehiclesStartPosZ":[],"AllVehiclesStartRotX":[],"AllVehiclesStartRotY":[],)"
        R"("AllVehiclesStartRotZ":[],"class":"TaskOrganizerFMode6+OwnedVehiclesIdentity"})");
    ASSERT_TRUE(record) << record.error();
    OwnedVehiclesData expected;
    expected.CurrentVehicleIdentity = 2;
    // Equality with a record built from the struct shows that the order of the keys in the text
    // leaves no trace in the result.
    EXPECT_EQ(record.value(), OwnedVehiclesFile::ToRecord(expected));
}

TEST(SaveJsonTest, IntegersInFloatArraysAndInt32LimitsAreTaken) {
    std::string text = kLevelJson;
    // The counts 4 and 5 are the lengths of "[99]" and "[1,0]"; they must change together with the
    // search strings.
    text.replace(text.find("[99]"), 4, "[-2147483648]");
    text.replace(text.find("[1,0]"), 5, "[2147483647]");
    auto record = SaveJson::Parse(text);
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(std::get<std::vector<int32_t>>(record.value().members[6].value)[0], std::numeric_limits<int32_t>::min());
    EXPECT_EQ(std::get<std::vector<int32_t>>(record.value().members[7].value)[0], std::numeric_limits<int32_t>::max());
    // roty is written as [2], without a decimal point, and must still land in a float array.
    EXPECT_EQ(std::get<std::vector<float>>(record.value().members[1].value)[0], 2.0f);
}

// One way to spoil kLevelJson: the first occurrence of `from` becomes `to`, and Parse must then
// fail with exactly `error`. `what` labels the case in failure output.
struct BadJson {
    const char* what;
    std::string from, to;  ///< replaced in kLevelJson
    const char* error;
};

TEST(SaveJsonTest, BadJsonIsAnErrorNamingWhatIsWrong) {
    // Columns count from 1. In the first case "[0.1,]" starts at column 47, so the comma is at 51
    // and the unexpected bracket at 52. In the second the closing brace is at 183, the space at
    // 184 and the x at 185. The integer cases lie one step outside int32, at 2147483648 and
    // -2147483649. Editing kLevelJson ahead of these places shifts the expected columns.
    const std::vector<BadJson> cases = {
        {"a syntax error", "[0.1]", "[0.1,]",
         "JSON parse error at line 1, column 52: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal"},
        {"trailing text after the object", "[1,0]}", "[1,0]} x",
         "JSON parse error at line 1, column 185: syntax error while parsing value - invalid literal; last read: '0]} x'; expected end of input"},
        {"no object", kLevelJson, "[1]", "the top level is array, expected an object"},
        {"no class", R"("class":"TaskOrganizer6+DataSaveLoad",)", "",
         R"(no "class" key with the record's type name)"},
        {"an unknown class", "TaskOrganizer6+DataSaveLoad", "TaskOrganizer6+Other", "unknown class 'TaskOrganizer6+Other'"},
        {"a missing member", R"("posz":[1.5],)", "", "member posz is missing"},
        {"an extra member", R"("posz":[1.5],)", R"("posz":[1.5],"posw":[],)",
         "class TaskOrganizer6+DataSaveLoad has no member 'posw'"},
        {"a number where an array must be", "[1.5]", "1.5", "member posz is 1.5, expected an array"},
        {"a fraction in an int array", "[99]", "[99.5]", "member gotparentsequence[0] is 99.5, expected an int32"},
        {"an int beyond int32", "[99]", "[2147483648]", "member gotparentsequence[0] is 2147483648, expected an int32"},
        {"an int below int32", "[99]", "[-2147483649]", "member gotparentsequence[0] is -2147483649, expected an int32"},
        {"a float beyond the float range", "[1.5]", "[1e39]", "JSON number overflow parsing '1e39'"},
        {"a string in a float array", "[1.5]", R"(["1.5"])",
         R"(member posz[0] is "1.5", expected a number, "NaN", "Infinity" or "-Infinity")"},
        {"null in a float array", "[1.5]", "[null]", "member posz[0] is null, expected a number"},
        {"arrays of unequal length", "[1.5]", "[1.5,2.5]", "member posz has 2 entries but rotx has 1"},
    };
    for (const BadJson& c : cases) {
        // A fresh copy per case keeps one replacement from showing up in the next.
        std::string text = kLevelJson;
        size_t at = text.find(c.from);
        // Without this check a `from` that no longer occurs would make replace throw and hide
        // which case is out of date.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        auto record = SaveJson::Parse(text);
        ASSERT_FALSE(record) << c.what;
        EXPECT_EQ(record.error(), c.error) << c.what;
    }
}

TEST(SaveJsonTest, EmptyInputIsAnError) {
    auto record = SaveJson::Parse("");
    ASSERT_FALSE(record);
    // rfind with position 0 can match just at the start, so this tests the prefix and leaves the
    // rest of the parser's wording open.
    EXPECT_EQ(record.error().rfind("JSON parse error", 0), 0u) << record.error();
}

TEST(SaveJsonTest, TheRawInt32MemberMustBeAnInt) {
    std::string text = test::FixtureText("vehicles-l4.json");
    // 26 is the length of the quoted key (24), the colon and the digit 3. The fixture must hold
    // that exact text, as replace throws when find returns npos.
    text.replace(text.find(R"("CurrentVehicleIdentity":3)"), 26, R"("CurrentVehicleIdentity":[3])");
    auto record = SaveJson::Parse(text);
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error(), "member CurrentVehicleIdentity is [3], expected an int32");
}

} // namespace
} // namespace gw::persist
