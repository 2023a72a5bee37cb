#include "platform/desktop/GlRenderer.h"

#include "platform/desktop/GlApi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/GltfModel.h"
#include "platform/desktop/PreparedGlyphs.h"
#include "platform/desktop/ShaderSources.h"
#include "platform/io/Log.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraSystem.h"
#include "platform/render/ModalPanel.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyLook.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Resources.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

constexpr int kShadowUnit = 1;
constexpr int kAtlasUnit = 2;
constexpr int kTextureUnit = 3;
constexpr int kNormalMapUnit = 4;
/// Distance fog: the share of the haze at a distance d is x / (1 + x) with
/// x = (d / kFogDistance)^2: a fifth at half this distance, half at it.
constexpr float kFogDistance = 450;
/// Light levels are authored as the scenes were first tuned, for shading in display values:
/// the environment light converts like a colour, and direct light (the sun, lamps) is this
/// much stronger in linear light, so that a surface in full sun and one in shade come out
/// about as bright as they were authored to look.
constexpr float kDirectGain = 3.5f;
/// Colours this transparent or less are not drawn at all; above 1 - kOpaque they are opaque.
constexpr float kInvisible = 1.0f / 512;
constexpr float kOpaque = 1.0f - 1.0f / 512;
/// An opaque renderer wider than twice this (the ground, a sea) lies behind what stands on
/// it: it is drawn after the other opaque ones, which would otherwise be shaded over it.
constexpr float kGroundHalfWidth = 50;
/// A renderer whose bounds' half-diagonal is under this fraction of its distance (about 35
/// pixels across on a 720-pixel-high view at 60 degrees) is drawn coarse: a sphere with a
/// quarter of the triangles, a cylinder with twelve sides instead of 32, a model by its far
/// variant where it has one (the road wheels, which the city repeats by the dozen). So is
/// every renderer in the sun's map and in orthographic views (the mini-map), where the
/// outline is all that shows.
constexpr float kFineSphereSize = 0.05f;
constexpr int kCoarseSphereRings = 8;
constexpr int kCoarseCylinderSegments = 12;
/// Texture layers read and uploaded per frame after the first (about 1.5 ms each on one core).
constexpr int kTextureLayersPerFrame = 4;

/// Upper-left 3x3 of R · diag(1 / s): turns normals under rotation and per-axis scale. An
/// axis squashed flat (a plane's height) keeps its normals as they are.
void NormalMatrix(Quaternion rotation, Vector3 scale, float out[9]) {
    // Column col of the rotation is divided by s[col] and stored column by column: a scale of (2,
    // 1, 1) halves the first column, which tilts normals the way the stretched surface needs.
    // Lengths change with it, so the results are not unit vectors.
    Matrix4x4 r = Matrix4x4::Rotate(rotation);
    for (int col = 0; col < 3; ++col) {
        float s = scale[col];
        float inv = std::fabs(s) > 1e-6f ? 1.0f / s : 1.0f;
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = r(row, col) * inv;
    }
}

Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// An sRGB channel as linear light.
float Linear(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}
Vector3 Linear(Vector3 c) { return {Linear(c.x), Linear(c.y), Linear(c.z)}; }
Vector3 LinearRgb(Color c) { return Linear(Rgb(c)); }

// CPU rasterisers name themselves in GL_RENDERER, and the answer goes into the render budget. A
// null name, which glGetString returns on an error, counts as hardware.
bool IsSoftwareRenderer(const char* name) {
    if (!name) return false;
    std::string_view n(name);
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (n.find(cpu) != std::string_view::npos) return true;
    return false;
}

void CopyMatrix(const Matrix4x4& m, float out[16]) { std::copy(m.data(), m.data() + 16, out); }

/// The determinant of a column-major 4x4 matrix's upper-left 3x3: negative when it mirrors.
float Determinant3(const float m[16]) {
    return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
           m[8] * (m[1] * m[6] - m[5] * m[2]);
}

/// The instance's colours, in linear light from sRGB ones or (`linear` false, the interface)
/// as they are; alpha stays as it is.
void SetColors(MeshInstance& instance, Color color, Color emission, bool linear) {
    auto convert = [linear](float c) { return linear ? Linear(c) : c; };
    instance.color[0] = convert(color.r);
    instance.color[1] = convert(color.g);
    instance.color[2] = convert(color.b);
    instance.color[3] = color.a;
    instance.emission[0] = convert(emission.r);
    instance.emission[1] = convert(emission.g);
    instance.emission[2] = convert(emission.b);
}

/// An overlay over the world (the controls, menus and briefings): orthographic, clearing
/// only depth. It is drawn flat, in display values.
bool IsInterface(const Camera& camera) { return camera.orthographic && camera.clearFlags == CameraClearFlags::DepthOnly; }

void SetTexture(MeshInstance& instance, int layer, float tile) {
    instance.texture[0] = float(layer);
    instance.texture[1] = layer >= 0 && tile > 0 ? 1.0f / tile : 0.0f;
}

