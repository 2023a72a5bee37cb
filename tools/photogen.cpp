// photogen: the free mode's vehicle gallery pictures, drawn from the vehicles themselves.
//
//   photogen CONTENT_DIR OUTPUT_DIR     writes OUTPUT_DIR/<Vehicle>.gltf for every card
//
// It loads the free-mode scene as the game does (on a data folder of its own, removed after)
// and, for each vehicle of the gallery, takes every renderer of its rig that the world
// camera draws (layer 0, switched on): the primitive shapes and the models, at the poses the
// scene gives them with the rams and hanging parts set as they stand in play. Their triangles
// are seen from the vehicle's front left and above, shaded by one light, and flattened into a
// picture for the interface: a flat model facing the controls camera (-Z), each colour one
// glowing material as an icon's are, with a backdrop of sky and ground and the vehicle's
// shadow. Each triangle keeps its depth inside a thin slab, so the depth test hides what the
// vehicle itself hides. Every picture fills the same box, so every card shows its picture
// with one renderer size (docs/art-pipeline.md). The output only depends on the content, so
// the committed pictures can be held to what the tool writes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "ModelParts.h"
#include "freemode/TaskOrganizerFMode6.h"
#include "freemode/VehicleLook.h"
#include "platform/desktop/GltfModel.h"
#include "platform/desktop/MeshData.h"
#include "platform/desktop/TextureArray.h"
#include "platform/io/Log.h"
#include "platform/math/Matrix4x4.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

namespace fs = std::filesystem;
using gw::Color;
using gw::Vector3;

