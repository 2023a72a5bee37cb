// A small ad gateway on a scripted Java side: a content folder of its own with the shipped
// templates and the ad-unit assets a test writes, a World, and every log line kept.
#pragma once
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AndroidHost.h"
#include "ads/KRVBridge.h"
#include "ads/KRVVantuAdManager.h"
#include "ads/ScriptedActivity.h"
#include "platform/io/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

inline void PrintTo(const JavaCall& call, std::ostream* os) {
    *os << call.method << "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) *os << ", ";
        if (auto* s = std::get_if<std::string>(&call.args[i])) *os << '"' << *s << '"';
        else *os << std::get<int32_t>(call.args[i]);
    }
    *os << ")";
}

namespace adtest {

namespace fs = std::filesystem;
using KRVAdManager::KRVVantuAdManager;
using KRVType::Channel;

constexpr float kFrame = 1.0f / 60;

class AdWorld : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw-ads-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "scenes");
        for (const char* t : {"KRVBridge", "KRVTools", "UiTextButton", "KRVToast", "KRVPrivacyPolicy", "KRVAgeAppropriate",
                              "KRVTestAds"})
            CopyTemplate(t);
        // The notice host's look: sprites and the panels' per-channel configurations.
        for (const char* r : {"UI", "Ad/Panels"}) {
            fs::create_directories(dir / "resources" / r);
            fs::copy(fs::path(GW_SOURCE_DIR) / "content/resources" / r, dir / "resources" / r, fs::copy_options::recursive);
        }
        config.contentDir = dir;
        Log::SetQuiet(true);
        Log::SetSink([this](std::string_view level, std::string_view line) {
            lines.emplace_back(line);
            if (level != "info") problems.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        Log::SetQuiet(false);
        world.reset();  // before the folder goes: nothing may read content any more
        fs::remove_all(dir);
    }

    void CopyTemplate(const std::string& name) {
        fs::copy_file(fs::path(GW_SOURCE_DIR) / "content/templates" / (name + ".json"),
                      dir / "templates" / (name + ".json"), fs::copy_options::overwrite_existing);
    }
    /// Writes the ad-unit asset Ad/Init/<channel>/<name>.json.
    void Unit(Channel channel, const std::string& name, const nlohmann::json& fields) {
        fs::path folder = dir / "resources/Ad/Init" / KRVType::ChannelName(channel);
        fs::create_directories(folder);
        std::ofstream(folder / (name + ".json")) << fields.dump(2);
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }

    /// Builds the world with a scripted Java side and the ad manager of `channel`; `tune`
    /// sets the manager's scene fields before it is created.
    KRVVantuAdManager& Start(Channel channel, const std::function<void(KRVVantuAdManager&)>& tune = {}) {
        world = std::make_unique<World>(config);
        java = &ScriptedActivity::Install(*world);
        SceneObject& o = world->CreateObject("AdManager", nullptr, false);
        manager = &o.AddComponent<KRVVantuAdManager>();
        manager->channel = channel;
        manager->isLog = true;
        if (tune) tune(*manager);
        o.SetActive(true);
        return *manager;
    }
    KRVBridge& bridge() { return *manager->krvBridge; }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }
    /// Steps whole frames until `seconds` of real time have passed.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    int ParamOf(const std::string& key) {
        auto slot = manager->SearchAdParam(key);
        EXPECT_TRUE(slot) << "no slot " << key;
        return slot ? slot->param : -1;
    }
    size_t CallCount(const std::string& method) { return java->CallsTo(method).size(); }
    /// A Java-side message, delivered at the end of the next frame.
    void Reply(const std::string& method, const std::string& type, const std::string& param) {
        java->Send(method, ScriptedActivity::Payload(type, param));
        Frames(1);
    }
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    size_t LinesStartingWith(const std::string& prefix) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(prefix, 0) == 0;
        }));
    }

    fs::path dir;
    WorldConfig config;
    std::unique_ptr<World> world;
    ScriptedActivity* java = nullptr;
    KRVVantuAdManager* manager = nullptr;
    std::vector<std::string> lines;
    std::vector<std::string> problems;  ///< warnings and errors
};

} // namespace adtest
} // namespace gw