/// Cosines of a spot light's outer and inner half-angles: the edge of its cone fades over
/// the outer quarter. A point light gets an outer cosine below -1: lit all round.
Vector2 ConeCosines(const Light& light) {
    if (light.type != LightType::Spot) return {-2, -2};
    constexpr float kHalfDegToRad = 3.14159265f / 360;
    // spotAngle is the full cone angle in degrees, hence pi / 360. For 60 degrees the outer
    // half-angle is 30 (cosine 0.866) and the inner one 22.5 (cosine 0.924); the clamp keeps the
    // outer one between 0.5 and 89.5 degrees.
    float outer = std::clamp(light.spotAngle, 1.0f, 179.0f) * kHalfDegToRad;
    return {std::cos(outer), std::cos(outer * 0.75f)};
}

} // namespace

GlRenderer::GlRenderer(World& world) : world_(world) {}

GlRenderer::~GlRenderer() {
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    if (skyVertexArray_) glDeleteVertexArrays(1, &skyVertexArray_);
    if (minimapCopy_.framebuffer) glDeleteFramebuffers(1, &minimapCopy_.framebuffer);
    if (minimapCopy_.color) glDeleteTextures(1, &minimapCopy_.color);
}

std::optional<GlRenderer::LitProgram> GlRenderer::LitProgram::Build(const char* name, const std::string& defines, std::string* error) {
    using namespace ShaderSources;
    std::string vertex = std::string(kLitVersion) + defines + kLitVertex;
    std::string fragment = std::string(kLitVersion) + defines + kLitFragment;
    auto shader = GlShader::Build(name, vertex.c_str(), fragment.c_str(), error);
    if (!shader) return std::nullopt;
    const GlShader& l = *shader;
    LitLocations at{l.Location("uViewProjection"), l.Location("uLightViewProjection"), l.Location("uToSun"),
                    l.Location("uSunColor"),       l.Location("uAmbient"),
                    l.Location("uCameraPosition"), l.Location("uOrthographic"), l.Location("uCameraForward"),
                    l.Location("uShadows"),      l.Location("uShadowMap"),     l.Location("uShadowTexel"),
                    l.Location("uPointCount"),   l.Location("uPointPosition"), l.Location("uPointColor"),
                    l.Location("uPointRange"),   l.Location("uPointDirection"), l.Location("uPointCone"),
                    l.Location("uTextures"),     l.Location("uFogColor"),       l.Location("uFogDensity"),
                    l.Location("uNormalMaps"),   l.Location("uNormalLayer")};
    return LitProgram{std::move(*shader), at};
}

std::unique_ptr<GlRenderer> GlRenderer::Create(World& world, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(world));
    if (!r->Build(error)) return nullptr;
    // A missing font is not fatal: LoadFont logs it and 3D text is skipped, whereas a failed Build
    // gives nullptr.
    r->LoadFont();
    return r;
}

bool GlRenderer::Build(std::string* error) {
    using namespace ShaderSources;
    softwareRenderer_ = IsSoftwareRenderer(GlRendererName());
    // GW_GPU_PATH=1 draws as on a graphics card (per-pixel light, soft shadows, normal maps)
    // whatever renders: to see and compare that look on a software renderer.
    if (const char* gpu = std::getenv("GW_GPU_PATH"); gpu && std::string_view(gpu) == "1") softwareRenderer_ = false;
    // Normal maps turn the per-pixel normal: the per-vertex lighting has none to turn.
    normalMaps_ = !softwareRenderer_;
    normalLayers_.fill(-2);
    // A software rasteriser takes one shadow lookup (the comparison sampler's 2x2 blend): the
    // second, which softens edges over two texels, costs it a twentieth of a frame.
    const std::string soft = softwareRenderer_ ? "" : "#define SOFT_SHADOWS\n";
    // It also lights by the sun per vertex where no lamp is near (per pixel, the normal's
    // interpolation and the lighting cost it a sixth of the world's pass); lamps stay per pixel.
    const std::string sunPerVertex = softwareRenderer_ ? "#define VERTEX_LIGHTING\n" : "";
    bool built = true;
    for (int v = 0; v < MeshBatches::kProgramVariants; ++v) {
        std::string defines = soft, name = "lit";
        if (v & MeshBatches::kTextured) {
            defines += "#define TEXTURED\n", name += " textured";
            if (normalMaps_) defines += "#define NORMAL_MAPS\n";
        }
        if (v & MeshBatches::kShadowed) defines += "#define SHADOWED\n", name += " shadowed";
        litSun_[size_t(v)] = LitProgram::Build(name.c_str(), defines + sunPerVertex, error);
        litPoints_[size_t(v)] =
            LitProgram::Build((name + " with point lights").c_str(), defines + "#define POINT_LIGHTS\n", error);
        built = built && litSun_[size_t(v)] && litPoints_[size_t(v)];
    }
    litFlat_ = LitProgram::Build("lit interface", "#define FLAT\n", error);
    shadow_ = GlShader::Build("shadow", kShadowVertex, kShadowFragment, error);
    text_ = GlShader::Build("text", kSpriteVertex, kTextFragment, error);
    particles_ = GlShader::Build("particles", kSpriteVertex, kParticleFragment, error);
    present_ = GlShader::Build("present", kPresentVertex, kPresentFragment, error);
    sky_ = GlShader::Build("sky", kSkyVertex, kSkyFragment, error);
    if (!built || !litFlat_ || !shadow_ || !text_ || !particles_ || !present_ || !sky_) return false;
    skyAt_ = {sky_->Location("uInverseViewProjection"), sky_->Location("uCameraPosition"), sky_->Location("uZenith"),
              sky_->Location("uHorizon"), sky_->Location("uLand"), sky_->Location("uToSun"), sky_->Location("uSunColor")};
    glGenVertexArrays(1, &skyVertexArray_);
    shadowLightAt_ = shadow_->Location("uLightViewProjection");
    textViewProjectionAt_ = text_->Location("uViewProjection");
    textAtlasAt_ = text_->Location("uAtlas");
    textFieldAt_ = text_->Location("uField");
    particleViewProjectionAt_ = particles_->Location("uViewProjection");

    box_ = std::make_unique<GlMesh>(Primitives::Box());
    cylinder_ = std::make_unique<GlMesh>(Primitives::Cylinder());
    coarseCylinder_ = std::make_unique<GlMesh>(Primitives::Cylinder(kCoarseCylinderSegments));
    sphere_ = std::make_unique<GlMesh>(Primitives::Sphere());
    coarseSphere_ = std::make_unique<GlMesh>(Primitives::Sphere(kCoarseSphereRings, 2 * kCoarseSphereRings));
    plane_ = std::make_unique<GlMesh>(Primitives::Plane());
    budget_ = RenderBudget(true, softwareRenderer_);
    // Made at the size the first frames draw it: a software renderer starts with a small map,
    // and a full one would be cleared and thrown away at the first frame (7 ms on one core).
    shadowMap_ = std::make_unique<ShadowMap>(budget_.plan().shadowSize);
    casters_ = std::make_unique<MeshBatches>();
    opaque_ = std::make_unique<MeshBatches>();
    transparent_ = std::make_unique<MeshBatches>();
    ui_ = GlUiRenderer::Create(error);
    if (!ui_) return false;
    // A software rasteriser samples one mipmap level: blending two costs it a tenth of a frame.
    textures_.Load(world_.config().contentDir / "textures", !softwareRenderer_);
    if (normalMaps_) normals_.Load(world_.config().contentDir / "textures" / "normal");
    textBatch_ = std::make_unique<GlSpriteBatch>();
    particleBatch_ = std::make_unique<GlSpriteBatch>();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "the renderer could not be set up (OpenGL error " + std::to_string(e) + ")";
        return false;
    }
    return true;
}

