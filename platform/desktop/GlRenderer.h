#pragma once
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/GlMesh.h"
#include "platform/desktop/GlShader.h"
#include "platform/desktop/GlSpriteBatch.h"
#include "platform/desktop/GlUiRenderer.h"
#include "platform/desktop/MeshBatches.h"
#include "platform/desktop/PassTimer.h"
#include "platform/desktop/ShaderSources.h"
#include "platform/desktop/RenderBudget.h"
#include "platform/desktop/SceneTarget.h"
#include "platform/desktop/ShadowMap.h"
#include "platform/desktop/TextLayout.h"
#include "platform/desktop/TextureArray.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Frustum.h"

namespace gw {

class Camera;
class FontAtlas;
class Light;
struct SkyLook;
class Renderer;
class World;

/// Draws a World with OpenGL 3.3 core: every enabled camera in depth order into its
/// viewport, showing only the layers of its culling mask. Per camera: clear as it says;
/// the sun's shadow map (perspective cameras, when the shadow quality and the sun allow);
/// opaque meshes; transparent meshes far to near; 3D text; particles. Then the interface
/// layer over everything (GlUiRenderer).
///
/// Lighting: the sun (the brightest directional light) with its colour × intensity, the
/// ambient light × ambient intensity, and each material's emission colour. Material
/// colours and textures are sRGB, lit in linear light and written back as sRGB; lights'
/// colours × intensities are taken as linear. Perspective views fade into the horizon's
/// haze with distance, and a "sky" camera's background is a sky with a horizon, the sun's
/// glow and far hills (SkyLook), drawn behind the opaque meshes.
class GlRenderer {
public:
    /// Compiles the shaders and builds the meshes; nullptr with a reason when the driver
    /// refuses. A missing font is logged and only text goes undrawn.
    static std::unique_ptr<GlRenderer> Create(World& world, std::string* error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws one frame into the default framebuffer at the world's screen size.
    void Render();
    /// On (the default): the shadow map's size and redraw rate and the world's resolution
    /// follow the renderer's speed (RenderBudget). Off: full quality every frame, so that
    /// screenshots do not depend on the machine's speed.
    void SetAdaptiveQuality(bool on) { budget_ = RenderBudget(on, softwareRenderer_); }
    /// Fixed quality with the world at `sceneScale` of the window's resolution (0.25 to 1).
    void SetFixedSceneScale(float sceneScale) { budget_ = RenderBudget::FixedScale(sceneScale); }

    /// Per-pass times for the window benchmark (PassTimer: off unless switched on).
    PassTimer& passTimer() { return passTimer_; }

    /// Where the interface cameras begin: the run of cameras at the end of the drawing order
    /// that are orthographic and clear only depth (the controls, menus and briefings drawn
    /// over the world). Returns the size of `cameras` when there are none.
    static size_t FirstInterfaceCamera(const std::vector<Camera*>& cameras);

private:
    struct ModelPartGpu {
        std::unique_ptr<GlMesh> mesh;
        Color baseColor, emission;
        int texture;  ///< layer, or -1
    };
    struct ModelGpu {
        std::vector<ModelPartGpu> parts;
        /// The model's far variant (`<name>.far.gltf` beside it, in the same model space),
        /// drawn where a coarse sphere would be; empty when it has none.
        std::vector<ModelPartGpu> farParts;
        Matrix4x4 fit;      ///< the model's bounds onto the unit box
        Vector3 fitScale;   ///< the scale part of fit
    };
    struct LitLocations {
        int viewProjection, lightViewProjection, toSun, sunColor, ambient,
            cameraPosition, orthographic, cameraForward, shadows, shadowMap, shadowTexel, pointCount, pointPosition,
            pointColor, pointRange, pointDirection, pointCone, textures, fogColor, fogDensity, normalMaps, normalLayer;
    };
    struct LitProgram {
        GlShader shader;
        LitLocations at;
        static std::optional<LitProgram> Build(const char* name, const std::string& defines, std::string* error);
    };

    explicit GlRenderer(World& world);
    bool Build(std::string* error);
    void LoadFont();

    /// Paces the shadow map and the world's resolution from the time since the last frame.
    void PlanFrame();
    /// Binds where the cameras draw: the window, or the scene target below its resolution.
    void BindSceneFramebuffer();
    /// Clears the whole screen black unless the first camera clears all of it anyway.
    void ClearUncovered(const std::vector<Camera*>& cameras);
    /// What of a camera one pass draws: everything, or (0 and up) only what has that modal
    /// panel order (ModalPanel::OrderOf).
    static constexpr int kEveryOrder = -1;
    /// Draws a camera into the scene target at the world's scale, or (`windowResolution`)
    /// straight into the window at its own.
    void DrawCamera(Camera& camera, bool windowResolution = false, int order = kEveryOrder);
    /// The interface cameras from `first` on: in one pass each, or, while modal panels are
    /// open, in one round of passes per panel order, lowest first, each pass in a nearer slice
    /// of the depth range, so that a panel covers every control under it on any of these
    /// cameras.
    void DrawInterface(const std::vector<Camera*>& cameras, size_t first, bool windowResolution);
    bool DrawShadows(Camera& camera, const Light* sun);
    /// A world view that is orthographic and clears its own rectangle (the mini-map): on a
    /// slow renderer drawn every other frame, its pixels kept and copied back in between.
    void DrawMinimap(Camera& camera);
    /// Picks the lit program for the camera and sets its per-camera uniforms.
    void SetLighting(const Camera& camera, const Light* sun, bool shadows);
    void SetLightingUniforms(const LitProgram& program, const Camera& camera, const Light* sun, bool shadows, int points);
    /// Fills the point-light arrays with the point and spot lights whose reach the camera
    /// sees, nearest first, up to the shader's limit; returns how many.
    int ChoosePointLights(const Camera& camera);
    /// The colour a camera clears to: its background, or the sky of the time of day.
    Color ClearColor(const Camera& camera, const Light* sun) const;
    /// The environment light for a camera: a sky camera's takes the sky's tint.
    Color AmbientFor(const Camera& camera, const Light* sun) const;
    /// The opaque meshes, then the sky where they left the background (`sky` null: none),
    /// then the transparent meshes.
    void DrawMeshes(const Camera& camera, const SkyLook* sky, int order = kEveryOrder);
    void DrawSky(const Camera& camera, const SkyLook& sky, const Light* sun);
    /// Adds a renderer's copy (one per part of a model) to `batches`; `linear`: its colours in
    /// linear light (every view but the interface's, which is drawn in display values);
    /// `variants`: each copy drawn by the lit program variant for whether it has a texture and
    /// whether it can lie in shadow; `cull`: closed meshes drawn with their back faces culled.
    void AddInstances(MeshBatches& batches, const Renderer& r, float distance, int phase, bool coarse, bool linear = true,
                      bool variants = false, bool cull = false);
    void DrawTexts(const Camera& camera, const Matrix4x4& viewProjection, int order = kEveryOrder);
    void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection);

