// modelgen as a maintainer runs it: the built tool writes every model and baked icon; what it
// writes must be what the repository ships, and an icon outside the SVG subset it reads is
// refused with the file and the shape named.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // The tool's own exit code, or -1 when the command did not exit normally, so it can't be
    // mistaken for the 0 and 1 the tests expect.
    int status;
    std::string output;
};

/// A fresh folder under the system's temporary one, removed with the test.
struct Scratch {
    // The process id keeps parallel runs apart and the test's name keeps tests of one run apart.
    // Two Scratch objects alive in the same test would share this folder.
    fs::path dir = fs::temp_directory_path() /
                   ("modelgen-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Making "icons" also makes `dir` itself, which must exist before Modelgen runs: the shell
    // creates the log file there but no folder for it.
    Scratch() { fs::create_directories(dir / "icons"); }
    ~Scratch() { fs::remove_all(dir); }
};

// Binary, so that comparisons are byte for byte. A file that can't be opened reads as an empty
// string rather than failing here.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Runs the built tool into `out`; its output (both streams) is kept beside it.
ToolRun Modelgen(const fs::path& out, const fs::path& icons) {
    fs::path log = out.parent_path() / "modelgen.log";
    // The order of the redirections matters: stdout goes to the log first, then stderr follows it
    // there. The single quotes keep an output path with spaces in one piece.
    std::string cmd = std::string(GW_BIN_DIR) + "/modelgen '" + out.string() + "' '" + icons.string() + "' > '" + log.string() + "' 2>&1";
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. The log is
    // read only after the command has ended.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(log)};
}

// The temporary stream closes at the end of the statement, so the text is on disk before the tool
// is started.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The view box's centre is (50, 30); the positions expected of a baked icon are measured from it.
std::string Svg(const std::string& shapes) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 60\">\n" + shapes + "\n</svg>\n";
}

TEST(ModelgenTest, TheCommittedModelsAndIconsAreWhatTheGeneratorWrites) {
    Scratch s;
    const fs::path content = fs::path(GW_SOURCE_DIR) / "content";
    ToolRun run = Modelgen(s.dir / "models", content / "icons");
    ASSERT_EQ(run.status, 0) << run.output;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(s.dir / "models")) {
        if (!entry.is_regular_file()) continue;
        fs::path shipped = content / "models" / fs::relative(entry.path(), s.dir / "models");
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two whole
        // models.
        EXPECT_TRUE(Read(entry.path()) == Read(shipped)) << shipped << " is not what modelgen writes: run the export";
        ++files;
    }
    // Keeps the loop above from passing on an almost empty output folder.
    EXPECT_GE(files, 20) << run.output;
    // Every shipped model has its source: none is left over from a tool that is gone.
    for (const auto& entry : fs::recursive_directory_iterator(content / "models")) {
        if (!entry.is_regular_file()) continue;
        EXPECT_TRUE(fs::exists(s.dir / "models" / fs::relative(entry.path(), content / "models")))
            << entry.path() << " is not written by modelgen";
    }
}

TEST(ModelgenTest, EveryTextureAShippedModelNamesIsShipped) {
    const fs::path content = fs::path(GW_SOURCE_DIR) / "content";
    int textured = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content / "models")) {
        if (entry.path().extension() != ".gltf") continue;
        auto gltf = nlohmann::json::parse(Read(entry.path()));
        // A model without an "images" list counts as having none; each uri is resolved against the
        // model's own folder.
        for (const auto& image : gltf.value("images", nlohmann::json::array())) {
            fs::path file = entry.path().parent_path() / image["uri"].get<std::string>();
            EXPECT_TRUE(fs::exists(file)) << entry.path() << " names " << file;
            ++textured;
        }
    }
    EXPECT_GE(textured, 10);
}

