#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/JsonText.h"
#include "platform/io/RegularFile.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

using nlohmann::json;

// The file being loaded is depth 0 and each template level adds one, so depth 16 still builds and
// depth 17 fails.
constexpr int kMaxTemplateDepth = 16;
/// Far above any scene of the game (a level has a few thousand objects); templates that
/// instance each other many times over would otherwise multiply without end.
constexpr size_t kMaxObjects = 100000;

/// Where a value came from, for error messages.
struct Where {
    // A constructor rather than aggregate initialisation: most places name only the file.
    Where(std::string file = {}, std::string object = {}, std::string field = {})
        : file(std::move(file)), object(std::move(object)), field(std::move(field)) {}
    std::string file;
    std::string object;
    std::string field;
    // Empty parts are left out: file "a.json" with field "parent" and no object gives "a.json:
    // parent".
    std::string Describe() const {
        std::string s = file;
        if (!object.empty()) s += ": object " + object;
        if (!field.empty()) s += ": " + field;
        return s;
    }
};

// An error whose message already names its place. DataError carries no place, so the build code
// catches it and rethrows it through Fail as this type, the one that Guarded turns into a clean-up
// and an error text.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn lets functions such as Lookup end in a call to it without a return value.
[[noreturn]] void Fail(const Where& w, const std::string& what) { throw LoadError(w.Describe() + ": " + what); }

/// Builds one file's objects (recursing into templates) without switching anything on.
class Builder final : public LoadContext {
public:
    Builder(World& world) : world_(world) {}
    World* world() const override { return &world_; }

    // One field list to set later. `fields` points into a parsed document and owns nothing.
    // `prefix` is that of the file the values are written in, which for an override differs from
    // the prefix of the component's own object.
    struct Pending {
        Component* component;
        const json* fields;
        Where where;
        std::string prefix;
    };

    /// Creates the objects of `objects` (a file's "objects" array); ids get `prefix`.
    /// Returns the roots of the file in order: a base scene's roots first, then the file's.
    std::vector<SceneObject*> Build(const json& doc, const std::string& file, const std::string& prefix, int depth) {
        if (depth > kMaxTemplateDepth)
            Fail({file}, "templates and base scenes nested more than 16 deep (a template includes itself?)");
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            Fail({file}, "expected an object with an \"objects\" array");
        for (auto& [key, v] : doc.items())
            if (key != "objects" && key != "comment" && key != "base" && key != "overrides")
                Fail({file}, "unknown key \"" + key + "\"");
        if (doc.contains("overrides") && !doc.contains("base"))
            Fail({file, "", "overrides"}, "only a scene with a \"base\" has overrides of its own");
        // Sibling indices are set once this file's parents are linked (an override's too).
        std::vector<IndexRequest> outerIndices = std::move(indices_);
        indices_.clear();
        std::vector<SceneObject*> roots;
        if (doc.contains("base")) roots = BuildBase(doc, file, prefix, depth);
        std::vector<ParentLink> links;
        for (const json& entry : doc["objects"]) {
            SceneObject* o = BuildObject(entry, file, prefix, depth);
            if (entry.contains("parent") && !entry["parent"].is_null()) links.push_back({o, nullptr, &entry});
            else roots.push_back(o);
        }
        LinkParents(links, file, prefix);
        ApplyIndices();
        indices_ = std::move(outerIndices);
        return roots;
    }

    // Deferred field assignment, once every object of the file exists; then the components'
    // own checks, which may look at any object of the file.
    void ApplyFields() {
        for (Pending& p : pending_) {
            prefix_ = p.prefix;
            const TypeInfo& type = p.component->typeInfo();
            for (auto& [name, value] : p.fields->items()) {
                Where w = p.where;
                w.field = type.name() + "." + name;
                const FieldInfo* f = type.FindField(name);
                if (!f) Fail(w, "unknown field");
                try {
                    f->set(p.component, value, *this);
                } catch (const DataError& e) {
                    Fail(w, e.what());
                }
            }
        }
        std::set<Component*> checked;
        for (Pending& p : pending_) {
            if (!checked.insert(p.component).second) continue;
            Where w = p.where;
            w.field = p.component->typeInfo().name();
            try {
                p.component->ValidateLevelData();
            } catch (const DataError& e) {
                Fail(w, e.what());
            }
            p.component->OnFieldsLoaded();
        }
    }