    /// The mesh for a renderer (coarse: fewer triangles, for what is small on screen) and the
    /// extra scale that fits it into the renderer's box.
    const GlMesh* PrimitiveFor(const Renderer& r, bool coarse, Vector3* meshScale);
    const ModelGpu* ModelFor(const std::string& path);
    Matrix4x4 ModelMatrix(const Renderer& r, Vector3 meshScale) const;
    void UploadAtlas();

    World& world_;
    /// By MeshBatches variant (texture, shadow lookup). litFlat_: the interface cameras' one.
    std::array<std::optional<LitProgram>, MeshBatches::kProgramVariants> litSun_, litPoints_;
    std::optional<LitProgram> litFlat_;
    std::array<const LitProgram*, MeshBatches::kProgramVariants> lit_{};  ///< the camera being drawn's
    MeshBatches::Programs litShaders_{};                            ///< their shaders
    bool passShadows_ = false;  ///< the camera being drawn has the sun's map
    Frustum shadowReach_;       ///< the sun's view of the map, when it has
    std::array<Vector3, ShaderSources::kMaxPointLights> pointPositions_{}, pointColors_{}, pointDirections_{};
    std::array<Vector2, ShaderSources::kMaxPointLights> pointCones_{};  ///< cosines: outer, inner
    std::array<float, ShaderSources::kMaxPointLights> pointRanges_{};
    std::optional<GlShader> shadow_, text_, particles_, present_, sky_;
    struct SkyLocations {
        int inverseViewProjection, cameraPosition, zenith, horizon, land, toSun, sunColor;
    } skyAt_{};
    unsigned skyVertexArray_ = 0;
    TextureArray textures_;
    /// Normal maps, by the name of the base-colour texture they belong to; loaded only where
    /// the lighting is per pixel (not on a software renderer, unless GW_GPU_PATH asks).
    TextureArray normals_{TextureArray::Encoding::Linear};
    bool normalMaps_ = false;
    /// Per base-colour layer, its normal map's layer: -1 none, -2 not looked up yet.
    std::array<float, ShaderSources::kNormalTable> normalLayers_{};
    /// A base-colour texture's layer (-1: none), its normal map's looked up with it.
    int TextureLayer(const std::string& name);
    PassTimer passTimer_;
    int shadowLightAt_ = -1;
    int textViewProjectionAt_ = -1, textAtlasAt_ = -1, textFieldAt_ = -1, particleViewProjectionAt_ = -1;
    std::unique_ptr<GlMesh> box_, cylinder_, coarseCylinder_, sphere_, coarseSphere_, plane_;
    std::map<int, std::unique_ptr<GlMesh>> capsules_;  ///< by height / diameter in hundredths
    std::unordered_map<std::string, std::unique_ptr<ModelGpu>> models_;  ///< nullptr: failed, logged once
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<GlUiRenderer> ui_;  ///< the interface layer, drawn after every camera
    bool softwareRenderer_ = false;  ///< GL runs on the CPU (Mesa's rasterisers, SwiftShader)
    RenderBudget budget_{true};
    SceneTarget sceneTarget_;
    float sceneScale_ = 1;  ///< this frame's world resolution over the window's
    int sceneWidth_ = 0, sceneHeight_ = 0;
    /// The camera being drawn's place in the run of interface cameras (-1: not one of them),
    /// and the run's length: its slice of the depth range.
    int interfaceSlot_ = -1, interfaceSlots_ = 0;
    bool shadowDue_ = true;                 ///< this frame redraws the shadow map
    /// The mini-map's last drawn pixels, for the frames that do not redraw it.
    struct MinimapCopy {
        unsigned framebuffer = 0, color = 0;
        int width = 0, height = 0;    ///< of the texture
        const Camera* camera = nullptr;  ///< whose pixels it holds (null: none)
        int x = 0, y = 0, w = 0, h = 0;  ///< where they were drawn in the scene target
        long long frame = 0;
    } minimapCopy_;
    const Camera* shadowCamera_ = nullptr;  ///< the camera the map was last drawn for
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
    bool drewAFrame_ = false;  ///< the textures the first frame did not name load after it
    std::unique_ptr<FontAtlas> font_;
    unsigned atlasTexture_ = 0;
    std::unique_ptr<GlSpriteBatch> textBatch_, particleBatch_;
    std::vector<GlyphQuad> glyphs_;
    std::unique_ptr<MeshBatches> casters_, opaque_, transparent_;  ///< this pass's copies, reused
};

} // namespace gw
