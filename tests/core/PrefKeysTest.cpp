#include "core/PrefKeys.h"

#include "platform/prefs/Preferences.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

TEST(PrefKeysTest, NamesKeepTheSpellingStoredInPlayersFiles) {
    // These look like typos or odd casing and are the likeliest to be "fixed" by mistake.
    EXPECT_EQ(PrefKeys::CurrEnviorenmentIntensity, "CurrEnviorenmentIntensity");
    EXPECT_EQ(PrefKeys::Help1, "help1");
    EXPECT_EQ(PrefKeys::NewHelp3, "newHelp3");
    EXPECT_EQ(PrefKeys::Tongyi, "tongyi");
    EXPECT_EQ(PrefKeys::SteerID, "SteerID");
}

TEST(PrefKeysTest, LevelKeysAreFormedFromTheSceneName) {
    EXPECT_EQ(PrefKeys::LevelProgressKey("Level3"), "Level3");
    EXPECT_EQ(PrefKeys::LevelProgressKey("FreeMode"), "FreeMode");
    EXPECT_EQ(PrefKeys::DoneOnceKey("Level3"), "Level3DoneOnce");
}

TEST(PrefKeysTest, FuelKeyTakesAtMostFiveCharacters) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Excavator1SDM", "ExcavTD"},
        {"Excav", "ExcavTD"},  // exactly five
        {"Jee", "JeeTD"},      // shorter: the whole name
        {"", "TD"},
        // Five characters, not five bytes: the key never ends inside a character.
        {"L\xc3\xb6" "ader", "L\xc3\xb6" "adeTD"},
        {"\xe6\x8c\x96\xe6\x8e\x98\xe6\x9c\xba\xe4\xb8\x80\xe5\x8f\xb7\xe8\xbd\xa6",
         "\xe6\x8c\x96\xe6\x8e\x98\xe6\x9c\xba\xe4\xb8\x80\xe5\x8f\xb7TD"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrefKeys::FuelDistanceKey(c.name), c.key) << c.name;
}

TEST(PrefKeysTest, VehiclesSharingFiveCharactersShareOneFuelDistance) {
    Preferences prefs("unused-prefs.json");  // never saved
    prefs.SetFloat(PrefKeys::FuelDistanceKey("LoaderSDM"), 812.5f);
    EXPECT_EQ(prefs.GetFloat(PrefKeys::FuelDistanceKey("Loader2"), 0.0f), 812.5f);
    EXPECT_FALSE(prefs.HasKey(PrefKeys::FuelDistanceKey("Lorry")));
}

} // namespace
} // namespace gw
