/*
 * Draws canvases over the default framebuffer in pixel space, with blending on and depth off, so
 * what is drawn later covers what came before. Draw walks the elements, sets the scissor from each
 * clip, and draws the element's image and then its text. DrawImage divides a sprite with
 * SplitSprite so that the costly outline shader runs on the edges and a plain one fills the
 * middle. DrawText only gathers glyph quads; Draw itself uploads the atlas and issues them with
 * the caller's text shader.
 */
#include "platform/desktop/GlUiRenderer.h"

#include "platform/desktop/GlApi.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/ShaderSources.h"
#include "platform/math/Matrix4x4.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace gw {

namespace {

constexpr int kAtlasUnit = 2;
// Tints, fills and text with less alpha than this are skipped; the image shader discards at the
// same value.
constexpr float kInvisible = 0.004f;

/// A sprite as a signed distance to its rounded outline, in pixels: fill, border inside
/// the outline, an optional mark (1 a cross, 2 diagonal stripes), one pixel of smoothing.
const char* const kImageFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec2 uSize;
uniform float uRadius;
uniform float uBorder;
uniform vec4 uFill;
uniform vec4 uFill2;
uniform vec4 uBorderColor;
uniform int uMark;
out vec4 fragColor;
void main() {
    vec2 p = (vUv - 0.5) * uSize;
    float r = min(uRadius, 0.5 * min(uSize.x, uSize.y));
    vec2 q = abs(p) - (0.5 * uSize - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float inside = clamp(0.5 - d, 0.0, 1.0);
    vec4 color = uFill;
    float m = min(uSize.x, uSize.y);
    if (uMark == 2 && fract((p.x + p.y) / max(m * 0.25, 1.0)) < 0.5) color = uFill2;
    if (uMark == 1) {
        float arm = min(abs(p.x - p.y), abs(p.x + p.y)) * 0.7071;
        float box = max(abs(p.x), abs(p.y));
        float cross = clamp(0.5 - (arm - m * 0.06), 0.0, 1.0) * clamp(0.5 - (box - m * 0.24), 0.0, 1.0);
        color = mix(color, uBorderColor, cross);
    }
    if (uBorder > 0.0) color = mix(color, uBorderColor, clamp(d + uBorder + 0.5, 0.0, 1.0));
    float a = inside * color.a * vColor.a;
    if (a < 0.004) discard;
    fragColor = vec4(color.rgb * vColor.rgb, a);
}
)";

/// The inside of a sprite, away from its outline and border: the fill, already multiplied
/// by the tint in the vertex colour. Per pixel this is what the outline shader gives there,
/// without its distance maths, which fills large panels and the full-window dim slowly on a
/// software rasteriser.
const char* const kPlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

int MarkCode(const std::string& mark) { return mark == "cross" ? 1 : mark == "stripes" ? 2 : 0; }

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// Pixels from the bottom-left of the screen to clip space.
Matrix4x4 PixelProjection(float width, float height) {
    // Scaling acts first, then the shift: with a width of 800, x = 0 lands on -1, 400 on 0 and 800
    // on 1.
    return Matrix4x4::Translate({-1, -1, 0}) * Matrix4x4::Scale({2 / width, 2 / height, 1});
}

} // namespace

std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(std::string* error) {
    std::unique_ptr<GlUiRenderer> r(new GlUiRenderer());
    r->shader_ = GlShader::Build("interface", ShaderSources::kSpriteVertex, kImageFragment, error);
    if (!r->shader_) return nullptr;
    r->plain_ = GlShader::Build("interface-plain", ShaderSources::kSpriteVertex, kPlainFragment, error);
    if (!r->plain_) return nullptr;
    r->plainViewProjectionAt_ = r->plain_->Location("uViewProjection");
    const GlShader& s = *r->shader_;
    r->viewProjectionAt_ = s.Location("uViewProjection");
    r->sizeAt_ = s.Location("uSize");
    r->radiusAt_ = s.Location("uRadius");
    r->borderAt_ = s.Location("uBorder");
    r->fillAt_ = s.Location("uFill");
    r->fill2At_ = s.Location("uFill2");
    r->borderColorAt_ = s.Location("uBorderColor");
    r->markAt_ = s.Location("uMark");
    r->quad_ = std::make_unique<GlSpriteBatch>();
    r->glyphs_ = std::make_unique<GlSpriteBatch>();
    return r;
}