// The picture's box (metres of the card) and its depth slab: near -kSlab, far +kSlab.
constexpr float kWidth = 2.8f, kHeight = 1.4f, kSlab = 0.05f;
constexpr float kGroundShare = 0.38f;  ///< of the height, the ground strip at the bottom
constexpr float kMargin = 0.9f;        ///< share of the box the vehicle may fill
constexpr float kAmbient = 0.5f, kSun = 0.65f;
/// A colour channel is rounded to this many steps, so faces of one shade share a material.
constexpr float kSteps = 40;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Display(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

/// The view: from the vehicle's front left, above it.
struct View {
    Vector3 forward, right, up, toLight;
    View() {
        const float yaw = 0.7f, pitch = 0.38f;  // radians: round from the front, down
        Vector3 eye{-std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
        forward = (eye * -1.0f).normalized();
        right = Vector3::Cross(Vector3::up(), forward).normalized();
        up = Vector3::Cross(forward, right);
        toLight = Vector3{-0.35f, 0.85f, 0.4f}.normalized();
    }
};

/// One triangle seen: its corners on the picture plane (x, y) with their depth, and colour.
struct Flat {
    std::array<Vector3, 3> corner;  ///< x right, y up, z depth away from the camera (metres)
    Color colour;                   ///< display values
};

class Photographer {
public:
    /// How a renderer draws a mesh: its colour (display values, the renderer's times the
    /// model part's), glow and texture.
    struct Look {
        Color colour, glow;
        std::string texture;
    };

    explicit Photographer(fs::path content) : content_(std::move(content)) {}

    /// The triangles of every drawn renderer under `rig`, in `vehicle`'s own axes, seen.
    std::vector<Flat> Shoot(gw::Transform& rig, const gw::Transform& vehicle) {
        std::vector<Flat> out;
        ForEachMesh(rig, vehicle, [&](const gw::MeshData& mesh, const gw::Matrix4x4& toWorld, const Look& look) {
            AddMesh(mesh, toWorld, vehicle, Tinted(look.colour, look.texture), look.glow, out);
        });
        return out;
    }

    /// Calls `visit(mesh, toWorld, look)` for every mesh the rig's drawn renderers draw.
    template <class Visit>
    void ForEachMesh(gw::Transform& rig, const gw::Transform& vehicle, Visit visit) {
        for (gw::Renderer* r : gw::VehicleLook::Drawn(rig, vehicle)) MeshesOf(*r, visit);
    }

    /// The meshes one renderer draws, each with its pose and look.
    template <class Visit>
    void MeshesOf(const gw::Renderer& r, Visit visit) {
        const gw::Transform& t = r.transform();
        gw::Matrix4x4 world = gw::Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale()) * gw::Matrix4x4::Translate(r.center);
        const Color emission = r.material.emission();
        if (r.mesh == gw::PrimitiveMesh::Model) {
            const gw::GltfModel* model = Model(r.model);
            if (!model) return;
            // As the renderer fits it: the model's bounds stretched to fill the renderer's size.
            Vector3 size = model->bounds.size();
            for (int a = 0; a < 3; ++a) size[a] = size[a] > 1e-6f ? r.size[a] / size[a] : 1.0f;
            gw::Matrix4x4 fit = world * gw::Matrix4x4::Scale(size) * gw::Matrix4x4::Translate(model->bounds.center * -1.0f);
            for (const gw::ModelPart& p : model->parts) {
                Color base{r.material.color.r * p.baseColor.r, r.material.color.g * p.baseColor.g, r.material.color.b * p.baseColor.b};
                Color glow{emission.r + p.emission.r, emission.g + p.emission.g, emission.b + p.emission.b};
                visit(p.mesh, fit, Look{base, glow, p.texture});
            }
            return;
        }
        Vector3 scale = r.size;
        gw::MeshData mesh;
        switch (r.mesh) {
        case gw::PrimitiveMesh::Box: mesh = gw::Primitives::Box(); break;
        case gw::PrimitiveMesh::Cylinder: mesh = gw::Primitives::Cylinder(16); break;
        case gw::PrimitiveMesh::Sphere: mesh = gw::Primitives::Sphere(8, 16); break;
        case gw::PrimitiveMesh::Plane: mesh = gw::Primitives::Plane(); break;
        default: {  // a capsule keeps its round ends, as the renderer builds it
            float diameter = std::max(r.size.x, 1e-4f);
            mesh = gw::Primitives::Capsule(0.5f, std::max(1.0f, r.size.y / diameter), 4, 16);
            scale = {r.size.x, diameter, r.size.z};
        }
        }
        visit(mesh, world * gw::Matrix4x4::Scale(scale), Look{r.material.color, emission, r.texture});
    }

    /// A colour times its texture's mean (the picture has no texture coordinates), linear.
    Color Tinted(Color c, const std::string& texture) {
        Color mean = Mean(texture);
        return {Linear(c.r) * mean.r, Linear(c.g) * mean.g, Linear(c.b) * mean.b};
    }

    void AddMesh(const gw::MeshData& mesh, const gw::Matrix4x4& toWorld, const gw::Transform& vehicle, Color linear,
                 Color glow, std::vector<Flat>& out) {
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            std::array<Vector3, 3> p;
            for (int k = 0; k < 3; ++k)
                p[k] = vehicle.InverseTransformPoint(toWorld.MultiplyPoint3x4(mesh.vertices[mesh.indices[i + k]].position));
            Vector3 n = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
            if (n.sqrMagnitude() < 1e-12f) continue;
            n = n.normalized();
            // Either winding: the face seen is the one towards the camera.
            if (Vector3::Dot(n, view_.forward) > 0) n = n * -1.0f;
            float shade = kAmbient + kSun * std::max(0.0f, Vector3::Dot(n, view_.toLight));
            Flat f;
            for (int k = 0; k < 3; ++k)
                f.corner[k] = {Vector3::Dot(p[k], view_.right), Vector3::Dot(p[k], view_.up), Vector3::Dot(p[k], view_.forward)};
            auto channel = [&](float c, float g) { return std::round(Display(c * shade + Linear(g)) * kSteps) / kSteps; };
            f.colour = {channel(linear.r, glow.r), channel(linear.g, glow.g), channel(linear.b, glow.b)};
            out.push_back(f);
        }
    }

    const gw::GltfModel* Model(const std::string& path) {
        auto it = models_.find(path);
        if (it != models_.end()) return it->second ? &*it->second : nullptr;
        std::string error;
        auto& model = models_[path] = gw::GltfModel::Load(content_ / path, &error);
        if (!model) std::fprintf(stderr, "photogen: %s\n", error.c_str());
        return model ? &*model : nullptr;
    }

    /// A texture's mean colour in linear light; white for none (or one that cannot be read).
    Color Mean(const std::string& name) {
        if (name.empty()) return Color::white();
        auto it = means_.find(name);
        if (it != means_.end()) return it->second;
        Color mean = Color::white();
        std::string error;
        if (auto pixels = gw::TextureArray::Decode(content_ / "textures" / (name + ".png"), &error)) {
            double sum[3] = {0, 0, 0};
            for (size_t i = 0; i + 3 < pixels->size(); i += 4)
                for (int c = 0; c < 3; ++c) sum[c] += Linear(float((*pixels)[i + size_t(c)]) / 255.0f);
            const double count = double(pixels->size() / 4);
            mean = {float(sum[0] / count), float(sum[1] / count), float(sum[2] / count)};
        }
        return means_[name] = mean;
    }

    fs::path content_;
    View view_;
    std::map<std::string, std::optional<gw::GltfModel>> models_;
    std::map<std::string, Color> means_;
};

/// The picture's part of one colour: black, glowing with it (as an icon's parts are).
modelparts::Part& PartOf(std::map<std::string, modelparts::Part>& parts, Color c) {
    char key[32];
    std::snprintf(key, sizeof key, "c%02d%02d%02d", int(c.r * kSteps), int(c.g * kSteps), int(c.b * kSteps));
    modelparts::Part& p = parts[key];
    p.colour = {0, 0, 0};
    p.glow = {c.r, c.g, c.b};
    return p;
}