    /// Switches objects on as their files say: non-roots first (their parents are still off),
    /// then each root, which runs creation parent-first over its tree.
    /// A parent given for the roots is attached once the rest is switched on, so that the
    /// roots' creation also runs with every child in its final state.
    void Activate(const std::vector<SceneObject*>& roots, Transform* parent = nullptr) {
        SetOwnFlags();
        for (SceneObject* r : roots) {
            if (parent) r->transform().SetParent(parent, false);
            if (activation_[r]) r->SetActive(true);
        }
    }

    /// The file's own active flags on objects under a parent that stays off: nothing runs.
    void SetOwnFlags() {
        // The map is ordered by address, so the order here is arbitrary; that does no harm while
        // the roots above are off.
        for (auto& [o, active] : activation_)
            if (o->transform().parent()) o->SetActive(active);
    }

    SceneObject* ResolveObject(const json& ref) override { return Lookup(objects_, RefValue(ref), prefix_, {}); }

    SceneObject* ResolveComponentOwner(const json& ref, Component** exact) override {
        json id = RefValue(ref);
        std::string key = Key(id, prefix_);
        if (auto it = components_.find(key); it != components_.end()) {
            *exact = it->second;
            return &it->second->sceneObject();
        }
        *exact = nullptr;
        return Lookup(objects_, id, prefix_, {});
    }

    std::vector<SceneObject*> created;

private:
    struct IndexRequest {
        SceneObject* object;
        int index;
        Where where;
    };

    struct ParentLink {
        SceneObject* child;
        SceneObject* parent;
        const json* entry;
        size_t depth = 0;  ///< links from the child up to an object this file gives no parent
    };