TEST(ModelgenTest, AnIconBakesEachShapeInItsColourStackedTowardsTheCamera) {
    Scratch s;
    // A plate, an L made by a relative path (concave: the ear clipping must not bridge its
    // notch), and a circle.
    Write(s.dir / "icons" / "sample.svg",
          Svg("<rect width=\"100\" height=\"60\" fill=\"#408c40\"/>\n"
              "<path d=\"M10 10 h30 v10 h-20 V50 H10 z\" fill=\"#ff0000\"/>\n"
              "<circle cx=\"70\" cy=\"30\" r=\"20\" fill=\"#00f\"/>"));
    ToolRun run = Modelgen(s.dir / "out", s.dir / "icons");
    ASSERT_EQ(run.status, 0) << run.output;
    // The depth of 2 comes from the stacking: three flat shapes at z 0, -1 and -2.
    EXPECT_NE(run.output.find("size [100, 60, 2]"), std::string::npos) << run.output;
    auto gltf = nlohmann::json::parse(Read(s.dir / "out" / "icons" / "sample.gltf"));
    const auto& prims = gltf["meshes"][0]["primitives"];
    ASSERT_EQ(prims.size(), 3u);
    // Colour codes divided by 255 with no conversion to linear light; the short #00f means
    // #0000ff.
    const std::array<std::array<float, 3>, 3> glow{{{0x40 / 255.f, 0x8c / 255.f, 0x40 / 255.f}, {1, 0, 0}, {0, 0, 1}}};
    // A simple outline of n corners cuts into n - 2 triangles: the plate's 4 give 2, the L's 6
    // give 4, and the circle's 30 match a 32-sided outline.
    const std::array<int, 3> triangles{2, 4, 30};
    for (size_t i = 0; i < 3; ++i) {
        const auto& material = gltf["materials"][prims[i]["material"].get<int>()];
        for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(material["emissiveFactor"][c].get<float>(), glow[i][c], 1e-4) << i;
        EXPECT_EQ(gltf["accessors"][prims[i]["indices"].get<int>()]["count"].get<int>(), triangles[i] * 3) << i;
        const auto& positions = gltf["accessors"][prims[i]["attributes"]["POSITION"].get<int>()];
        EXPECT_FLOAT_EQ(positions["min"][2].get<float>(), -float(i)) << "shape " << i << " sits one step nearer the camera";
    }
    // The L's corner at the viewBox's (10, 10): 40 left of the centre and 20 up, x mirrored in glTF.
    const auto& l = gltf["accessors"][prims[1]["attributes"]["POSITION"].get<int>()];
    // The left edge at 10 is 10 - 50 = -40, mirrored to 40. The top is 30 - 10 = 20 and the
    // bottom, at 50, is 30 - 50 = -20.
    EXPECT_FLOAT_EQ(l["max"][0].get<float>(), 40);
    EXPECT_FLOAT_EQ(l["max"][1].get<float>(), 20);
    EXPECT_FLOAT_EQ(l["min"][1].get<float>(), -20);
}

TEST(ModelgenTest, AnIconOutsideTheSubsetIsRefusedNamingTheFileAndTheShape) {
    // `says` is a fragment looked for in the tool's output. The bow tie's sides cross at (50, 30),
    // and its message counts shapes from 1.
    const struct {
        const char* what;
        std::string shapes;
        const char* says;
    } cases[] = {
        {"an ellipse", "<rect width=\"100\" height=\"60\"/><ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"1\"/>", "<ellipse> is not a shape"},
        {"a transform", "<rect width=\"100\" height=\"60\" transform=\"rotate(4)\"/>", "transform"},
        {"a stroke", "<rect width=\"100\" height=\"60\" stroke=\"#000\"/>", "stroke"},
        {"a bow tie", "<polygon points=\"0,0 100,60 100,0 0,60\"/>", "shape 1 (<polygon>) is not a simple outline"},
        {"a named colour", "<rect width=\"100\" height=\"60\" fill=\"red\"/>", "fill \"red\" is not #rrggbb"},
        {"a curve", "<path d=\"M0 0 C 10 10 20 20 30 0 Z\"/>", "path command C is not read"},
        {"a path without a move", "<path d=\"L0 0 L 10 10 L 0 10\"/>", "path does not start with M"},
    };
    for (const auto& c : cases) {
        // Made anew for each case: the folder's name is the same every time, so the previous one
        // must be gone before the next starts.
        Scratch s;
        Write(s.dir / "icons" / "broken.svg", Svg(c.shapes));
        ToolRun run = Modelgen(s.dir / "out", s.dir / "icons");
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.output.find("broken.svg: "), std::string::npos) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ": " << run.output;
        // A refused icon must not leave a model behind, not even a partial one.
        EXPECT_FALSE(fs::exists(s.dir / "out" / "icons" / "broken.gltf")) << c.what;
    }
}

} // namespace