void GlRenderer::LoadFont() {
    std::string why;
    auto files = world_.resources().Load<FontFiles>(FontFiles::kAsset, &why);
    for (const std::string& file : files ? files->files : std::vector<std::string>{}) {
        font_ = FontAtlas::Load(file, files->face, &why);
        if (font_) break;
        Log::Warning(why);
    }
    if (!font_) {
        Log::Error("no font could be loaded (" + why + "): 3D text is not drawn");
        return;
    }
    // The shipped texts' glyphs made ahead (tools/glyphgen): the first frames render none.
    if (!font_->LoadPrepared(world_.config().contentDir / PreparedGlyphs::kFile, &why))
        Log::Info(why + "; glyphs are rendered as they are first shown");
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_->pixels());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    font_->TakeDirtyRows();
}

// ---- frame ---------------------------------------------------------------------------

void GlRenderer::Render() {
    // The first frame loaded the textures it draws; the others load a few a frame after it,
    // so that the first picture waits for none of them.
    if (std::exchange(drewAFrame_, true)) {
        textures_.LoadPending(kTextureLayersPerFrame);
        if (normalMaps_) normals_.LoadPending(kTextureLayersPerFrame);
    }
    PlanFrame();
    BindSceneFramebuffer();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces, but for the closed meshes MeshBatches culls: mirrored copies, open models and
    // planes seen from below stay solid.
    glDisable(GL_CULL_FACE);
    auto* system = world_.findSystem<CameraSystem>();
    const std::vector<Camera*> none;
    const std::vector<Camera*>& cameras = system ? system->cameras() : none;
    ClearUncovered(cameras);
    // Below the window's resolution only the world is scaled: once it is shown, the interface
    // cameras draw over it at the window's own, so that labels and icons stay sharp.
    const size_t interfaceCameras = FirstInterfaceCamera(cameras);
    for (size_t i = 0; i < interfaceCameras; ++i) {
        passTimer_.Enter(cameras[i]->orthographic ? PassTimer::kMinimap : PassTimer::kWorld);
        interfaceSlot_ = -1;
        if (i > 0 && cameras[i]->orthographic) DrawMinimap(*cameras[i]);
        else DrawCamera(*cameras[i]);
    }
    if (sceneScale_ < 1) {
        passTimer_.Enter(PassTimer::kWorld);
        sceneTarget_.PresentTo(world_.screenWidth(), world_.screenHeight(), *present_);
    }
    glDepthRange(0, 1);
    passTimer_.Enter(PassTimer::kInterface);
    DrawInterface(cameras, interfaceCameras, sceneScale_ < 1);
    glDepthRange(0, 1);
    ui_->Draw(world_, font_.get(), atlasTexture_, [this] { UploadAtlas(); }, *text_, textViewProjectionAt_, textAtlasAt_,
              textFieldAt_);
    passTimer_.EndFrame();
}

