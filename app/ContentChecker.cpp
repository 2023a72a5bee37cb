#include "app/ContentChecker.h"

#include <filesystem>
#include <ostream>

#include "app/ContentChecks.h"
#include "app/HeadlessRunner.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

/// The build index the level completion menu's continue button loads.
constexpr int kContinueIndex = 31;
/// The machine test ground, checked when the content has one though it is in no build list.
constexpr const char* kMachineYard = "MachineYard";

WorldConfig CheckConfig(const Options& options) {
    WorldConfig cfg = WorldConfigFor(options);
    cfg.dataDir.clear();  // nothing runs, so nothing is read or saved
    return cfg;
}

/// The scenes to check, in build order, each once; problems of the list itself reported.
std::vector<std::string> ScenesOf(World& world, ContentReport& report) {
    const auto& list = world.scenes().buildList();
    report.SetFile((world.config().contentDir / "build.json").string());
    if (!list.count(kContinueIndex))
        report.Problem("no scene at build index 31, which the level completion menu's continue button loads");
    std::vector<std::string> scenes;
    for (const auto& [index, name] : list) {
        if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) continue;
        if (!std::filesystem::exists(world.scenes().ScenePath(name)))
            report.Problem("build index " + std::to_string(index) + ": scene \"" + name + "\" has no file " +
                           world.scenes().ScenePath(name).string());
        else
            scenes.push_back(name);
    }
    if (std::find(scenes.begin(), scenes.end(), kMachineYard) == scenes.end() &&
        std::filesystem::exists(world.scenes().ScenePath(kMachineYard)))
        scenes.push_back(kMachineYard);
    return scenes;
}

void CheckScene(const Options& options, const std::string& scene, ContentReport& report) {
    World world(CheckConfig(options));
    // Checks of menus that load other scenes look them up in the build list.
    world.scenes().LoadBuildList();
    const std::filesystem::path file = world.scenes().ScenePath(scene);
    std::string why;
    // A scene the game would refuse is reported as the game reports it.
    if (!SceneLoader::LoadSwitchedOff(world, file, &why)) return report.Line(why);
    report.SetFile(file.string());
    for (const auto& object : world.objects())
        for (const auto& component : object->components()) ContentChecks::Run(*component, report);
}

} // namespace

std::vector<std::string> ContentChecker::Check(const Options& options, int* scenesChecked) {
    ContentReport report;
    World world(CheckConfig(options));
    std::string why;
    if (!world.scenes().LoadBuildList(&why)) {
        report.Line(why);
        return report.lines();
    }
    std::vector<std::string> scenes = ScenesOf(world, report);
    for (const std::string& scene : scenes) CheckScene(options, scene, report);
    report.SetFile("");
    ContentChecks::RunGameChecks(report);
    if (scenesChecked) *scenesChecked = int(scenes.size());
    return report.lines();
}

int ContentChecker::Run(const Options& options, std::ostream& out) {
    int scenes = 0;
    std::vector<std::string> lines = Check(options, &scenes);
    for (const std::string& line : lines) out << line << "\n";
    out << "content check: " << scenes << " scenes, " << lines.size() << (lines.size() == 1 ? " problem" : " problems")
        << "\n";
    return lines.empty() ? 0 : 1;
}

} // namespace gw
