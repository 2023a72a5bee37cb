// The glyph atlas the renderer starts with (content/fonts/glyphs.atlas): it must be what
// glyphgen writes today, hold every character of the shipped string tables so that no text
// of the game renders a distance field as it is first shown, and be refused when it does not
// fit the font, leaving the atlas to render on demand.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/PreparedGlyphs.h"
#include "platform/ui/Utf8.h"

namespace gw {

namespace {

namespace fs = std::filesystem;

const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

fs::path Committed() { return fs::path(GW_CONTENT_DIR) / PreparedGlyphs::kFile; }

// A file that can't be opened gives an empty string rather than an error, so the tests check the
// size of what they read before they rely on it.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Descends through arrays and objects. Iterating a JSON object yields its values, so the keys of a
// string table are not collected, and numbers, booleans and nulls fall through both branches.
void Collect(const nlohmann::json& v, std::set<char32_t>& out) {
    // The loop has no increment of its own: NextCodePoint has to move pos past the character it
    // decodes, or the loop would never end.
    if (v.is_string())
        for (size_t pos = 0; pos < v.get_ref<const std::string&>().size();)
            out.insert(NextCodePoint(v.get_ref<const std::string&>(), pos));
    else if (v.is_structured())
        for (const auto& item : v) Collect(item, out);
}

TEST(DesktopGlyphAtlas, TheCommittedAtlasIsWhatGlyphgenWrites) {
    const fs::path out = fs::temp_directory_path() / ("glyphgen-test-" + std::to_string(::getpid()) + ".atlas");
    std::string cmd = std::string(GW_BIN_DIR) + "/glyphgen '" + GW_CONTENT_DIR + "' '" + out.string() + "' > /dev/null";
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; a glyphgen
    // killed by a signal fails the first half of the check.
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    const std::string made = Bytes(out);
    // Removed before the assertions below, since a failing ASSERT returns from the test at once
    // and would leave the file behind.
    fs::remove(out);
    ASSERT_FALSE(made.empty());
    // Compared inside EXPECT_TRUE so that a mismatch prints the path and the remedy, not two
    // binary files.
    EXPECT_TRUE(made == Bytes(Committed())) << Committed() << " is not what glyphgen writes: run glyphgen content";
}

TEST(DesktopGlyphAtlas, EveryCharacterOfTheStringsIsReadyWithoutRendering) {
    std::set<char32_t> used;
    for (const auto& entry : fs::directory_iterator(fs::path(GW_CONTENT_DIR) / "resources" / "Strings")) {
        std::ifstream in(entry.path());
        Collect(nlohmann::json::parse(in), used);
    }
    for (char32_t c : {U'\n', U'\r', U'\t'}) used.erase(c);
    // Guards the loop below, which would pass without checking anything if the folder gave few or
    // no strings.
    ASSERT_GT(used.size(), 300u) << "the English and Chinese tables";
    std::string why;
    auto atlas = FontAtlas::Load(kFont, 0, &why);
    ASSERT_TRUE(atlas) << why;
    ASSERT_TRUE(atlas->LoadPrepared(Committed(), &why)) << why;
    // Taking the rows also clears them. The loop below depends on that: from here on, dirty rows
    // can only come from a glyph rendered by Get.
    auto rows = atlas->TakeDirtyRows();
    ASSERT_TRUE(rows) << "the prepared rows are uploaded with the atlas";
    EXPECT_EQ(rows->first, 0);
    const size_t prepared = atlas->glyphCount();
    // A fresh atlas renders the same glyph to compare places and metrics against.
    auto fresh = FontAtlas::Load(kFont, 0, &why);
    ASSERT_TRUE(fresh);
    for (char32_t c : used) {
        Glyph g = atlas->Get(c);
        EXPECT_FALSE(atlas->TakeDirtyRows()) << "U+" << std::hex << uint32_t(c) << " was rendered at its first use";
        Glyph f = fresh->Get(c);
        EXPECT_EQ(g.visible, f.visible);
        EXPECT_FLOAT_EQ(g.advance, f.advance);
        EXPECT_FLOAT_EQ(g.max.x - g.min.x, f.max.x - f.min.x);
        EXPECT_FLOAT_EQ(g.max.y - g.min.y, f.max.y - f.min.y);
    }
    EXPECT_EQ(atlas->glyphCount(), prepared);
    // A character no text uses is still rendered when it is first shown.
    atlas->Get(U'\u9f98');
    EXPECT_TRUE(atlas->TakeDirtyRows());
}

TEST(DesktopGlyphAtlas, AnAtlasThatDoesNotFitTheFontIsRefused) {
    const std::string good = Bytes(Committed());
    ASSERT_GT(good.size(), 64u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each copy is spoiled in one way only, so the refusal can be tied to one reason. XOR with 1
    // flips the lowest bit, which changes the byte whatever its value is.
    std::string otherFont = good, damaged = good, settings = good;
    otherFont[8] ^= 1;   // the font's fingerprint
    settings[16] ^= 1;   // the atlas size
    damaged.resize(good.size() - 100);
    const Case cases[] = {
        {"another font", otherFont, "made from another font"},
        {"other settings", settings, "made with other atlas settings"},
        {"cut short", damaged, "damaged"},
        {"not an atlas", "{\"files\": []}", "not a glyph atlas file"},
    };
    std::string why;
    for (const Case& c : cases) {
        const fs::path file = fs::temp_directory_path() / ("glyph-atlas-" + std::to_string(::getpid()));
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadPrepared opens it.
        std::ofstream(file, std::ios::binary) << c.bytes;
        auto atlas = FontAtlas::Load(kFont, 0, &why);
        ASSERT_TRUE(atlas) << why;
        EXPECT_FALSE(atlas->LoadPrepared(file, &why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        // Has to come before the Get below, which renders a glyph on demand and so would raise the
        // count.
        EXPECT_EQ(atlas->glyphCount(), 0u) << c.name << ": nothing of a refused file is taken";
        Glyph a = atlas->Get(U'A');
        EXPECT_TRUE(a.visible && atlas->TakeDirtyRows()) << c.name << ": glyphs render on demand";
        fs::remove(file);
    }
    auto missing = FontAtlas::Load(kFont, 0, &why);
    EXPECT_FALSE(missing->LoadPrepared("/nonexistent/glyphs.atlas", &why));
    EXPECT_NE(why.find("/nonexistent/glyphs.atlas"), std::string::npos) << why;
}

} // namespace

} // namespace gw
