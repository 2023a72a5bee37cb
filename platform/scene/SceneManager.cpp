/*
 * Keeps the table of build indices and moves the world from one scene to the next. LoadScene just
 * records a name. ApplyPendingLoad later takes that name and passes it to LoadSceneNow, which
 * empties the world, has SceneLoader fill it from the scene's JSON file and then calls the
 * handlers. Failures come back as false or null with a message, except on the deferred path, which
 * can only log them.
 */
#include "platform/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include "platform/io/JsonText.h"
#include "platform/io/Log.h"
#include "platform/io/RegularFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

namespace gw {

SceneManager::SceneManager(World& world) : world_(world) {}

bool SceneManager::LoadBuildList(std::string* error) {
    std::filesystem::path file = world_.config().contentDir / "build.json";
    auto text = RegularFile::ReadText(file, error);
    if (!text) return false;
    auto fail = [&](const std::string& why) {
        if (error) *error = file.string() + ": " + why;
        return false;
    };
    std::string why;
    std::optional<nlohmann::json> parsed = JsonText::Parse(*text, &why);
    if (!parsed) return fail("not valid JSON: " + why);
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) return fail("expected an object of build index -> scene name");
    // Filled apart from buildList_, so a bad entry halfway through leaves the previous list in
    // force.
    std::map<int, std::string> list;
    for (auto& [key, value] : j.items()) {
        int index = -1;
        try {
            size_t used = 0;
            index = std::stoi(key, &used);
            // stoi stops at the first non-digit: "12ab" gives 12 with used = 2 of 4 characters, so
            // the length check rejects it. Text without a number, or too large for int, throws by
            // itself and ends in the same catch.
            if (used != key.size() || index < 0) throw std::invalid_argument(key);
        } catch (const std::exception&) {
            return fail("build index \"" + key + "\" is not a whole number >= 0");
        }
        if (!value.is_string()) return fail("scene name of build index " + key + " is not a string");
        list[index] = value.get<std::string>();
    }
    buildList_ = std::move(list);
    return true;
}

std::optional<std::string> SceneManager::SceneNameAt(int buildIndex) const {
    auto it = buildList_.find(buildIndex);
    if (it == buildList_.end()) return std::nullopt;
    return it->second;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    // The map runs in ascending order, so a scene listed at 2 and 5 reports 2.
    for (auto& [index, scene] : buildList_)
        if (scene == name) return index;
    return -1;
}

// There is one slot: a second request before the load is applied replaces the first.
void SceneManager::LoadScene(const std::string& name) { pending_ = name; }

void SceneManager::LoadScene(int buildIndex) {
    auto name = SceneNameAt(buildIndex);
    if (!name) {
        Log::Error("no scene at build index " + std::to_string(buildIndex));
        return;
    }
    pending_ = *name;
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    std::string name = std::move(*pending_);
    // Emptied before loading, so a LoadScene call made by a handler during this load stays queued
    // for the next ApplyPendingLoad.
    pending_.reset();
    std::string error;
    if (!LoadSceneNow(name, &error)) Log::Error(error);
}

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
    std::filesystem::path file = ScenePath(name);
    std::error_code ec;
    // Checked before anything is unloaded, so a mistyped name leaves the current scene running.
    if (!std::filesystem::exists(file, ec)) {
        if (error) *error = "scene \"" + name + "\" not found (" + file.string() + ")";
        return false;
    }
    world_.UnloadSceneObjects();
    active_ = name;
    std::string why;
    if (!SceneLoader::Load(world_, file, &why)) {
        world_.UnloadSceneObjects();
        if (error) *error = why;
        return false;
    }
    world_.SceneLoaded();
    // Handlers may add or remove handlers: call through a copy.
    auto handlers = handlers_;
    // Runs in order of registration, since ids ascend. A handler added here first runs at the next
    // load; one removed here may still get this call.
    for (auto& [id, h] : handlers) h(name);
    return true;
}

int SceneManager::AddSceneLoadedHandler(Handler handler) {
    int id = nextHandler_++;
    handlers_[id] = std::move(handler);
    return id;
}

void SceneManager::RemoveSceneLoadedHandler(int id) { handlers_.erase(id); }

SceneObject* SceneManager::InstanceTemplate(const std::string& templateName, Transform* parent, std::string* error) {
    std::string why;
    SceneObject* root = SceneLoader::InstanceTemplate(world_, TemplatePath(templateName), parent, &why);
    if (!root) {
        Log::Error(why);
        if (error) *error = why;
    }
    return root;
}

std::filesystem::path SceneManager::ScenePath(const std::string& name) const {
    return world_.config().contentDir / "scenes" / (name + ".json");
}

std::filesystem::path SceneManager::TemplatePath(const std::string& name) const {
    return world_.config().contentDir / "templates" / (name + ".json");
}

} // namespace gw