void GlRenderer::PlanFrame() {
    auto now = std::chrono::steady_clock::now();
    if (lastFrame_) budget_.FrameTook(std::chrono::duration<double>(now - *lastFrame_).count());
    lastFrame_ = now;
    RenderBudget::Plan plan = budget_.plan();
    if (plan.shadowSize != shadowMap_->size()) {
        shadowMap_->Resize(plan.shadowSize);
        shadowCamera_ = nullptr;  // the new texture holds nothing yet
    }
    shadowDue_ = budget_.ShadowDueThisFrame();
    sceneScale_ = plan.sceneScale;
    // At a scale of 0.75 a 1280 by 720 window gives a 960 by 540 scene; max keeps each side at
    // least 1 when the window has no size.
    sceneWidth_ = std::max(1, int(std::lround(float(world_.screenWidth()) * sceneScale_)));
    sceneHeight_ = std::max(1, int(std::lround(float(world_.screenHeight()) * sceneScale_)));
}

void GlRenderer::BindSceneFramebuffer() {
    if (sceneScale_ < 1) sceneTarget_.Bind(sceneWidth_, sceneHeight_);
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::ClearUncovered(const std::vector<Camera*>& cameras) {
    if (!cameras.empty()) {
        const Camera& first = *cameras.front();
        Rect px = first.pixelRect();
        // The black clear is skipped when the first camera would repeat it: its rectangle covers
        // the window and it clears colour and depth itself. A first camera that clears only depth,
        // or leaves a margin, still gets the black clear.
        bool clearsAll = first.clearFlags == CameraClearFlags::SolidColor || first.clearFlags == CameraClearFlags::Sky;
        if (clearsAll && px.x <= 0 && px.y <= 0 && px.x + px.width >= float(world_.screenWidth()) &&
            px.y + px.height >= float(world_.screenHeight()))
            return;
    }
    // Screen not covered by any camera stays black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Walks back from the end, so only an unbroken tail of orthographic depth-only cameras counts: for
// perspective, interface, interface it returns 1. An interface camera with another kind drawn
// after it stays in the scaled scene, which keeps the drawing order.
size_t GlRenderer::FirstInterfaceCamera(const std::vector<Camera*>& cameras) {
    size_t first = cameras.size();
    while (first > 0 && cameras[first - 1]->orthographic && cameras[first - 1]->clearFlags == CameraClearFlags::DepthOnly)
        --first;
    return first;
}

void GlRenderer::DrawInterface(const std::vector<Camera*>& cameras, size_t first, bool windowResolution) {
    auto* system = world_.findSystem<CameraSystem>();
    const int top = system ? system->topModalOrder() : 0;
    // The interface cameras each clear the depth before they draw. Only the first does: each
    // later one draws in a nearer slice of the depth range instead, which puts it over
    // everything before it just as a clear would, and spares clearing the window's depth
    // once per camera. While modal panels are open every camera draws once per panel order,
    // lowest first, each pass in a slice of its own, so a higher order's pass lies over all
    // of the lower ones', nearer to the camera or not.
    const size_t count = cameras.size() - first;
    interfaceSlots_ = int(count * size_t(top + 1));
    for (int order = 0; order <= top; ++order) {
        for (size_t i = 0; i < count; ++i) {
            interfaceSlot_ = int(size_t(order) * count + i);
            DrawCamera(*cameras[first + i], windowResolution, top == 0 ? kEveryOrder : order);
        }
    }
    interfaceSlot_ = -1;
}

void GlRenderer::DrawCamera(Camera& camera, bool windowResolution, int order) {
    const float scale = windowResolution ? 1.0f : sceneScale_;
    Rect px = camera.pixelRect();
    auto x = GLint(std::lround(px.x * scale)), y = GLint(std::lround(px.y * scale));
    auto w = GLsizei(std::lround(px.width * scale)), h = GLsizei(std::lround(px.height * scale));
    if (w <= 0 || h <= 0) return;
    auto* settings = world_.findSystem<RenderSettings>();
    const Light* sun = settings ? settings->sun() : nullptr;
    bool shadows = DrawShadows(camera, sun);

    if (windowResolution) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    else BindSceneFramebuffer();
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Sky) {
        Color c = ClearColor(camera, sun);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::DepthOnly && interfaceSlot_ <= 0) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (interfaceSlot_ >= 0) {
        auto slots = double(interfaceSlots_), k = double(interfaceSlot_);
        glDepthRange((slots - 1 - k) / slots, (slots - k) / slots);
    } else {
        glDepthRange(0, 1);
    }
    SetLighting(camera, sun, shadows);
    std::optional<SkyLook> sky;
    if (camera.clearFlags == CameraClearFlags::Sky && !camera.orthographic) sky = SkyLook::For(camera.backgroundColor, sun);
    DrawMeshes(camera, sky ? &*sky : nullptr, order);
    Matrix4x4 viewProjection = camera.viewProjectionMatrix();
    DrawTexts(camera, viewProjection, order);
    if (order <= 0) DrawParticles(camera, viewProjection);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMinimap(Camera& camera) {
    MinimapCopy& copy = minimapCopy_;
    Rect px = camera.pixelRect();
    int x = int(std::lround(px.x * sceneScale_)), y = int(std::lround(px.y * sceneScale_));
    int w = int(std::lround(px.width * sceneScale_)), h = int(std::lround(px.height * sceneScale_));
    // Only into the scene target (never a window's multisampled framebuffer, which cannot be
    // copied into), only when the renderer paces itself, and only while the view stays put
    // on the screen: a map one frame old is not told from a new one.
    const bool keep = budget_.adaptive() && sceneScale_ < 1 && camera.clearFlags == CameraClearFlags::SolidColor &&
                      w > 0 && h > 0;
    const bool same = copy.camera == &camera && copy.x == x && copy.y == y && copy.w == w && copy.h == h;
    if (keep && same && copy.frame++ % 2 == 1) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copy.framebuffer);
        glBlitFramebuffer(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        BindSceneFramebuffer();
        return;
    }
    DrawCamera(camera);
    copy.camera = nullptr;
    if (!keep) return;
    if (!copy.framebuffer) {
        glGenFramebuffers(1, &copy.framebuffer);
        glGenTextures(1, &copy.color);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, copy.framebuffer);
    if (copy.width < w || copy.height < h) {
        copy.width = std::max(copy.width, w);
        copy.height = std::max(copy.height, h);
        glBindTexture(GL_TEXTURE_2D, copy.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, copy.width, copy.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy.color, 0);
    }
    BindSceneFramebuffer();
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindSceneFramebuffer();
    copy = {copy.framebuffer, copy.color, copy.width, copy.height, &camera, x, y, w, h, 1};
}

bool GlRenderer::DrawShadows(Camera& camera, const Light* sun) {
    auto* settings = world_.findSystem<RenderSettings>();
    if (!sun || !sun->shadows || sun->intensity <= 0 || camera.orthographic || !settings ||
        !settings->shadowsEnabled())
        return false;
    // Between redraws the map keeps the sun's view it was drawn with, which the lit shader
    // samples through; it is only reused for the camera it was fitted to.
    if (!shadowDue_ && shadowCamera_ == &camera) return true;
    shadowCamera_ = &camera;
    PassTimer::Pass drawing = passTimer_.current();
    passTimer_.Enter(PassTimer::kShadow);
    shadowMap_->Fit(camera, sun->direction());
    shadowMap_->BeginCasters();
    shadow_->Use();
    shadow_->SetMatrix4(shadowLightAt_, shadowMap_->lightViewProjection().data());
    // A constant offset only: one scaled by the face's slope pushes a face the sun grazes far
    // back, past the ground right behind it (a thin fence lost the shadow by its foot). The
    // surfaces that would shade themselves read the map off their normal instead (the lit
    // shader's SHADOWED lookup).
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 4.0f);
    Frustum light = Frustum::FromMatrix(shadowMap_->lightViewProjection());
    casters_->Clear();
    for (const Renderer* r : world_.system<CameraSystem>().renderers()) {
        if (!r->castShadows || !camera.Draws(r->sceneObject().layer()) || r->material.color.a < kOpaque ||
            !light.Intersects(r->bounds()))
            continue;
        // Closed casters draw only the faces toward the sun, as in the camera's views.
        AddInstances(*casters_, *r, 0, 0, true, true, false, true);
    }
    casters_->DrawGrouped();
    glDisable(GL_POLYGON_OFFSET_FILL);
    passTimer_.Enter(drawing);
    return true;
}

