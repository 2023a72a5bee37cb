#pragma once
#include <string>
#include <vector>

namespace gw {

class Component;
class SceneObject;

/// The problems the content checker found, one line each, naming the file, the object (by
/// its path of names) and the field, in the form the scene loader uses for its errors.
class ContentReport {
public:
    /// The file whose objects are being checked.
    void SetFile(std::string file) { file_ = std::move(file); }
    /// A problem with one field of a component: "file: object "A/B": Type.Field: what".
    void Problem(const Component& component, const std::string& field, const std::string& what);
    /// A problem of the object as a whole.
    void Problem(const SceneObject& object, const std::string& what);
    /// A problem of the file (or of the build list) as a whole, or a load error as the loader
    /// wrote it.
    void Problem(const std::string& what);
    void Line(std::string line) { lines_.push_back(std::move(line)); }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::string file_;
    std::vector<std::string> lines_;
};

} // namespace gw
