// texgen as a maintainer runs it: the built tool writes every texture; what it writes must be
// what the repository ships (pixel for pixel, as the game decodes them), and no shipped
// texture may be left without its source.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/desktop/TextureArray.h"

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
    const fs::path shipped = fs::path(GW_SOURCE_DIR) / "content" / "textures";
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
        std::string name = entry.path().filename().string();
        written.insert(name);
        std::string why;
        auto made = gw::TextureArray::Decode(entry.path(), &why);
        ASSERT_TRUE(made) << why;
        auto kept = gw::TextureArray::Decode(shipped / name, &why);
        EXPECT_TRUE(kept && *kept == *made) << shipped / name << " is not what texgen writes: run it (" << why << ")";
    }
    EXPECT_GE(written.size(), 20u);
    for (const auto& entry : fs::directory_iterator(shipped))
        EXPECT_TRUE(written.count(entry.path().filename().string())) << entry.path() << " has no source in texgen";
    fs::remove_all(out);
}

} // namespace