    /// Sets the parents the file names, deepest links first: each child is attached while its
    /// new parent still hangs free, so the cycle guard of SetParent, which walks up from the
    /// parent, never walks a chain of this file. Loading stays linear in the depth of a chain.
    void LinkParents(std::vector<ParentLink>& links, const std::string& file, const std::string& prefix) {
        std::unordered_map<SceneObject*, size_t> linkOf;
        for (size_t i = 0; i < links.size(); ++i) {
            ParentLink& link = links[i];
            link.parent = Lookup(objects_, (*link.entry)["parent"], prefix, {file, Name(*link.entry), "parent"});
            linkOf.emplace(link.child, i);
        }
        for (size_t i = 0; i < links.size(); ++i) MeasureDepth(links, linkOf, i, file);
        std::vector<ParentLink*> order;
        order.reserve(links.size());
        for (ParentLink& link : links) order.push_back(&link);
        std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->depth > b->depth; });
        for (ParentLink* link : order) {
            link->child->transform().SetParent(&link->parent->transform(), false);
            // SetParent refuses a cycle; one through the insides of a template ends up here.
            if (link->child->transform().parent() != &link->parent->transform())
                Fail({file, Name(*link->entry), "parent"}, "parent link makes a cycle");
        }
    }

    /// Sets links[start].depth, and the depth of every link above it, in one walk up the
    /// file's links (no recursion, so a deep chain cannot overflow the stack).
    void MeasureDepth(std::vector<ParentLink>& links, const std::unordered_map<SceneObject*, size_t>& linkOf,
                      size_t start, const std::string& file) {
        constexpr size_t kOnWalk = static_cast<size_t>(-1);
        std::vector<size_t> walk;
        size_t above = 0;  // depth of the first link met that is already measured
        for (size_t i = start;;) {
            if (links[i].depth == kOnWalk) Fail({file, Name(*links[i].entry), "parent"}, "parent link makes a cycle");
            if (links[i].depth != 0) {
                above = links[i].depth;
                break;
            }
            links[i].depth = kOnWalk;
            walk.push_back(i);
            auto next = linkOf.find(links[i].parent);
            if (next == linkOf.end()) break;
            i = next->second;
        }
        for (auto it = walk.rbegin(); it != walk.rend(); ++it) links[*it].depth = ++above;
    }

    static std::string Name(const json& entry) {
        std::string s;
        if (entry.contains("name") && entry["name"].is_string()) s = JsonText::Excerpt(entry["name"]) + " ";
        if (entry.contains("id")) s += "(id " + JsonText::Excerpt(entry["id"]) + ")";
        return s;
    }

    // The object may hold nothing besides "ref", so a misspelt or extra key is reported rather
    // than ignored.
    static json RefValue(const json& ref) {
        if (!ref.is_object() || !ref.contains("ref") || ref.size() != 1)
            throw DataError("expected a reference {\"ref\": id}, got " + JsonText::Excerpt(ref));
        return ref["ref"];
    }

    // Builds the table key from prefix and id: id 7 under prefix "3/" becomes "3/7". The integer 7
    // and the string "7" give the same key, so they count as the same id.
    static std::string Key(const json& id, const std::string& prefix) {
        if (id.is_number_integer()) return prefix + std::to_string(id.get<long long>());
        if (id.is_string()) return prefix + id.get<std::string>();
        throw DataError("an id must be an integer or a \"instance/id\" path, got " + JsonText::Excerpt(id));
    }

    // Works in two modes chosen by `w`. With a file named, errors leave as LoadError with the
    // place in the message; with an empty `w` they leave as DataError, for a caller that knows the
    // field and adds the place itself.
    template <class T>
    T* Lookup(const std::map<std::string, T*>& table, const json& id, const std::string& prefix, const Where& w) {
        std::string key;
        try {
            key = Key(id, prefix);
        } catch (const DataError& e) {
            if (w.file.empty()) throw;
            Fail(w, e.what());
        }
        auto it = table.find(key);
        if (it != table.end()) return it->second;
        std::string msg = "reference to unknown id " + JsonText::Excerpt(id);
        if (w.file.empty()) throw DataError(msg);
        Fail(w, msg);
    }

    void Register(const std::string& key, SceneObject* o, const Where& w) {
        if (!objects_.emplace(key, o).second) Fail(w, "duplicate id");
    }

    SceneObject* BuildObject(const json& e, const std::string& file, const std::string& prefix, int depth) {
        Where w{file, Name(e), ""};
        if (!e.is_object()) Fail(w, "an object entry must be a JSON object");
        if (!e.contains("id")) Fail(w, "missing \"id\"");
        std::string key;
        try {
            key = Key(e["id"], prefix);
        } catch (const DataError& err) {
            Fail(w, err.what());
        }
        SceneObject* o = nullptr;
        if (e.contains("template")) o = BuildInstance(e, w, key, prefix, depth);
        else {
            if (created.size() >= kMaxObjects) FailTooManyObjects(w);
            o = &world_.CreateObject("", nullptr, false);
            created.push_back(o);
            activation_[o] = true;
        }
        Register(key, o, w);
        ApplyObjectKeys(*o, e, w, prefix, /*isInstance=*/e.contains("template"));
        return o;
    }

    SceneObject* BuildInstance(const json& e, const Where& w, const std::string& key, const std::string& outerPrefix,
                              int depth) {
        if (!e["template"].is_string()) Fail(w, "\"template\" must be a template name");
        std::string name = e["template"].get<std::string>();
        std::filesystem::path path = world_.scenes().TemplatePath(name);
        const json& doc = ReadIncluded(path, {w.file, w.object, "template"}, "template");
        chain_.push_back(name);
        std::vector<SceneObject*> roots = Build(doc, path.string(), key + "/", depth + 1);
        chain_.pop_back();
        if (roots.size() != 1) Fail({path.string()}, "a template needs exactly one root object");
        if (e.contains("overrides")) ApplyOverrides(e["overrides"], w, key + "/", outerPrefix, roots, true);
        return roots.front();
    }

    /// The base scene's objects, with the same ids as in its file (the file that names it
    /// adds to them and overrides them), then the file's own overrides of them.
    std::vector<SceneObject*> BuildBase(const json& doc, const std::string& file, const std::string& prefix, int depth) {
        Where w{file, "", "base"};
        if (!doc["base"].is_string()) Fail(w, "must be the name of a scene");
        std::string name = doc["base"].get<std::string>();
        std::filesystem::path path = world_.scenes().ScenePath(name);
        if (std::find(baseChain_.begin(), baseChain_.end(), path.string()) != baseChain_.end()) {
            std::string cycle;
            for (const std::string& f : baseChain_) cycle += std::filesystem::path(f).stem().string() + " > ";
            Fail(w, "base scenes make a cycle: " + cycle + name);
        }
        const json& base = ReadIncluded(path, w, "base scene");
        if (baseChain_.empty()) baseChain_.push_back(file);
        baseChain_.push_back(path.string());
        std::vector<SceneObject*> roots = Build(base, path.string(), prefix, depth + 1);
        baseChain_.pop_back();
        if (baseChain_.size() == 1) baseChain_.clear();
        if (doc.contains("overrides")) ApplyOverrides(doc["overrides"], {file}, prefix, prefix, roots, false);
        return roots;
    }

    /// A template or base scene, read once per load however often it is used.
    const json& ReadIncluded(const std::filesystem::path& path, const Where& w, const std::string& kind) {
        auto it = templates_.find(path.string());
        if (it != templates_.end()) return *it->second;
        RegularFile::Text file = RegularFile::Read(path);
        if (file.failure == RegularFile::Failure::Missing) Fail(w, kind + " not found: " + path.string());
        if (!file) Fail(w, kind + " cannot be read: " + file.error);
        std::string why;
        std::optional<json> doc = JsonText::Parse(*file.text, &why);
        if (!doc) Fail({path.string()}, "not valid JSON: " + why);
        return *templates_.emplace(path.string(), std::make_unique<json>(std::move(*doc))).first->second;
    }

    [[noreturn]] void FailTooManyObjects(const Where& w) const {
        std::string chain;
        // With "a" instancing "b" this gives "a > b". The chain is empty when the limit is reached
        // by a plain object of the loaded file itself.
        for (const std::string& name : chain_) chain += (chain.empty() ? "" : " > ") + name;
        Fail(w, "more than " + std::to_string(kMaxObjects) + " objects in one load" +
                    (chain.empty() ? std::string() : "; the limit was reached inside template chain " + chain));
    }

    /// Targets are named by id inside the template or base scene (targetPrefix) or by a path
    /// of names; references in the overriding values are written in the overriding file and
    /// resolve there (outerPrefix).
    void ApplyOverrides(const json& list, const Where& w, const std::string& targetPrefix,
                        const std::string& outerPrefix, const std::vector<SceneObject*>& roots, bool inInstance) {
        if (!list.is_array()) Fail({w.file, w.object, "overrides"}, "must be an array");
        // Every target is found before any override applies: paths use the names the template
        // or base scene gives, whichever overrides rename on the way.
        std::vector<std::pair<SceneObject*, Where>> targets;
        for (const json& ov : list) {
            if (!ov.is_object() || ov.contains("object") == ov.contains("path"))
                Fail({w.file, w.object, "overrides"},
                     "an override names its target by \"object\" (an id) or by \"path\" (names), one of them");
            Where ow = w;
            if (ov.contains("object")) {
                ow.field = "override of object " + JsonText::Excerpt(ov["object"]);
                targets.emplace_back(Lookup(objects_, ov["object"], targetPrefix, ow), ow);
            } else {
                ow.field = "override of path " + JsonText::Excerpt(ov["path"]);
                targets.emplace_back(FindByPath(ov["path"], roots, inInstance, ow), ow);
            }
        }
        for (size_t i = 0; i < targets.size(); ++i) {
            const json& ov = list[i];
            auto& [target, ow] = targets[i];
            if (ov.contains("components")) {
                // Pending field lists point into the document, which outlives the load.
                const json& comps = ov["components"];
                if (!comps.is_object()) Fail(ow, "\"components\" of an override maps a type name to fields");
                for (auto& [type, fields] : comps.items()) {
                    Component* c = target->GetComponent(type);
                    if (!c) Fail(ow, "the object has no component " + type);
                    if (!fields.is_object()) Fail(ow, "fields of " + type + " must be an object");
                    pending_.push_back({c, &fields, ow, outerPrefix});
                }
            }
            // An override changes an object in place; what makes or moves objects is the file's.
            for (const char* fixed : {"id", "parent", "template", "overrides"})
                if (ov.contains(fixed)) Fail(ow, std::string("an override cannot change \"") + fixed + "\"");
            json keys = ov;
            keys.erase("object");
            keys.erase("path");
            keys.erase("components");
            ApplyObjectKeys(*target, keys, ow, targetPrefix, true);
        }
    }

    /// The one object at a path of names ("Arm/Boom"): inside an instance the first name is a
    /// child of the instance's root, in a base scene it is one of the scene's roots.
    SceneObject* FindByPath(const json& path, const std::vector<SceneObject*>& roots, bool inInstance, const Where& w) {
        if (!path.is_string() || path.get<std::string>().empty()) Fail(w, "a path is names joined by \"/\"");
        std::vector<SceneObject*> found;
        if (inInstance) {
            for (Transform* c : ChildrenOf(*roots.front())) found.push_back(&c->sceneObject());
        } else {
            found = roots;
        }
        const std::string text = path.get<std::string>();
        for (size_t start = 0;;) {
            size_t end = text.find('/', start);
            std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::vector<SceneObject*> matching;
            for (SceneObject* o : found)
                if (o->name() == name) matching.push_back(o);
            if (end == std::string::npos) {
                found = std::move(matching);
                break;
            }
            found.clear();
            for (SceneObject* o : matching)
                for (Transform* c : ChildrenOf(*o)) found.push_back(&c->sceneObject());
            start = end + 1;
        }
        if (found.empty()) Fail(w, "no object at this path");
        if (found.size() > 1) Fail(w, "the path names " + std::to_string(found.size()) + " objects; give its id instead");
        return found.front();
    }

    static std::vector<Transform*> ChildrenOf(SceneObject& o) {
        std::vector<Transform*> children;
        for (int i = 0; i < o.transform().childCount(); ++i) children.push_back(o.transform().GetChild(i));
        return children;
    }

    /// In increasing order of index: the file may list them in any order, and moving the
    /// lower positions first never displaces a higher one that was already set.
    void ApplyIndices() {
        std::stable_sort(indices_.begin(), indices_.end(), [](auto& a, auto& b) { return a.index < b.index; });
        for (const IndexRequest& r : indices_) {
            Transform* parent = r.object->transform().parent();
            if (!parent) Fail(r.where, "an object without a parent has no sibling index");
            if (r.index >= parent->childCount())
                Fail(r.where, "index " + std::to_string(r.index) + " is past the last of the parent's " +
                                  std::to_string(parent->childCount()) + " children");
            r.object->transform().SetSiblingIndex(r.index);
        }
        indices_.clear();
    }

    void ApplyObjectKeys(SceneObject& o, const json& e, const Where& w, const std::string& prefix, bool isInstance) {
        auto vec3 = [&](const char* k) {
            Vector3 v;
            NoReferences none;
            try {
                FieldCodec<Vector3>::Decode(e[k], v, none);
            } catch (const DataError& err) {
                Fail({w.file, w.object, k}, err.what());
            }
            return v;
        };
        for (auto& [k, v] : e.items()) {
            Where kw{w.file, w.object, k};
            if (k == "id" || k == "parent" || k == "template" || k == "overrides" || k == "comment") continue;
            if (k == "name") {
                if (!v.is_string()) Fail(kw, "must be a string");
                o.setName(v.get<std::string>());
            } else if (k == "tag") {
                if (!v.is_string()) Fail(kw, "must be a string");
                o.setTag(v.get<std::string>());
            } else if (k == "layer") {
                if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31) Fail(kw, "must be an integer 0 to 31");
                o.setLayer(v.get<int>());
            } else if (k == "active") {
                if (!v.is_boolean()) Fail(kw, "must be true or false");
                activation_[&o] = v.get<bool>();
            } else if (k == "position") {
                o.transform().setLocalPosition(vec3("position"));
            } else if (k == "rotation") {
                Quaternion q;
                NoReferences none;
                try {
                    FieldCodec<Quaternion>::Decode(v, q, none);
                } catch (const DataError& err) {
                    Fail(kw, err.what());
                }
                o.transform().setLocalRotation(q);
            } else if (k == "scale") {
                o.transform().setLocalScale(vec3("scale"));
            } else if (k == "index") {
                if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > static_cast<long long>(kMaxObjects))
                    Fail(kw, "must be a sibling index from 0");
                indices_.push_back({&o, v.get<int>(), kw});
            } else if (k == "components" && !isInstance) {
                AddComponents(o, v, w, prefix);
            } else {
                Fail(kw, "unknown key");
            }
        }
    }

    void AddComponents(SceneObject& o, const json& list, const Where& w, const std::string& prefix) {
        if (!list.is_array()) Fail({w.file, w.object, "components"}, "must be an array");
        for (const json& c : list) {
            Where cw{w.file, w.object, "components"};
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(cw, "each component needs a \"type\" name");
            std::string type = c["type"].get<std::string>();
            cw.field = "component " + type;
            const TypeInfo* info = TypeInfo::Find(type);
            if (!info || !info->isComponent()) Fail(cw, "unknown component type");
            Component* comp = o.AddComponent(info->Create());
            // A component without fields is still checked with the others.
            static const json kNoFields = json::object();
            if (!c.contains("fields")) pending_.push_back({comp, &kNoFields, {w.file, w.object, ""}, prefix});
            for (auto& [k, v] : c.items()) {
                if (k == "type" || k == "comment") continue;
                if (k == "id") {
                    std::string key;
                    try {
                        key = Key(v, prefix);
                    } catch (const DataError& err) {
                        Fail(cw, err.what());
                    }
                    if (objects_.count(key) || !components_.emplace(key, comp).second) Fail(cw, "duplicate id " + JsonText::Excerpt(v));
                } else if (k == "enabled") {
                    if (!v.is_boolean()) Fail(cw, "\"enabled\" must be true or false");
                    comp->setEnabled(v.get<bool>());
                } else if (k == "fields") {
                    if (!v.is_object()) Fail(cw, "\"fields\" must be an object");
                    pending_.push_back({comp, &v, {w.file, w.object, ""}, prefix});
                } else {
                    Fail(cw, "unknown key \"" + k + "\"");
                }
            }
        }
    }

    World& world_;
    std::map<std::string, SceneObject*> objects_;
    std::map<std::string, Component*> components_;
    std::map<SceneObject*, bool> activation_;
    std::map<std::string, std::unique_ptr<json>> templates_;
    std::vector<Pending> pending_;
    std::string prefix_;
    std::vector<std::string> chain_;  ///< the templates being instanced, outermost first
    std::vector<std::string> baseChain_;  ///< the scene files being built as bases, the first one's first
    std::vector<IndexRequest> indices_;   ///< sibling indices the file being built sets
};

