// photogen as a maintainer runs it: the built tool draws every vehicle of the free mode's
// gallery into content/photos; what it writes must be what the repository ships, no shipped
// picture may be left without its vehicle, each picture must show its vehicle (not only the
// backdrop), and each gallery card must show its own vehicle's picture at the size every
// picture is made for.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Photogen : public ::testing::Test {
protected:
    void SetUp() override {
        tool = fs::path(GW_BIN_DIR) / "photogen";
        // The sanitizer builds have no desktop front end, so no photogen to run.
        if (!fs::exists(tool)) GTEST_SKIP() << "photogen is built with the desktop front end only";
        out = fs::temp_directory_path() / ("photogen-test-" + std::to_string(::getpid()));
        fs::remove_all(out);
        std::string cmd = tool.string() + " '" + content.string() + "' '" + out.string() + "' > /dev/null";
        int raw = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    }
    void TearDown() override { fs::remove_all(out); }

    const fs::path content = fs::path(GW_SOURCE_DIR) / "content";
    fs::path tool, out;
};

TEST_F(Photogen, TheCommittedPicturesAreWhatTheToolDrawsAndEachShowsItsVehicle) {
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        written.insert(name);
        const std::string made = Read(entry.path());
        EXPECT_TRUE(made == Read(content / "photos" / name)) << name << " is not what photogen draws: run it";
        // The backdrop (sky and ground) and the shadow are three colours; a vehicle that was
        // left out (switched off, say) would leave the picture at those.
        auto gltf = nlohmann::json::parse(made);
        EXPECT_GT(gltf["materials"].size(), 8u) << name << " shows no vehicle";
        // Every picture fills the one box the cards are sized for.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const auto& a : gltf["accessors"])
            if (a["type"] == "VEC3" && a.contains("min"))
                for (int c = 0; c < 3; ++c)
                    lo[c] = std::min(lo[c], a["min"][c].get<float>()), hi[c] = std::max(hi[c], a["max"][c].get<float>());
        EXPECT_NEAR(hi[0] - lo[0], 2.8f, 1e-4f) << name;
        EXPECT_NEAR(hi[1] - lo[1], 1.4f, 1e-4f) << name;
        EXPECT_NEAR(hi[2] - lo[2], 0.1f, 1e-4f) << name;
    }
    EXPECT_EQ(written.size(), 12u) << "one picture per vehicle of the yard";
    for (const auto& entry : fs::directory_iterator(content / "photos"))
        EXPECT_TRUE(written.count(entry.path().filename().string())) << entry.path() << " has no vehicle in the gallery";
}

TEST_F(Photogen, EachGalleryCardAndRequiredVehicleTileShowsItsOwnVehiclesPictureAtThePicturesSize) {
    auto scene = nlohmann::json::parse(Read(content / "scenes" / "FreeMode.json"));
    // The gallery's cards in the yard's order: a required-vehicles tile is named by the
    // vehicle's place in it.
    std::map<int, const nlohmann::json*> byId;
    int galleryId = -1;
    for (const auto& o : scene["objects"]) {
        byId[o["id"].get<int>()] = &o;
        if (o["name"] == "VehiclesGallery") galleryId = o["id"];
    }
    std::vector<std::string> yard;
    for (const auto& o : scene["objects"])
        if (o.value("parent", nlohmann::json()) == galleryId) yard.push_back(o["name"].get<std::string>().substr(5));
    ASSERT_EQ(yard.size(), 12u);
    int cards = 0, tiles = 0;
    for (const auto& o : scene["objects"]) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c["type"] != "Renderer" || c["fields"].value("model", "").rfind("photos/", 0) != 0) continue;
            const std::string model = c["fields"]["model"], name = o["name"];
            // "TruckPhoto" (a gallery card's) and "TruckTilePhoto" (a required-vehicles
            // tile's) show photos/Truck.gltf.
            const bool tile = name.ends_with("TilePhoto");
            const std::string vehicle = name.substr(0, name.size() - (tile ? 9 : 5));
            EXPECT_EQ(model, "photos/" + vehicle + ".gltf") << name;
            if (tile) {
                const std::string place = (*byId.at(o["parent"].get<int>()))["name"];
                EXPECT_EQ(yard.at(std::stoul(place)), vehicle) << name << " is on the tile of yard vehicle " << place;
                ++tiles;
            } else {
                ++cards;
            }
            EXPECT_TRUE(fs::exists(out / fs::path(model).filename())) << model << " is not drawn by photogen";
            EXPECT_EQ(c["fields"]["size"], nlohmann::json::parse("[2.8, 1.4, 0.1]")) << name << " stretches its picture";
            EXPECT_EQ(c["fields"]["color"], nlohmann::json::parse("[0, 0, 0]")) << name << ": a picture glows, unlit";
        }
    }
    EXPECT_EQ(cards, 12);
    EXPECT_EQ(tiles, 6) << "one picture on each required-vehicles tile of the levels menu";
}

} // namespace