void GlRenderer::SetLighting(const Camera& camera, const Light* sun, bool shadows) {
    const bool flat = IsInterface(camera);
    int points = flat ? 0 : ChoosePointLights(camera);
    for (size_t v = 0; v < lit_.size(); ++v) {
        lit_[v] = flat ? &*litFlat_ : points > 0 ? &*litPoints_[v] : &*litSun_[v];
        litShaders_[v] = &lit_[v]->shader;
    }
    textures_.Bind(kTextureUnit);
    if (normalMaps_) normals_.Bind(kNormalMapUnit);
    passShadows_ = shadows;
    if (shadows) {
        shadowMap_->BindTexture(kShadowUnit);
        shadowReach_ = Frustum::FromMatrix(shadowMap_->lightViewProjection());
    }
    for (size_t v = 0; v < lit_.size(); ++v)
        if (v == 0 || lit_[v] != lit_[v - 1]) SetLightingUniforms(*lit_[v], camera, sun, shadows, points);
}

void GlRenderer::SetLightingUniforms(const LitProgram& program, const Camera& camera, const Light* sun, bool shadows,
                                     int points) {
    const bool flat = IsInterface(camera);
    const GlShader& l = program.shader;
    const LitLocations& at = program.at;
    l.Use();
    l.SetMatrix4(at.viewProjection, camera.viewProjectionMatrix().data());
    const Transform& t = camera.transform();
    l.Set(at.cameraPosition, t.position());
    l.Set(at.cameraForward, t.forward());
    l.Set(at.orthographic, camera.orthographic ? 1 : 0);
    Color ambient = AmbientFor(camera, sun);
    l.Set(at.ambient, flat ? Rgb(ambient) : LinearRgb(ambient));
    l.Set(at.toSun, sun ? -sun->direction().normalized() : Vector3::up());
    l.Set(at.sunColor, sun ? Rgb(sun->color * (sun->intensity * (flat ? 1 : kDirectGain))) : Vector3::zero());
    l.Set(at.shadows, shadows ? 1 : 0);
    l.Set(at.shadowMap, kShadowUnit);
    l.Set(at.shadowTexel, shadowMap_->texelSize());
    l.Set(at.textures, kTextureUnit);
    if (at.normalLayer >= 0) {
        l.Set(at.normalMaps, kNormalMapUnit);
        // Layers not looked up yet have no copy drawing with them: none.
        std::array<float, ShaderSources::kNormalTable> table = normalLayers_;
        for (float& layer : table) layer = std::max(layer, -1.0f);
        l.Set(at.normalLayer, table.data(), ShaderSources::kNormalTable);
    }
    // Fog in perspective views only: the mini-map and the interface stay clear.
    Color haze = camera.clearFlags == CameraClearFlags::Sky ? SkyLook::For(camera.backgroundColor, sun).horizon
                                                            : camera.backgroundColor;
    l.Set(at.fogColor, LinearRgb(haze));
    l.Set(at.fogDensity, camera.orthographic ? 0.0f : 1.0f / (kFogDistance * kFogDistance));
    if (shadows) l.SetMatrix4(at.lightViewProjection, shadowMap_->lightViewProjection().data());
    if (points == 0) return;
    l.Set(at.pointCount, points);
    l.Set(at.pointPosition, pointPositions_.data(), ShaderSources::kMaxPointLights);
    l.Set(at.pointColor, pointColors_.data(), ShaderSources::kMaxPointLights);
    l.Set(at.pointRange, pointRanges_.data(), ShaderSources::kMaxPointLights);
    l.Set(at.pointDirection, pointDirections_.data(), ShaderSources::kMaxPointLights);
    l.Set(at.pointCone, pointCones_.data(), ShaderSources::kMaxPointLights);
}