// Returns the document by value, and the caller has to keep it alive until the Builder has applied
// its fields. `error` may be null.
std::optional<json> ReadDocument(const std::filesystem::path& file, std::string* error) {
    auto text = RegularFile::ReadText(file, error);
    if (!text) return std::nullopt;
    std::string why;
    std::optional<json> doc = JsonText::Parse(*text, &why);
    if (!doc && error) *error = file.string() + ": not valid JSON: " + why;
    return doc;
}

/// Runs a build; on failure destroys whatever it created.
template <class F> bool Guarded(World& world, Builder& b, std::string* error, F&& body) {
    try {
        body();
        return true;
    } catch (const LoadError& e) {
        if (error) *error = e.what();
    }
    // Gathered under one object and destroyed with it: one destruction sweeps the world's
    // lists once, where one per object would sweep them once for every object created.
    SceneObject& holder = world.CreateObject("", nullptr, false);
    for (SceneObject* o : b.created)
        if (!o->transform().parent()) o->transform().SetParent(&holder.transform(), false);
    world.Destroy(holder);
    return false;
}

} // namespace

namespace {
bool LoadScene(World& world, const std::filesystem::path& sceneFile, std::string* error, bool activate) {
    auto doc = ReadDocument(sceneFile, error);
    if (!doc) return false;
    Builder b(world);
    std::vector<SceneObject*> roots;
    bool ok = Guarded(world, b, error, [&] {
        roots = b.Build(*doc, sceneFile.string(), "", 0);
        b.ApplyFields();
    });
    if (ok && activate) b.Activate(roots);
    if (ok && !activate) b.SetOwnFlags();
    return ok;
}
} // namespace

bool SceneLoader::Load(World& world, const std::filesystem::path& sceneFile, std::string* error) {
    return LoadScene(world, sceneFile, error, true);
}

bool SceneLoader::LoadSwitchedOff(World& world, const std::filesystem::path& sceneFile, std::string* error) {
    return LoadScene(world, sceneFile, error, false);
}

SceneObject* SceneLoader::InstanceTemplate(World& world, const std::filesystem::path& templateFile, Transform* parent,
                                     std::string* error) {
    auto doc = ReadDocument(templateFile, error);
    if (!doc) return nullptr;
    Builder b(world);
    std::vector<SceneObject*> roots;
    bool ok = Guarded(world, b, error, [&] {
        roots = b.Build(*doc, templateFile.string(), "", 0);
        if (roots.size() != 1) throw LoadError(templateFile.string() + ": a template needs exactly one root object");
        b.ApplyFields();
    });
    if (!ok) return nullptr;
    b.Activate(roots, parent);
    return roots.front();
}

} // namespace gw
