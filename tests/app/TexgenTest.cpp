// texgen as a maintainer runs it: the built tool writes every texture; what it writes must be
// what the repository ships (pixel for pixel, as the game decodes them), and no shipped
// texture may be left without its source.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/desktop/TextureArray.h"
#include "tools/NormalMap.h"

namespace {

namespace fs = std::filesystem;

TEST(TexgenTest, TheCommittedTexturesAreWhatTheGeneratorWrites) {
    std::string folder = "texgen-test-";
    folder += std::to_string(::getpid());
    fs::path out = fs::temp_directory_path() / folder;
    fs::remove_all(out);
    std::string cmd = GW_BIN_DIR;
    cmd += "/texgen '" + out.string() + "' > /dev/null";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    // Every file written equals the shipped one and every shipped file has a source: the
    // colour textures, and the normal maps in their own folder.
    auto compare = [](const fs::path& made, const fs::path& shipped) {
        std::set<std::string> written;
        for (const auto& entry : fs::directory_iterator(made)) {
            if (!entry.is_regular_file()) continue;
            std::string name = entry.path().filename().string();
            written.insert(name);
            std::string why;
            auto fresh = gw::TextureArray::Decode(entry.path(), &why);
            EXPECT_TRUE(fresh) << why;
            auto kept = gw::TextureArray::Decode(shipped / name, &why);
            EXPECT_TRUE(fresh && kept && *kept == *fresh) << shipped / name << " is not what texgen writes: run it (" << why << ")";
        }
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_TRUE(written.count(entry.path().filename().string())) << entry.path() << " has no source in texgen";
        }
        return written.size();
    };
    const fs::path shipped = fs::path(GW_SOURCE_DIR) / "content" / "textures";
    EXPECT_GE(compare(out, shipped), 20u);
    EXPECT_EQ(compare(out / "normal", shipped / "normal"), 5u);
    fs::remove_all(out);
}

// The normals a relief makes: unit length everywhere, straight out of the surface where it is
// flat, leaning away from a rise along the right axis, and tiling across the image's edges.
TEST(TexgenTest, NormalMapsAreUnitNormalsOfTheRelief) {
    constexpr int kSize = 16;
    // Flat left half, a ramp rising along u in the right half (and falling back at the wrap).
    auto height = [](int x, int) { return x < 8 ? 0.0f : float(x - 8); };
    auto normals = texgen::NormalsFromHeights(kSize, height);
    ASSERT_EQ(normals.size(), size_t(kSize * kSize));
    for (const auto& n : normals) EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f);
    for (int y = 0; y < kSize; ++y) {
        const auto flat = normals[size_t(y * kSize + 3)];
        EXPECT_FLOAT_EQ(flat.x, 0.0f);
        EXPECT_FLOAT_EQ(flat.y, 0.0f);
        EXPECT_FLOAT_EQ(flat.z, 1.0f);
        // Height rising with u by one texel a texel: the normal leans back along -u at 45 degrees.
        const auto ramp = normals[size_t(y * kSize + 12)];
        EXPECT_NEAR(ramp.x, -std::sqrt(0.5f), 1e-5f);
        EXPECT_FLOAT_EQ(ramp.y, 0.0f);
        // The last column's right neighbour is the first (height 0): the drop leans it forward.
        EXPECT_GT(normals[size_t(y * kSize + kSize - 1)].x, 0.0f);
    }
    // A rise down the rows leans it along -v.
    auto rows = texgen::NormalsFromHeights(kSize, [](int, int y) { return 0.5f * float(y); });
    EXPECT_LT(rows[size_t(5 * kSize + 5)].y, 0.0f);
    EXPECT_FLOAT_EQ(rows[size_t(5 * kSize + 5)].x, 0.0f);
    uint8_t rgb[3];
    texgen::EncodeNormal({0, 0, 1}, rgb);
    EXPECT_EQ(rgb[0], 128);
    EXPECT_EQ(rgb[1], 128);
    EXPECT_EQ(rgb[2], 255);
}

} // namespace
