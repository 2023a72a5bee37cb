#include "app/ContentChecker.h"

#include <algorithm>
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

/// The problems of every scene, each told once: a fault of a template (or any fault the very
/// same in several scenes) names every scene it was found in instead of repeating itself.
class SceneProblems {
public:
    void Add(const std::string& scene, const std::string& file, const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            // Lines of a scene's checks begin with its file; a load error inside a template
            // names the template's file, the same in every scene.
            const std::string prefix = file + ": ";
            const std::string key = line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
            auto it = std::find_if(found_.begin(), found_.end(), [&](const Found& f) { return f.key == key; });
            if (it == found_.end()) found_.push_back({key, line, {scene}});
            else if (std::find(it->scenes.begin(), it->scenes.end(), scene) == it->scenes.end()) it->scenes.push_back(scene);
        }
    }
    void WriteTo(ContentReport& report) const {
        for (const Found& f : found_) {
            if (f.scenes.size() == 1) {
                report.Line(f.line);
                continue;
            }
            std::string names;
            for (const std::string& s : f.scenes) names += (names.empty() ? "" : ", ") + s;
            report.Line(f.line + " (found in " + std::to_string(f.scenes.size()) + " scenes: " + names + ")");
        }
    }

private:
    struct Found {
        std::string key;   ///< the line without the first scene's file
        std::string line;  ///< as the first scene reported it
        std::vector<std::string> scenes;
    };
    std::vector<Found> found_;
};

std::vector<std::string> ContentChecker::Check(const Options& options, int* scenesChecked) {
    ContentReport report;
    World world(CheckConfig(options));
    std::string why;
    if (!world.scenes().LoadBuildList(&why)) {
        report.Line(why);
        return report.lines();
    }
    std::vector<std::string> scenes = ScenesOf(world, report);
    SceneProblems problems;
    for (const std::string& scene : scenes) {
        ContentReport sceneReport;
        CheckScene(options, scene, sceneReport);
        problems.Add(scene, world.scenes().ScenePath(scene).string(), sceneReport.lines());
    }
    problems.WriteTo(report);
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
