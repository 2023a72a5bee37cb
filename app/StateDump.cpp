#include "app/StateDump.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/io/RegularFile.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

using json = nlohmann::json;
using PathsById = std::unordered_map<uint64_t, std::string>;

json Vec(Vector3 v) { return json::array({v.x, v.y, v.z}); }

/// References are written by instance id, which counts objects across the whole process;
/// the path of names is what stays the same from one run to the next.
void NameReferences(json& j, const PathsById& paths) {
    if (j.is_object()) {
        // Only an object whose single key is "ref" with an unsigned number is taken for a
        // reference: {"ref": 42} becomes {"ref": "TruckRig/Truck"} if 42 has that path. Objects
        // with further keys are searched instead.
        if (j.size() == 1 && j.contains("ref") && j["ref"].is_number_unsigned()) {
            auto it = paths.find(j["ref"].get<uint64_t>());
            j["ref"] = it == paths.end() ? json("(destroyed)") : json(it->second);
            return;
        }
        for (auto& [key, value] : j.items()) NameReferences(value, paths);
    } else if (j.is_array()) {
        for (json& value : j) NameReferences(value, paths);
    }
}

json ComponentOf(const Component& c, const PathsById& paths) {
    // Starts as an empty object, so a component without fields is written as {} and not as null.
    // The walk goes from the component's own type to its bases, so where a name occurs twice the
    // derived type's field is kept.
    json fields = json::object();
    for (const TypeInfo* t = &c.typeInfo(); t; t = t->base())
        for (const FieldInfo& f : t->fields())
            if (!fields.contains(f.name)) fields[f.name] = f.get(&c);
    NameReferences(fields, paths);
    return {{"type", c.typeInfo().name()}, {"enabled", c.enabled()}, {"fields", std::move(fields)}};
}

std::string Hex(uint64_t v) {
    // Sixteen digits and the terminator. The zero padding gives hashes a fixed width: 255 ends in
    // ff after fourteen zeros.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

/// The preferences and the save files, by name, so that the order never depends on the
/// directory listing.
std::vector<std::filesystem::path> DataFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const auto& p = entry.path();
        if (entry.is_regular_file(ec) && (p.filename() == "prefs.json" || p.extension() == ".dat")) files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::string StateDump::PathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const Transform* p = object.transform().parent(); p; p = p->parent()) path = p->sceneObject().name() + "/" + path;
    return path;
}

namespace {

/// Every live object, each root in the world's order followed by its tree, children in their
/// order: the order of the scene's hierarchy, not the order its files happened to create the
/// objects in (a template instanced in a level creates all of its objects before the level's
/// additions to it).
std::vector<const SceneObject*> HierarchyOrder(World& world) {
    std::vector<const SceneObject*> order;
    std::vector<const Transform*> stack;
    for (const auto& o : world.objects()) {
        if (o->destroyed() || o->transform().parent()) continue;
        stack.push_back(&o->transform());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            if (t->sceneObject().destroyed()) continue;
            order.push_back(&t->sceneObject());
            for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
        }
    }
    return order;
}

} // namespace

json StateDump::Of(World& world) {
    PathsById paths;
    for (const auto& o : world.objects())
        if (!o->destroyed()) paths[o->instanceId()] = PathOf(*o);
    json objects = json::array();
    for (const SceneObject* o : HierarchyOrder(world)) {
        json components = json::array();
        for (const auto& c : o->components())
            if (!c->destroyed()) components.push_back(ComponentOf(*c, paths));
        objects.push_back({{"path", paths[o->instanceId()]},
                           {"active", o->activeSelf()},
                           {"position", Vec(o->transform().position())},
                           {"rotation", Vec(o->transform().rotation().eulerAngles())},
                           {"components", std::move(components)}});
    }
    return {{"scene", world.scenes().activeSceneName()}, {"frames", world.time().frameCount}, {"objects", objects}};
}

std::string StateDump::Text(World& world) {
    json dump = Of(world);
    std::string text = "{\"scene\": " + dump["scene"].dump() + ", \"frames\": " + dump["frames"].dump() +
                       ", \"objects\": [\n";
    const json& objects = dump["objects"];
    // The comma depends on the position, so the last object ends with a bare line break and the
    // result stays valid JSON.
    for (size_t i = 0; i < objects.size(); ++i) text += objects[i].dump() + (i + 1 < objects.size() ? ",\n" : "\n");
    return text + "]}\n";
}

uint64_t StateDump::Hash(const std::string& bytes, uint64_t seed) {
    uint64_t h = seed;
    // The bytes are read as unsigned, since a negative char would be sign-extended and flip the
    // upper bits of h. The product wraps modulo 2^64, and empty input returns the seed.
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string StateDump::DigestLine(World& world) {
    const std::string state = Text(world);
    uint64_t total = Hash(state);
    std::string parts = "state " + Hex(Hash(state));
    for (const auto& file : DataFiles(world.config().dataDir)) {
        std::string why;
        auto bytes = RegularFile::ReadText(file, &why);
        // An unreadable file is not skipped: its error text is hashed in place of the content.
        std::string content = bytes ? *bytes : "(unreadable: " + why + ")";
        std::string name = file.filename().string();
        // The total so far is the seed for the name, and that result the seed for the content, so
        // a renamed file changes the total. The hash printed for each part starts afresh and
        // depends on that part alone.
        total = Hash(content, Hash(name, total));
        parts += ", " + name + " " + Hex(Hash(content));
    }
    return "digest " + Hex(total) + " (" + parts + ")";
}

} // namespace gw
