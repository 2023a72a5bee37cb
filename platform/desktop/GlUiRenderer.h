#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop/GlShader.h"
#include "platform/desktop/GlSpriteBatch.h"
#include "platform/render/Rect.h"

namespace gw {

class Canvas;
struct Matrix4x4;
class FontAtlas;
class UiImage;
class UiRect;
class UiText;
class World;

/// Draws the interface layer over the finished 3D frame: every canvas in sorting order,
/// each element in drawing order, clipped by its masks (scissor). Images are rounded
/// rectangles with a border and a mark, shaded as distance fields so they stay crisp at any
/// scale; text uses the renderer's glyph atlas.
/// How a sprite of px pixels is drawn: the inside, where every pixel is the plain fill,
/// and up to four edge strips around it that need the outline shader (the whole sprite when
/// it is marked or too small to have an inside).
struct UiSpriteSplit {
    std::optional<Rect> inside;
    Rect edges[4];
    int edgeCount = 0;
};
UiSpriteSplit SplitSprite(const Rect& px, float radius, float border, bool marked);

class GlUiRenderer {
public:
    /// nullptr with the reason when the program does not build.
    static std::unique_ptr<GlUiRenderer> Create(std::string* error);

    /// font may be nullptr (text is then skipped); uploadAtlas sends new glyphs to the
    /// atlas texture bound to atlasTexture.
    void Draw(World& world, FontAtlas* font, unsigned atlasTexture, const std::function<void()>& uploadAtlas,
              const GlShader& textShader, int textViewProjectionAt, int textAtlasAt, int textFieldAt);

private:
    GlUiRenderer() = default;
    void DrawImage(const UiImage& image, const UiRect& rect, float scaleFactor, const Matrix4x4& projection);
    void DrawText(UiText& text, const UiRect& rect, float scaleFactor, FontAtlas& font);
    void Scissor(const Rect& clip, float scaleFactor);

    std::optional<GlShader> shader_, plain_;
    int plainViewProjectionAt_ = -1;
    int viewProjectionAt_ = -1, sizeAt_ = -1, radiusAt_ = -1, borderAt_ = -1, fillAt_ = -1, fill2At_ = -1,
        borderColorAt_ = -1, markAt_ = -1, tintAt_ = -1;
    std::unique_ptr<GlSpriteBatch> quad_, glyphs_;
};

} // namespace gw
