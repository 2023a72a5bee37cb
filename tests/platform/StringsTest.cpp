// The player's texts in one language per run: the locale's language, English without a
// table for it, and level texts replaced by key.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/TextMesh.h"
#include "platform/scene/Strings.h"
#include "platform/scene/World.h"
#include "platform/ui/UiText.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

// Checks which language a locale name stands for and which text an object shows in a world of that
// language. The fixture writes two small tables for each test, builds a fresh world per text and
// reads the text back once the object is switched on. The last test compares the tables in the
// content folder instead, going through the English file key by key.
TEST(StringsLanguage, LocaleNamesGiveTheirLanguage) {
    struct Row {
        const char* locale;
        const char* language;
    } rows[] = {{"zh_CN.UTF-8", "zh"}, {"en_GB.UTF-8", "en"}, {"C", "en"}, {"POSIX", "en"}, {"", "en"},
                {"de-DE", "de"}, {"ZH_TW", "zh"}};
    for (const Row& r : rows) EXPECT_EQ(Strings::LanguageOf(r.locale), r.language) << r.locale;
}

class StringsTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that overlap in time out of each other's folder.
        dir = fs::temp_directory_path() / ("gw-strings-" + std::to_string(::getpid()));
        fs::create_directories(dir / "resources/Strings");
        // OnlyEnglish is absent from the Chinese table below, which tells a fallback by whole
        // table from one by single key. Each stream is a temporary, so its file is flushed and
        // closed when the statement ends.
        std::ofstream(dir / "resources/Strings/en.json") << R"({"Hello": "Hello", "OnlyEnglish": "Only"})";
        std::ofstream(dir / "resources/Strings/zh.json") << R"({"Hello": "你好"})";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Shown(const std::string& language, const std::string& key, const std::string& authored) {
        World world(WorldConfig{dir, {}, 800, 600, language});
        // Created switched off so that text and key are set before activation, the step that puts
        // the keyed text in; no frame has to run.
        SceneObject& o = world.CreateObject("Label", nullptr, false);
        auto& text = o.AddComponent<TextMesh>();
        text.text = authored;
        text.key = key;
        o.SetActive(true);
        return text.text;
    }
    fs::path dir;
};

TEST_F(StringsTable, EachRunShowsItsLanguageAndFallsBackToEnglish) {
    EXPECT_EQ(Shown("zh", "Hello", "authored"), "你好");
    EXPECT_EQ(Shown("en", "Hello", "authored"), "Hello");
    EXPECT_EQ(Shown("fr", "Hello", "authored"), "Hello") << "no French table: English";
    EXPECT_EQ(Shown("zh", "OnlyEnglish", "authored"), "authored") << "one language per run: no English inside Chinese";
    EXPECT_EQ(Shown("zh", "", "authored"), "authored") << "a text without a key stays as authored";
}

TEST_F(StringsTable, InterfaceTextsTakeTheirKeyedTextToo) {
    for (auto [language, want] : {std::pair{"zh", "你好"}, {"en", "Hello"}}) {
        World world(WorldConfig{dir, {}, 800, 600, language});
        SceneObject& o = world.CreateObject("Label", nullptr, false);
        auto& text = o.AddComponent<UiText>();
        text.text = "authored";
        text.key = "Hello";
        o.SetActive(true);
        EXPECT_EQ(text.text, want) << language;
    }
}

TEST(StringsShipped, EveryKeyOfTheEnglishTableIsInTheChineseOne) {
    World en(WorldConfig{fs::path(GW_SOURCE_DIR) / "content", {}, 800, 600, "en"});
    World zh(WorldConfig{fs::path(GW_SOURCE_DIR) / "content", {}, 800, 600, "zh"});
    // Without this check a missing Chinese table could fall back to English, and the keys below
    // would be found there.
    ASSERT_EQ(zh.strings().language(), "zh");
    std::ifstream in(fs::path(GW_SOURCE_DIR) / "content/resources/Strings/en.json");
    auto table = nlohmann::json::parse(in);
    // An empty table would let the loop pass without checking a key.
    ASSERT_FALSE(table.empty());
    for (const auto& [key, text] : table.items()) {
        EXPECT_NE(en.strings().Find(key), nullptr) << key;
        EXPECT_NE(zh.strings().Find(key), nullptr) << key << " has no Chinese text";
    }
}

} // namespace
} // namespace gw
