#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace gw {

class SceneObject;
class Transform;
class World;

/// Scenes by name and by build index, loaded from JSON scene files in the content folder.
/// A load requested during a frame takes effect at the end of that frame: the old scene's
/// components are disabled (children first) and destroyed, then the new scene is created,
/// then the scene-loaded handlers run.
class SceneManager {
public:
    explicit SceneManager(World& world);

    /// Reads content/build.json: an object mapping build index (as text) to scene name.
    bool LoadBuildList(std::string* error = nullptr);
    void SetBuildList(std::map<int, std::string> list) { buildList_ = std::move(list); }
    std::optional<std::string> SceneNameAt(int buildIndex) const;
    const std::map<int, std::string>& buildList() const { return buildList_; }
    /// The build index of a scene, or -1 when it is not in the build list.
    int BuildIndexOf(const std::string& name) const;

    /// Deferred loads (end of the current frame).
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    /// Immediate load, for start-up and tests; returns false with a message naming the file,
    /// object and field on a bad scene file (the world then holds no scene objects).
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    void ApplyPendingLoad();

    const std::string& activeSceneName() const { return active_; }
    int activeBuildIndex() const { return BuildIndexOf(active_); }

    using Handler = std::function<void(const std::string& sceneName)>;
    int AddSceneLoadedHandler(Handler handler);
    void RemoveSceneLoadedHandler(int id);

    /// Creates a template's objects (content/templates/NAME.json) under parent, active as the
    /// template says; returns the template's root or nullptr (logged, with error filled).
    SceneObject* InstanceTemplate(const std::string& templateName, Transform* parent = nullptr,
                            std::string* error = nullptr);

    std::filesystem::path ScenePath(const std::string& name) const;
    std::filesystem::path TemplatePath(const std::string& name) const;

private:
    World& world_;
    std::map<int, std::string> buildList_;
    std::optional<std::string> pending_;
    std::string active_;
    std::map<int, Handler> handlers_;
    int nextHandler_ = 1;
};

} // namespace gw