void GlUiRenderer::Scissor(const Rect& clip, float scaleFactor) {
    // Rounds outward so a clip edge inside a pixel keeps that pixel. At scale 1.5, x = 3 and width
    // 5 span 4.5 to 12, which becomes 4 to 12, a width of 8.
    auto x0 = GLint(std::floor(clip.x * scaleFactor)), y0 = GLint(std::floor(clip.y * scaleFactor));
    auto x1 = GLint(std::ceil(clip.xMax() * scaleFactor)), y1 = GLint(std::ceil(clip.yMax() * scaleFactor));
    // glScissor rejects negative sizes, hence the floor of 0.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlUiRenderer::Draw(World& world, FontAtlas* font, unsigned atlasTexture, const std::function<void()>& uploadAtlas,
                        const GlShader& textShader, int textViewProjectionAt, int textAtlasAt, int textFieldAt) {
    auto* ui = world.findSystem<UiSystem>();
    if (!ui || ui->canvases().empty()) return;
    float w = float(world.screenWidth()), h = float(world.screenHeight());
    Matrix4x4 projection = PixelProjection(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, GLsizei(w), GLsizei(h));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    for (Canvas* canvas : ui->canvases()) {
        float scale = canvas->scaleFactor();
        ui->ForEachElement(*canvas, [&](UiRect& rect, const Rect& clip) {
            if (clip.width <= 0 || clip.height <= 0) return;
            Scissor(clip, scale);
            if (auto* image = rect.sceneObject().GetComponent<UiImage>(); image && image->isActiveAndEnabled()) {
                DrawImage(*image, rect, scale, projection);
            }
            auto* text = rect.sceneObject().GetComponent<UiText>();
            if (!font || !text || !text->isActiveAndEnabled() || text->color.a < kInvisible) return;
            DrawText(*text, rect, scale, *font);
            // DrawText empties the batch before anything else, so quads here belong to this
            // element alone; none means no text to draw.
            if (glyphs_->empty()) return;
            // Building the quads may have brought new glyphs into the atlas, so the upload has to
            // come after DrawText and before the draw that samples them.
            uploadAtlas();
            textShader.Use();
            textShader.SetMatrix4(textViewProjectionAt, projection.data());
            textShader.Set(textAtlasAt, kAtlasUnit);
            textShader.Set(textFieldAt, FontAtlas::kShaderField);
            glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
            glBindTexture(GL_TEXTURE_2D, atlasTexture);
            glyphs_->Draw();
        });
    }
    // A scissor left on would clip later clears and draws to the last element. Blending stays
    // enabled on return.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// The inset is the larger of the clamped radius and the border, rounded up, plus one. A 100 x 40
// sprite with radius 8 and border 2 gets 9, so the inside is 82 x 22, with strips of 100 x 9 below
// and above and 9 x 22 at the sides.
UiSpriteSplit SplitSprite(const Rect& px, float radius, float border, bool marked) {
    UiSpriteSplit split;
    // The outline shader's pixels are the plain fill wherever the distance to the outline is
    // over the radius and the border by more than its one pixel of smoothing.
    float inset = std::ceil(std::max(std::min(radius, 0.5f * std::min(px.width, px.height)), border)) + 1;
    // The insets must leave something between them: at 9 a height of 18 has no middle left, so the
    // sprite goes whole. A mark sits in the middle, which the plain shader cannot draw.
    if (marked || px.width <= 2 * inset || px.height <= 2 * inset) {
        split.edges[0] = px;
        split.edgeCount = 1;
        return split;
    }
    float x0 = px.x, x1 = px.x + inset, x2 = px.xMax() - inset, x3 = px.xMax();
    float y0 = px.y, y1 = px.y + inset, y2 = px.yMax() - inset, y3 = px.yMax();
    split.inside = Rect{x1, y1, x2 - x1, y2 - y1};
    // Bottom and top strips span the whole width; the side strips fill between them. The
    // strips and the inside share their edges exactly, so no pixel is drawn twice.
    split.edges[0] = Rect{x0, y0, x3 - x0, y1 - y0};
    split.edges[1] = Rect{x0, y2, x3 - x0, y3 - y2};
    split.edges[2] = Rect{x0, y1, x1 - x0, y2 - y1};
    split.edges[3] = Rect{x2, y1, x3 - x2, y2 - y1};
    split.edgeCount = 4;
    return split;
}

void GlUiRenderer::DrawImage(const UiImage& image, const UiRect& rect, float scaleFactor, const Matrix4x4& projection) {
    Color tint = image.color;
    if (auto* button = rect.sceneObject().GetComponent<UiButton>(); button && button->pressed()) tint = Times(tint, button->pressedTint);
    if (tint.a < kInvisible) return;
    const UiSprite& sprite = image.spriteData();
    Rect r = rect.CanvasRect();
    Rect px{r.x * scaleFactor, r.y * scaleFactor, r.width * scaleFactor, r.height * scaleFactor};
    if (px.width <= 0 || px.height <= 0) return;
    // Corners and borders grow with the picture, from its native size.
    float grow = std::min(px.width / std::max(sprite.width, 1.0f), px.height / std::max(sprite.height, 1.0f));
    // The smaller of the two ratios keeps corners round: a 32 x 32 sprite shown at 128 x 64 grows
    // by 2, turning a radius of 6 into 12.
    float radius = sprite.cornerRadius * grow, border = sprite.borderWidth * grow;
    UiSpriteSplit split = SplitSprite(px, radius, border, MarkCode(sprite.mark) != 0);
    // Each part keeps the texture coordinates of its place in the whole sprite.
    auto add = [&](const Rect& part, Color color) {
        const Vector3 corners[4] = {{part.x, part.y, 0}, {part.xMax(), part.y, 0}, {part.xMax(), part.yMax(), 0}, {part.x, part.yMax(), 0}};
        // The outline shader rebuilds its position from these and uSize, which is the whole
        // sprite's size. A left strip 9 pixels wide out of 100 therefore runs from u = 0 to 0.09,
        // not to 1.
        float u0 = (part.x - px.x) / px.width, u1 = (part.xMax() - px.x) / px.width;
        float v0 = (part.y - px.y) / px.height, v1 = (part.yMax() - px.y) / px.height;
        const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        quad_->AddQuad(corners, uvs, color);
    };
    // The plain shader has no fill uniform, so the fill is multiplied in here. A fully transparent
    // fill skips this step, yet the border is still drawn below.
    Color inside = Times(tint, sprite.fill);
    if (split.inside && inside.a >= kInvisible) {
        plain_->Use();
        plain_->SetMatrix4(plainViewProjectionAt_, projection.data());
        quad_->Clear();
        add(*split.inside, inside);
        quad_->Draw();
    }
    shader_->Use();
    shader_->SetMatrix4(viewProjectionAt_, projection.data());
    shader_->Set(sizeAt_, Vector2{px.width, px.height});
    shader_->Set(radiusAt_, radius);
    shader_->Set(borderAt_, border);
    shader_->Set(fillAt_, sprite.fill);
    shader_->Set(fill2At_, sprite.fill2);
    shader_->Set(borderColorAt_, sprite.border);
    shader_->Set(markAt_, MarkCode(sprite.mark));
    // The batch keeps its vertices after drawing, so without this the inside would be drawn a
    // second time.
    quad_->Clear();
    // Only the tint goes into the vertices, as the outline shader applies the fill and border
    // colours itself.
    for (int i = 0; i < split.edgeCount; ++i) add(split.edges[i], tint);
    quad_->Draw();
}

void GlUiRenderer::DrawText(UiText& text, const UiRect& rect, float scaleFactor, FontAtlas& font) {
    // Comes before the early return so that a text without glyphs leaves an empty batch, which
    // Draw tests for.
    glyphs_->Clear();
    const UiTextBlock& block = text.Layout();
    if (block.glyphs.empty()) return;
    UiRect::Frame frame = rect.ResolveFrame();
    Vector2 origin = text.LayoutOrigin();
    float em = float(text.fontSize);
    // Applies the element's frame, then the canvas scale: local x = 10 with offset 100, scale 2
    // and factor 1.5 gives (100 + 20) * 1.5 = 180.
    auto toPixels = [&](Vector2 local) {
        return Vector3{(frame.offset.x + frame.scale.x * local.x) * scaleFactor,
                       (frame.offset.y + frame.scale.y * local.y) * scaleFactor, 0};
    };
    for (const UiGlyph& g : block.glyphs) {
        Glyph glyph = font.Get(g.codepoint);
        if (!glyph.visible) continue;
        Vector2 pen = origin + g.pen;
        // Glyph boxes are in units of the font size: a glyph.max.x of 0.5 at size 24 ends 12 to
        // the right of the pen.
        Vector2 lo = pen + glyph.min * em, hi = pen + glyph.max * em;
        const Vector3 corners[4] = {toPixels(lo), toPixels({hi.x, lo.y}), toPixels(hi), toPixels({lo.x, hi.y})};
        const Vector2 uvs[4] = {glyph.uvMin, {glyph.uvMax.x, glyph.uvMin.y}, glyph.uvMax, {glyph.uvMin.x, glyph.uvMax.y}};
        glyphs_->AddQuad(corners, uvs, text.color);
    }
}

} // namespace gw