Color GlRenderer::ClearColor(const Camera& camera, const Light* sun) const {
    if (camera.clearFlags != CameraClearFlags::Sky) return camera.backgroundColor;
    return SkyLook::For(camera.backgroundColor, sun).sky;
}

Color GlRenderer::AmbientFor(const Camera& camera, const Light* sun) const {
    auto* settings = world_.findSystem<RenderSettings>();
    Color ambient = settings ? settings->ambientLight * settings->ambientIntensity : Color::white();
    if (camera.clearFlags != CameraClearFlags::Sky) return ambient;
    return Multiply(ambient, SkyLook::For(camera.backgroundColor, sun).ambientTint);
}

int GlRenderer::ChoosePointLights(const Camera& camera) {
    struct Near {
        const Light* light;
        float distance;
    };
    std::array<Near, ShaderSources::kMaxPointLights> chosen{};
    int count = 0;
    auto* settings = world_.findSystem<RenderSettings>();
    if (!settings) return 0;
    Frustum view = Frustum::FromMatrix(camera.viewProjectionMatrix());
    Vector3 eye = camera.transform().position();
    for (const Light* light : settings->lights()) {
        if (light->type == LightType::Directional || light->intensity <= 0 || light->range <= 0) continue;
        Vector3 at = light->transform().position();
        if (!view.Intersects(Bounds(at, Vector3::one() * (2 * light->range)))) continue;
        Near n{light, (at - eye).sqrMagnitude()};
        // Insertion into the short sorted list; the farthest falls off the end.
        int i = std::min(count, ShaderSources::kMaxPointLights - 1);
        if (count == ShaderSources::kMaxPointLights && n.distance >= chosen[size_t(i)].distance) continue;
        for (; i > 0 && chosen[size_t(i - 1)].distance > n.distance; --i) chosen[size_t(i)] = chosen[size_t(i - 1)];
        chosen[size_t(i)] = n;
        count = std::min(count + 1, ShaderSources::kMaxPointLights);
    }
    for (int i = 0; i < count; ++i) {
        const Light& l = *chosen[size_t(i)].light;
        pointPositions_[size_t(i)] = l.transform().position();
        pointColors_[size_t(i)] = Rgb(l.color * (l.intensity * kDirectGain));
        pointRanges_[size_t(i)] = l.range;
        pointDirections_[size_t(i)] = l.direction().normalized();
        pointCones_[size_t(i)] = ConeCosines(l);
    }
    return count;
}

