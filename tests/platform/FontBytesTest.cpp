// Font files read once for the interface's metrics and the renderer's glyph atlas: the bytes
// are shared while anything holds them, read anew once nothing does, and refused past the cap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/ui/FontBytes.h"

namespace gw {
namespace {

TEST(FontBytes, SharedWhileHeldReadAnewAfterAndCapped) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("font-bytes-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(file, std::ios::binary) << "first";
    std::string why;
    auto a = FontBytes::Read(file, 1024, &why);
    ASSERT_TRUE(a) << why;
    EXPECT_EQ(*a, "first");
    std::ofstream(file, std::ios::binary) << "second";
    auto b = FontBytes::Read(file, 1024, &why);
    EXPECT_EQ(a.get(), b.get()) << "one copy while a reader holds it";
    a.reset();
    b.reset();
    auto c = FontBytes::Read(file, 1024, &why);
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, "second") << "nothing held: the file is read again";
    EXPECT_FALSE(FontBytes::Read(file, 3, &why)) << "a held copy does not get past a smaller cap";
    std::filesystem::remove(file);
    EXPECT_FALSE(FontBytes::Read(file.string() + ".missing", 1024, &why));
    EXPECT_NE(why.find(".missing"), std::string::npos) << why;
}

} // namespace
} // namespace gw