/// Which triangles show at all: each is drawn into a depth buffer finer than any screen
/// shows the card at, and those that own no pixel (hidden inside or behind the vehicle, or
/// too small to see) are left out of the picture. `box` maps a corner into the unit square.
template <class Box>
std::vector<bool> Visible(const std::vector<Flat>& flats, Box box) {
    constexpr int kW = 480, kH = 240;
    std::vector<float> depth(size_t(kW) * kH, 1e30f);
    std::vector<int> owner(size_t(kW) * kH, -1);
    for (size_t i = 0; i < flats.size(); ++i) {
        std::array<Vector3, 3> c;
        for (int k = 0; k < 3; ++k) {
            c[k] = box(flats[i].corner[k]);
            c[k].x *= kW, c[k].y *= kH;
        }
        auto edge = [](const Vector3& a, const Vector3& b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
        float area = edge(c[0], c[1], c[2].x, c[2].y);
        if (std::fabs(area) < 1e-9f) continue;
        int x0 = std::max(0, int(std::floor(std::min({c[0].x, c[1].x, c[2].x})))), x1 = std::min(kW - 1, int(std::ceil(std::max({c[0].x, c[1].x, c[2].x}))));
        int y0 = std::max(0, int(std::floor(std::min({c[0].y, c[1].y, c[2].y})))), y1 = std::min(kH - 1, int(std::ceil(std::max({c[0].y, c[1].y, c[2].y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float w0 = edge(c[1], c[2], px, py) / area, w1 = edge(c[2], c[0], px, py) / area, w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float z = w0 * c[0].z + w1 * c[1].z + w2 * c[2].z;
                size_t at = size_t(y) * kW + size_t(x);
                if (z < depth[at]) depth[at] = z, owner[at] = int(i);
            }
    }
    std::vector<bool> seen(flats.size(), false);
    for (int o : owner)
        if (o >= 0) seen[size_t(o)] = true;
    return seen;
}

/// The picture as a flat model: the backdrop, the shadow, then the vehicle's triangles that
/// show, fitted into the box, each colour one glowing part.
std::map<std::string, modelparts::Part> Picture(const std::vector<Flat>& flats, const std::vector<Flat>& shadow) {
    std::map<std::string, modelparts::Part> parts;
    const modelparts::V3 toCamera{0, 0, -1};
    auto rect = [&](Color c, float x0, float y0, float x1, float y1, float z) {
        PartOf(parts, c).Quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, toCamera, {});
    };
    const float groundTop = -kHeight / 2 + kHeight * kGroundShare;
    rect({0.62f, 0.74f, 0.86f}, -kWidth / 2, groundTop, kWidth / 2, kHeight / 2, kSlab);
    rect({0.55f, 0.54f, 0.5f}, -kWidth / 2, -kHeight / 2, kWidth / 2, groundTop, kSlab);
    if (flats.empty()) return parts;
    // Fit: the vehicle's picture scaled into the box, standing on the ground strip.
    Vector3 lo = flats[0].corner[0], hi = lo;
    for (const Flat& f : flats)
        for (const Vector3& c : f.corner) lo = Vector3::Min(lo, c), hi = Vector3::Max(hi, c);
    const float scale = std::min(kWidth * kMargin / (hi.x - lo.x), kHeight * kMargin / (hi.y - lo.y));
    const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2, depth = std::max(hi.z - lo.z, 1e-3f);
    auto place = [&](const Vector3& c, float z) { return modelparts::V3{(c.x - cx) * scale, (c.y - cy) * scale, z}; };
    for (const Flat& f : shadow) {
        modelparts::Part& p = PartOf(parts, f.colour);
        auto base = static_cast<uint32_t>(p.positions.size());
        for (const Vector3& c : f.corner) {
            modelparts::V3 at = place(c, kSlab * 0.9f);  // kept inside the backdrop
            at.x = std::clamp(at.x, -kWidth / 2, kWidth / 2), at.y = std::clamp(at.y, -kHeight / 2, kHeight / 2);
            p.positions.push_back(at);
            p.normals.push_back(toCamera);
            p.uvs.push_back({0, 0});
        }
        for (uint32_t k : {0u, 2u, 1u}) p.indices.push_back(base + k);
    }
    const std::vector<bool> seen = Visible(flats, [&](const Vector3& c) {
        return Vector3{(c.x - cx) * scale / kWidth + 0.5f, (c.y - cy) * scale / kHeight + 0.5f, c.z};
    });
    for (size_t i = 0; i < flats.size(); ++i) {
        if (!seen[i]) continue;
        const Flat& f = flats[i];
        modelparts::Part& p = PartOf(parts, f.colour);
        auto base = static_cast<uint32_t>(p.positions.size());
        for (const Vector3& c : f.corner) {
            // Nearest at -kSlab, farthest short of the shadow.
            p.positions.push_back(place(c, -kSlab + 1.6f * kSlab * (c.z - lo.z) / depth));
            p.normals.push_back(toCamera);
            p.uvs.push_back({0, 0});
        }
        for (uint32_t k : {0u, 2u, 1u}) p.indices.push_back(base + k);
    }
    return parts;
}

/// The vehicle's shadow: the footprint of what stands on the ground (the parts reaching
/// below 0.6 m: wheels, tracks, chassis), a little larger, on the ground (y 0), seen as the
/// vehicle is.
std::vector<Flat> Shadow(gw::Transform& rig, const gw::Transform& vehicle) {
    std::vector<gw::Renderer*> renderers;
    rig.sceneObject().GetComponentsInChildren<gw::Renderer>(renderers, true);
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (gw::Renderer* r : renderers) {
        if (r->sceneObject().layer() != 0) continue;
        gw::Bounds b = r->bounds();
        Vector3 a = vehicle.InverseTransformPoint(b.min()), c = vehicle.InverseTransformPoint(b.max());
        if (std::min(a.y, c.y) > 0.6f) continue;
        lo = Vector3::Min(lo, Vector3::Min(a, c)), hi = Vector3::Max(hi, Vector3::Max(a, c));
    }
    const View view;
    auto seen = [&](float x, float z) {
        Vector3 p{x, 0.02f, z};
        return Vector3{Vector3::Dot(p, view.right), Vector3::Dot(p, view.up), Vector3::Dot(p, view.forward)};
    };
    const Color dark{0.36f, 0.35f, 0.33f};
    const float grow = 0.3f;
    Vector3 a = seen(lo.x - grow, lo.z - grow), b = seen(hi.x + grow, lo.z - grow), c = seen(hi.x + grow, hi.z + grow),
            d = seen(lo.x - grow, hi.z + grow);
    return {Flat{{a, b, c}, dark}, Flat{{a, c, d}, dark}};
}

bool Write(const fs::path& file, const std::string& name, const std::map<std::string, modelparts::Part>& parts) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << modelparts::Gltf("photos/" + name, parts).dump(1) << "\n";
    if (!f) {
        std::fprintf(stderr, "photogen: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("photogen: %s\n", file.string().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: photogen CONTENT_DIR OUTPUT_DIR\n");
        return 2;
    }
    const fs::path content = argv[1], out = argv[2];
    const fs::path data = fs::temp_directory_path() / ("photogen-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::create_directories(data);
    fs::create_directories(out);
    gw::Log::SetQuiet(true);
    int status = 0;
    {
        gw::WorldConfig config;
        config.contentDir = content;
        config.dataDir = data;
        gw::World world(config);
        world.prefs().Load();
        std::string error;
        if (!world.scenes().LoadBuildList(&error) || !world.scenes().LoadSceneNow("FreeMode", &error)) {
            std::fprintf(stderr, "photogen: cannot load the free mode: %s\n", error.c_str());
            status = 1;
        }
        gw::TaskOrganizerFMode6* organizer = nullptr;
        gw::SceneObject* gallery = nullptr;
        for (const auto& o : world.objects()) {
            if (!organizer) organizer = o->GetComponent<gw::TaskOrganizerFMode6>();
            if (o->name() == "VehiclesGallery") gallery = o.get();
        }
        if (status == 0 && (!organizer || !gallery)) {
            std::fprintf(stderr, "photogen: the free mode has no organizer or no VehiclesGallery\n");
            status = 1;
        }
        Photographer camera(content);
        for (size_t i = 0; status == 0 && i < organizer->AllVehiclesGO.size(); ++i) {
            gw::Transform* card = gallery->transform().GetChild(int(i));
            gw::SceneObject* vehicle = organizer->AllVehiclesGO[i];
            if (!card || !vehicle || card->sceneObject().name().size() <= 5) {
                std::fprintf(stderr, "photogen: vehicle %zu has no gallery card named <price><name>\n", i);
                status = 1;
                break;
            }
            // The card's name after its five-digit price names the picture (20000CargoTruck).
            const std::string name = card->sceneObject().name().substr(5);
            gw::Transform& rig = gw::VehicleLook::RigOf(*vehicle);
            gw::VehicleLook::Settle(rig);
            std::vector<Flat> flats = camera.Shoot(rig, vehicle->transform());
            if (!Write(out / (name + ".gltf"), name, Picture(flats, Shadow(rig, vehicle->transform())))) status = 1;
        }
    }
    fs::remove_all(data, ignored);
    return status;
}