void GlRenderer::DrawMeshes(const Camera& camera, const SkyLook* sky, int order) {
    const bool linear = !IsInterface(camera);
    Frustum view = Frustum::FromMatrix(camera.viewProjectionMatrix());
    Vector3 eye = camera.transform().position();
    opaque_->Clear();
    transparent_->Clear();
    for (const Renderer* r : world_.system<CameraSystem>().renderers()) {
        float alpha = r->material.color.a;
        if (alpha < kInvisible || !camera.Draws(r->sceneObject().layer())) continue;
        if (order != kEveryOrder && ModalPanel::OrderOf(r->sceneObject()) != order) continue;
        Bounds b = r->bounds();
        if (!view.Intersects(b)) continue;
        float distance = (b.center - eye).sqrMagnitude();
        bool coarse = camera.orthographic || b.extents.sqrMagnitude() < kFineSphereSize * kFineSphereSize * distance;
        if (alpha < kOpaque) {
            AddInstances(*transparent_, *r, distance, 0, coarse, linear, true);
            continue;
        }
        // A perspective camera inside an opaque mesh (the cabin view inside the cab, a chase
        // camera pushed into a wall) would see only its inside faces: it sees past it instead.
        // The mesh still casts its shadow.
        if (!camera.orthographic && r->Encloses(eye)) continue;
        bool ground = std::max(b.extents.x, b.extents.z) > kGroundHalfWidth;
        AddInstances(*opaque_, *r, distance, ground ? 1 : 0, coarse, linear, true, true);
    }
    // Opaque near to far (the ground last), so that hidden surfaces fail the depth test
    // before shading; transparent far to near, so that each blends over what lies behind it.
    glDisable(GL_BLEND);
    opaque_->DrawGrouped(&litShaders_);
    if (sky) {
        auto* settings = world_.findSystem<RenderSettings>();
        DrawSky(camera, *sky, settings ? settings->sun() : nullptr);
    }
    if (transparent_->empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    transparent_->DrawFarToNear(&litShaders_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawSky(const Camera& camera, const SkyLook& sky, const Light* sun) {
    sky_->Use();
    sky_->SetMatrix4(skyAt_.inverseViewProjection, camera.viewProjectionMatrix().inverse().data());
    sky_->Set(skyAt_.cameraPosition, camera.transform().position());
    sky_->Set(skyAt_.zenith, LinearRgb(sky.sky));
    sky_->Set(skyAt_.horizon, LinearRgb(sky.horizon));
    sky_->Set(skyAt_.land, LinearRgb(sky.land));
    sky_->Set(skyAt_.toSun, sun ? -sun->direction().normalized() : Vector3::down());
    sky_->Set(skyAt_.sunColor, sun ? Rgb(sun->color * (sun->intensity * SkyLook::Daylight(sun))) : Vector3::zero());
    // At the far plane behind everything drawn: only the uncovered background is shaded.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlRenderer::AddInstances(MeshBatches& batches, const Renderer& r, float distance, int phase, bool coarse,
                              bool linear, bool variants, bool cull) {
    // Copies outside the sun's map, and those that take no shadows, skip its lookup: the
    // shader would find them sunlit anyway.
    const int shadowed = variants && passShadows_ && r.receiveShadows && shadowReach_.Intersects(r.bounds())
                             ? MeshBatches::kShadowed
                             : 0;
    MeshInstance instance{};
    // A closed mesh shows only its front faces, unless its copy is mirrored (which turns them
    // inside out) or flattened.
    auto variant = [&](const GlMesh& mesh, int layer) {
        int v = variants && layer >= 0 ? MeshBatches::kTextured | shadowed : shadowed;
        return cull && mesh.closed() && Determinant3(instance.model) > 1e-12f ? v | MeshBatches::kCulled : v;
    };
    const Transform& t = r.transform();
    instance.receivesShadows = r.receiveShadows ? 1.0f : 0.0f;
    Color emission = r.material.emission();
    if (r.mesh == PrimitiveMesh::Model) {
        const ModelGpu* m = ModelFor(r.model);
        if (!m) return;
        // The fit maps the model onto the unit box; the renderer's size stretches that box.
        CopyMatrix(ModelMatrix(r, r.size) * m->fit, instance.model);
        NormalMatrix(t.rotation(), Vector3::Scale(Vector3::Scale(t.lossyScale(), r.size), m->fitScale), instance.normal);
        for (const ModelPartGpu& p : coarse && !m->farParts.empty() ? m->farParts : m->parts) {
            Color glow{emission.r + p.emission.r, emission.g + p.emission.g, emission.b + p.emission.b};
            SetColors(instance, Multiply(r.material.color, p.baseColor), glow, linear);
            SetTexture(instance, p.texture, 0);
            batches.Add(*p.mesh, distance, phase, instance, variant(*p.mesh, p.texture));
        }
        return;
    }
    Vector3 scale;
    const GlMesh* mesh = PrimitiveFor(r, coarse, &scale);
    CopyMatrix(ModelMatrix(r, scale), instance.model);
    NormalMatrix(t.rotation(), Vector3::Scale(t.lossyScale(), scale), instance.normal);
    SetColors(instance, r.material.color, emission, linear);
    int layer = TextureLayer(r.texture);
    SetTexture(instance, layer, r.textureTile);
    batches.Add(*mesh, distance, phase, instance, variant(*mesh, layer));
}

int GlRenderer::TextureLayer(const std::string& name) {
    const int layer = textures_.Layer(name);
    if (normalMaps_ && layer >= 0 && layer < ShaderSources::kNormalTable && normalLayers_[size_t(layer)] == -2)
        normalLayers_[size_t(layer)] = float(normals_.Layer(name));
    return layer;
}

const GlMesh* GlRenderer::PrimitiveFor(const Renderer& r, bool coarse, Vector3* meshScale) {
    *meshScale = r.size;
    switch (r.mesh) {
    case PrimitiveMesh::Box: return box_.get();
    case PrimitiveMesh::Cylinder: return coarse ? coarseCylinder_.get() : cylinder_.get();
    case PrimitiveMesh::Sphere: return coarse ? coarseSphere_.get() : sphere_.get();
    case PrimitiveMesh::Plane: return plane_.get();
    default: break;
    }
    // A capsule keeps round ends: built for its height / diameter, scaled by its diameter.
    float diameter = std::max(r.size.x, 1e-4f);
    int key = std::max(100, int(std::lround(r.size.y / diameter * 100)));
    auto& mesh = capsules_[key];
    if (!mesh) mesh = std::make_unique<GlMesh>(Primitives::Capsule(0.5f, float(key) / 100.0f));
    *meshScale = {r.size.x, diameter, r.size.z};
    return mesh.get();
}

Matrix4x4 GlRenderer::ModelMatrix(const Renderer& r, Vector3 meshScale) const {
    const Transform& t = r.transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale()) * Matrix4x4::Translate(r.center) *
           Matrix4x4::Scale(meshScale);
}

const GlRenderer::ModelGpu* GlRenderer::ModelFor(const std::string& path) {
    auto it = models_.find(path);
    if (it != models_.end()) return it->second.get();
    std::string why;
    auto model = GltfModel::Load(world_.config().contentDir / path, &why);
    std::unique_ptr<ModelGpu> gpu;
    if (!model) {
        Log::Error(why);
    } else {
        gpu = std::make_unique<ModelGpu>();
        auto upload = [this](const GltfModel& from, std::vector<ModelPartGpu>& to) {
            for (const ModelPart& p : from.parts)
                to.push_back({std::make_unique<GlMesh>(p.mesh), p.baseColor, p.emission, TextureLayer(p.texture)});
        };
        upload(*model, gpu->parts);
        // The far variant shares the model's fit (its own bounds may be a little smaller: no
        // wheel nuts), so that it lies exactly where the near one would.
        std::filesystem::path far = world_.config().contentDir / path;
        far.replace_extension(".far" + far.extension().string());
        if (std::error_code missing; std::filesystem::exists(far, missing)) {
            if (auto farModel = GltfModel::Load(far, &why)) upload(*farModel, gpu->farParts);
            else Log::Error(why);
        }
        // Stretched to fill the unit box (the renderer's size then scales it), centred in it;
        // a flat side of the model stays flat.
        Vector3 size = model->bounds.size();
        for (int a = 0; a < 3; ++a) size[a] = size[a] > 1e-6f ? 1.0f / size[a] : 1.0f;
        gpu->fitScale = size;
        gpu->fit = Matrix4x4::Scale(size) * Matrix4x4::Translate(-model->bounds.center);
    }
    return models_.emplace(path, std::move(gpu)).first->second.get();
}

// ---- text and particles ----------------------------------------------------------------

void GlRenderer::UploadAtlas() {
    auto rows = font_->TakeDirtyRows();
    if (!rows) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A range of [61, 122) sends 61 full rows, read from byte 61 * 2048 of the buffer.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows->first, FontAtlas::kAtlasSize, rows->second - rows->first, GL_RED,
                    GL_UNSIGNED_BYTE, font_->pixels() + size_t(rows->first) * FontAtlas::kAtlasSize);
}

void GlRenderer::DrawTexts(const Camera& camera, const Matrix4x4& viewProjection, int order) {
    if (!font_) return;
    textBatch_->Clear();
    for (const TextMesh* t : world_.system<CameraSystem>().textMeshes()) {
        if (t->text.empty() || t->color.a < kInvisible || !camera.Draws(t->sceneObject().layer())) continue;
        if (order != kEveryOrder && ModalPanel::OrderOf(t->sceneObject()) != order) continue;
        TextLayout::Build(*font_, *t, glyphs_, world_.input().keyHintsShown());
        const Transform& tr = t->transform();
        Matrix4x4 m = Matrix4x4::TRS(tr.position(), tr.rotation(), tr.lossyScale());
        for (const GlyphQuad& g : glyphs_) {
            Vector3 corners[4] = {m.MultiplyPoint3x4({g.min.x, g.min.y, 0}), m.MultiplyPoint3x4({g.max.x, g.min.y, 0}),
                                  m.MultiplyPoint3x4({g.max.x, g.max.y, 0}), m.MultiplyPoint3x4({g.min.x, g.max.y, 0})};
            Vector2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
            textBatch_->AddQuad(corners, uvs, t->color);
        }
    }
    if (textBatch_->empty()) return;
    UploadAtlas();
    text_->Use();
    text_->SetMatrix4(textViewProjectionAt_, viewProjection.data());
    text_->Set(textAtlasAt_, kAtlasUnit);
    text_->Set(textFieldAt_, FontAtlas::kShaderField);
    glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    textBatch_->Draw();
}

void GlRenderer::DrawParticles(const Camera& camera, const Matrix4x4& viewProjection) {
    auto* system = world_.findSystem<ParticleSystem>();
    if (!system) return;
    particleBatch_->Clear();
    // Camera-facing quads: the camera's right and up span each particle.
    Vector3 right = camera.transform().right(), up = camera.transform().up();
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const ParticleEffect* e : system->effects()) {
        if (!camera.Draws(e->sceneObject().layer())) continue;
        for (const Particle& p : e->particles()) {
            Vector3 c = e->WorldPosition(p);
            Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            particleBatch_->AddQuad(corners, uvs, p.color);
        }
    }
    if (particleBatch_->empty()) return;
    particles_->Use();
    particles_->SetMatrix4(particleViewProjectionAt_, viewProjection.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    particleBatch_->Draw();
}

} // namespace gw
