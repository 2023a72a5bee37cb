// texgen: writes the game's base-colour textures as PNG files from code (docs/art-pipeline.md),
// as modelgen writes its models: every surface is reviewable source, no painting tool needed.
//
//   texgen OUTPUT_DIR        writes every texture as OUTPUT_DIR/<name>.png (256 x 256, RGB),
//                            and the normal maps of the textures with relief (tyre tread,
//                            brick, soil, paving, gravel) as OUTPUT_DIR/normal/<name>.png
//
// Every texture tiles seamlessly (its noise repeats with the image) and is made from integer
// hashes only, so the same source writes the same pixels on every machine. Textures meant
// to take a renderer's or a model part's colour (painted metal, plaster) are near white; the
// others carry their own colours and are used with a white colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "NormalMap.h"

namespace {

constexpr int kSize = 256;

struct Rgb {
    float r, g, b;
};
Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb Mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }
Rgb Hex(uint32_t v) { return {float(v >> 16 & 255) / 255, float(v >> 8 & 255) / 255, float(v & 255) / 255}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smooth(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
/// 0..1 from a lattice point.
float Rand(int x, int y, uint32_t seed) { return float(Hash(x, y, seed) & 0xffffff) / float(0xffffff); }

/// Value noise with `cells` lattice cells across the image, repeating with it; 0..1.
float Noise(float x, float y, int cells, uint32_t seed) {
    float s = float(cells) / kSize;
    float fx = x * s, fy = y * s;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) { return Rand(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

/// Octaves of noise from `cells` across, each twice as fine and half as strong; 0..1.
float Fbm(float x, float y, int cells, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, w = 1;
    for (int o = 0; o < octaves; ++o, cells *= 2, w *= 0.5f) {
        sum += Noise(x, y, cells, seed + uint32_t(o) * 101u) * w;
        weight += w;
    }
    return sum / weight;
}

/// Cellular noise, `cells` across, repeating: distance to the nearest and second-nearest
/// feature point (in cells) and the nearest one's id.
struct Cell {
    float d1, d2;
    uint32_t id;
};
Cell Worley(float x, float y, int cells, uint32_t seed) {
    float s = float(cells) / kSize;
    float fx = x * s, fy = y * s;
    int cx = int(std::floor(fx)), cy = int(std::floor(fy));
    Cell best{9, 9, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = cx + i, gy = cy + j;
            int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
            float px = float(gx) + Rand(wx, wy, seed), py = float(gy) + Rand(wx, wy, seed + 7);
            float d = std::hypot(px - fx, py - fy);
            if (d < best.d1) best = {d, best.d1, Hash(wx, wy, seed + 13)};
            else if (d < best.d2) best.d2 = d;
        }
    return best;
}

struct Texture {
    const char* name;
    std::function<Rgb(float x, float y)> pixel;  ///< x right, y down, in pixels
};

// ---- surfaces ------------------------------------------------------------------------

/// Cracks: thin dark lines along the edges of large cells.
float Cracks(float x, float y, int cells, uint32_t seed, float width) {
    float wobble = (Fbm(x, y, 16, 3, seed + 3) - 0.5f) * 10;
    Cell c = Worley(x + wobble, y - wobble, cells, seed);
    float edge = (c.d2 - c.d1) * kSize / float(cells);  // in pixels from the cells' border
    bool cracked = (c.id & 3) != 0;                     // not every border is cracked
    return cracked ? 1 - Smooth(0, width, edge) : 0;
}

Rgb Asphalt(float x, float y) {
    float grain = Rand(int(x), int(y), 1);
    float patch = Fbm(x, y, 4, 4, 2);
    Rgb base = Mix(Hex(0x3a3a3d), Hex(0x4a4947), Smooth(0.35f, 0.75f, patch));  // wear: lighter, greyer
    base = base * (0.88f + 0.24f * Fbm(x, y, 32, 3, 3));
    if (grain > 0.93f) base = Mix(base, Hex(0x6d6a66), (grain - 0.93f) * 10);  // aggregate
    if (grain < 0.04f) base = base * 0.7f;
    float crack = Cracks(x, y, 3, 4, 1.6f);
    return Mix(base, Hex(0x1c1c1e), crack * 0.85f);
}

/// Asphalt with painted lines along v: solid edge lines and a dashed centre line, the paint
/// worn where wheels run.
Rgb RoadLines(float x, float y) {
    Rgb a = Asphalt(x, y);
    float u = x / kSize;
    bool edge = (u > 0.05f && u < 0.08f) || (u > 0.92f && u < 0.95f);
    bool centre = std::fabs(u - 0.5f) < 0.015f && std::fmod(y, 128.0f) < 72;
    if (!edge && !centre) return a;
    float wear = Smooth(0.45f, 0.75f, Fbm(x, y, 16, 3, 9));
    return Mix(Hex(0xe8e6dc), a, wear * 0.7f);
}

Rgb Concrete(float x, float y) {
    float f = Fbm(x, y, 4, 5, 20);
    Rgb base = Mix(Hex(0x9a9892), Hex(0xb4b1a8), f);
    float stain = Smooth(0.6f, 0.85f, Fbm(x, y, 3, 3, 21));
    base = Mix(base, Hex(0x7d7a72), stain * 0.5f);
    float pore = Rand(int(x), int(y), 22);
    if (pore > 0.985f) base = base * 0.65f;
    // Formwork joints: a panel a tile across, tie holes at its corners.
    float jx = std::fmod(x, 128.0f), jy = std::fmod(y, 256.0f);
    if (jx < 1.5f || jy < 1.5f) base = base * 0.8f;
    if (std::hypot(std::fmod(x + 32, 64.0f) - 32, std::fmod(y + 32, 128.0f) - 32) < 2.5f) base = base * 0.55f;
    return base;
}

/// Kerb stones along u: each a quarter of the tile long, bevelled joints, a worn top edge.
Rgb Kerb(float x, float y) {
    Rgb base = Mix(Hex(0xa6a39b), Hex(0xc2beb3), Fbm(x, y, 8, 4, 30));
    int stone = int(x / 64);
    base = base * (0.92f + 0.12f * Rand(stone, 0, 31));
    float jx = std::fmod(x, 64.0f);
    if (jx < 2 || jx > 62) base = base * 0.6f;
    if (y < 24) base = base * (0.85f + 0.15f * Fbm(x, y, 32, 2, 32));  // the top face, scuffed
    if (std::fabs(y - 24) < 1.5f) base = base * 0.75f;                // the arris
    if (Rand(int(x), int(y), 33) > 0.99f) base = base * 0.7f;
    return base;
}

/// Square paving slabs, four across, each its own shade, with sanded joints.
Rgb Paving(float x, float y) {
    int sx = int(x / 64), sy = int(y / 64);
    float shade = Rand(sx, sy, 40);
    Rgb base = Mix(Hex(0xa8a49c), Hex(0xc4bdb0), shade);
    base = base * (0.9f + 0.2f * Fbm(x, y, 16, 3, 41));
    if (Rand(int(x), int(y), 42) > 0.97f) base = base * 0.85f;
    float jx = std::fmod(x, 64.0f), jy = std::fmod(y, 64.0f);
    float joint = std::min({jx, 64 - jx, jy, 64 - jy});
    if (joint < 1.5f) base = Hex(0x6e6a62) * (0.9f + 0.2f * Rand(int(x), int(y), 43));
    else if (joint < 3) base = base * 0.88f;
    return base;
}

Rgb Grass(float x, float y) {
    float f = Fbm(x, y, 8, 4, 50);
    Rgb base = Mix(Hex(0x3f6a2b), Hex(0x5f8a38), f);
    float dry = Smooth(0.62f, 0.8f, Fbm(x, y, 3, 3, 51));
    base = Mix(base, Hex(0x8a8a4a), dry * 0.6f);
    // Blades: short vertical streaks of light and shade.
    float blade = Noise(x * 4, y * 0.7f, 256, 52);
    base = base * (0.78f + 0.4f * blade);
    if (Rand(int(x), int(y), 53) > 0.995f) base = Hex(0xd8d4a0);  // a flower or a seed head
    return base;
}

Rgb Sand(float x, float y) {
    Rgb base = Mix(Hex(0xc9b48a), Hex(0xdcc89e), Fbm(x, y, 4, 4, 60));
    float ripple = std::sin((y + Fbm(x, y, 4, 3, 61) * 60) * 0.2f) * 0.5f + 0.5f;
    base = base * (0.93f + 0.08f * ripple);
    float grain = Rand(int(x), int(y), 62);
    base = base * (0.9f + 0.18f * grain);
    if (grain > 0.992f) base = Hex(0x8a7a5c);
    return base;
}

Rgb Soil(float x, float y) {
    float clods = Fbm(x, y, 16, 4, 70);
    Rgb base = Mix(Hex(0x4a3526), Hex(0x6e4f36), clods);
    base = Mix(base, Hex(0x3a2a1e), Smooth(0.55f, 0.75f, Fbm(x, y, 4, 3, 71)) * 0.5f);  // damp patches
    Cell c = Worley(x, y, 24, 72);
    if ((c.id & 15) == 0 && c.d1 < 0.22f)  // a stone here and there, half buried
        base = Mix(base, Mix(Hex(0x6e665c), Hex(0x8a8072), float(c.id >> 8 & 255) / 255) * (1.1f - c.d1), 0.7f);
    return base * (0.9f + 0.15f * Rand(int(x), int(y), 73));
}

Rgb Gravel(float x, float y) {
    Cell c = Worley(x, y, 40, 80);
    float tone = float(c.id >> 4 & 255) / 255;
    Rgb stone = Mix(Hex(0x6e6a64), Hex(0xaaa398), tone);
    if ((c.id & 3) == 0) stone = Mix(stone, Hex(0x8a7560), 0.5f);  // a few rust-brown pebbles
    float edge = Smooth(0.0f, 0.25f, c.d2 - c.d1);                  // gaps between stones in shade
    float dome = 1.15f - c.d1 * 0.7f;                               // lit on top
    return Mix(Hex(0x2e2b28), stone * dome, edge);
}

/// Running-bond bricks, `rows` courses a tile, with recessed mortar.
Rgb BrickAt(float x, float y, int rows) {
    float h = float(kSize) / float(rows), w = h * 2.8f;
    int row = int(y / h);
    float ox = row % 2 ? w / 2 : 0;
    int col = int(std::floor((x + ox) / w));
    float bx = std::fmod(x + ox, w), by = std::fmod(y, h);
    float mortar = std::min({bx, w - bx, by, h - by});
    Rgb brick = Mix(Hex(0x8c3f2c), Hex(0xa85a3c), Rand(col, row, 90));
    if (Rand(col, row, 91) > 0.85f) brick = Mix(brick, Hex(0x5a2c22), 0.5f);
    brick = brick * (0.85f + 0.25f * Fbm(x, y, 32, 2, 92));
    Rgb mortarColour = Hex(0xb8b0a0) * (0.9f + 0.15f * Rand(int(x), int(y), 93));
    return mortar < 1.6f ? mortarColour : brick;
}
Rgb Brick(float x, float y) { return BrickAt(x, y, 16); }

/// A storey's window on a façade tile of four by four: a frame, glass with the sky's
/// reflection and a sill below. Returns false outside the window.
bool Window(float x, float y, Rgb frame, Rgb* out) {
    float cx = std::fmod(x, 64.0f), cy = std::fmod(y, 64.0f);
    if (cx < 14 || cx > 50 || cy < 10 || cy > 48) {
        if (cx >= 12 && cx <= 52 && cy > 48 && cy < 53) {  // sill
            *out = Hex(0xd8d4cc) * (cy > 51 ? 0.7f : 1.0f);
            return true;
        }
        return false;
    }
    if (cx < 17 || cx > 47 || cy < 13 || cy > 45 || std::fabs(cx - 32) < 1.5f) {
        *out = frame;
        return true;
    }
    float sky = (cy - 13) / 32;
    Rgb glass = Mix(Hex(0x9ab8d0), Hex(0x3c5266), sky);
    float glint = std::fabs(std::fmod(cx + cy * 0.6f, 40.0f) - 20) < 3 ? 0.15f : 0;  // a diagonal highlight
    *out = glass + Rgb{glint, glint, glint};
    return true;
}

/// Plaster façade, near white (the building's colour tints it), four windows by four storeys.
Rgb FacadePlaster(float x, float y) {
    Rgb out;
    if (Window(x, y, Hex(0xf2f0ea), &out)) return out;
    Rgb wall = Hex(0xeeeae2) * (0.92f + 0.1f * Fbm(x, y, 16, 4, 100));
    float streak = Smooth(0.6f, 0.9f, Noise(x * 8, y * 0.5f, 64, 101)) * Smooth(40, 64, std::fmod(y, 64.0f));
    wall = wall * (1 - 0.08f * streak);  // rain streaks under the sills
    if (std::fmod(y, 64.0f) > 60) wall = wall * 0.9f;  // the storey's band
    return wall;
}

Rgb FacadeBrick(float x, float y) {
    Rgb out;
    if (Window(x, y, Hex(0xe8e4da), &out)) return out;
    float cx = std::fmod(x, 64.0f), cy = std::fmod(y, 64.0f);
    if (cx >= 12 && cx <= 52 && cy >= 5 && cy < 10) return Hex(0xb0a898) * (0.9f + 0.1f * Rand(int(x), int(y), 110));  // lintel
    return BrickAt(x, y, 32);
}

/// Concrete panels with wide glass bands: an office block's face, light grey to be tinted.
Rgb FacadeOffice(float x, float y) {
    float cy = std::fmod(y, 64.0f), cx = std::fmod(x, 32.0f);
    if (cy > 14 && cy < 52) {
        if (cx < 2) return Hex(0x505860);  // mullion
        float sky = (cy - 14) / 38;
        Rgb glass = Mix(Hex(0xa8c4da), Hex(0x34485c), sky);
        float glint = std::fabs(std::fmod(x + cy * 0.8f, 96.0f) - 48) < 5 ? 0.12f : 0;
        return glass * (0.94f + 0.08f * Rand(int(x / 32), int(y / 64), 120)) + Rgb{glint, glint, glint};
    }
    Rgb panel = Hex(0xdedcd6) * (0.9f + 0.1f * Fbm(x, y, 16, 3, 121));
    if (std::fmod(x, 64.0f) < 1.2f || std::fabs(cy - 14) < 1.2f) panel = panel * 0.75f;
    return panel;
}

/// A flat roof: bitumen sheets with lapped seams, gravel patches, a parapet round the tile.
Rgb Roof(float x, float y) {
    Rgb base = Mix(Hex(0x3c3a3a), Hex(0x54504c), Fbm(x, y, 8, 4, 130));
    if (std::fmod(y, 64.0f) < 2) base = base * 0.7f;
    if (Rand(int(x), int(y), 131) > 0.9f) base = base * 1.25f;
    float rim = std::min({x, kSize - x, y, kSize - y});
    if (rim < 8) base = Hex(0x9a968e) * (rim < 2 ? 0.8f : 1.0f);
    // A ventilation box and a hatch.
    if (x > 150 && x < 190 && y > 60 && y < 90) base = Hex(0x8c9094) * (y < 64 ? 1.2f : 1.0f);
    if (x > 60 && x < 92 && y > 160 && y < 192) base = Hex(0x6c7074) * ((x < 64 || y < 164) ? 1.3f : 1.0f);
    return base;
}

/// Glass: the sky and the ground mirrored, with a streak of light across.
Rgb Glass(float x, float y) {
    float v = y / kSize;
    Rgb sky = v < 0.55f ? Mix(Hex(0xc8dcec), Hex(0x6a88a4), v / 0.55f) : Mix(Hex(0x3a4654), Hex(0x2a3038), (v - 0.55f) / 0.45f);
    float streak = Smooth(18, 0, std::fabs(std::fmod(x + y * 0.7f, 160.0f) - 80));
    return sky + Rgb{0.18f, 0.18f, 0.18f} * streak;
}

/// Tyre rubber: u across the tread, v round the tyre. Chevron blocks cut by grooves, the
/// shoulders plain.
Rgb Tyre(float x, float y) {
    float u = x / kSize;
    Rgb rubber = Hex(0x1e1e20) * (0.9f + 0.15f * Fbm(x, y, 32, 2, 140));
    if (u < 0.1f || u > 0.9f) return rubber * 1.2f;
    float across = std::fabs(u - 0.5f) * kSize;
    float phase = std::fmod(y + across * 0.9f, 32.0f);
    bool groove = phase < 7 || std::fabs(u - 0.5f) < 0.02f;
    return groove ? Hex(0x0c0c0d) : rubber * (phase < 10 ? 1.35f : 1.0f);  // the blocks' leading edges catch light
}

/// Painted metal, near white for the part's colour: orange-peel, scratches through to
/// primer, grime gathered low.
Rgb MetalPaint(float x, float y) {
    Rgb base = Rgb{0.97f, 0.97f, 0.97f} * (0.95f + 0.05f * Fbm(x, y, 32, 3, 150));
    float grime = Smooth(0.55f, 0.95f, y / kSize) * Fbm(x, y, 8, 3, 151);
    base = base * (1 - 0.3f * grime);
    float scratch = Noise(x * 0.3f, y * 6, 32, 152);
    if (scratch > 0.93f && Fbm(x, y, 4, 2, 153) > 0.55f) base = Hex(0x8a8880);
    return base;
}

/// Bare steel: brushed streaks along u, a little rust in patches.
Rgb MetalBare(float x, float y) {
    float brush = Noise(x * 0.1f, y * 4, 64, 160);
    Rgb base = Mix(Hex(0x8c9096), Hex(0xb4b8bc), brush) * (0.92f + 0.1f * Fbm(x, y, 8, 3, 161));
    float rust = Smooth(0.68f, 0.85f, Fbm(x, y, 6, 4, 162));
    return Mix(base, Hex(0x8a5a38), rust * 0.6f);
}

/// Chequer plate for decks and steps: raised diagonal bars in a grid, grey steel.
Rgb MetalTread(float x, float y) {
    Rgb base = MetalBare(x, y) * 0.8f;
    float cx = std::fmod(x, 32.0f) - 16, cy = std::fmod(y, 32.0f) - 16;
    bool odd = (int(x / 32) + int(y / 32)) % 2;
    float a = odd ? cx + cy : cx - cy, b = odd ? cx - cy : cx + cy;
    if (std::fabs(a) < 3.5f && std::fabs(b) < 14) return base * (a < 0 ? 1.35f : 1.1f);
    return base;
}

/// Hazard stripes: yellow and black at 45 degrees, eight across, chipped.
Rgb Hazard(float x, float y) {
    bool yellow = std::fmod(x + y, 64.0f) < 32;
    Rgb c = yellow ? Hex(0xf0c020) : Hex(0x1c1c1c);
    c = c * (0.9f + 0.12f * Fbm(x, y, 16, 3, 170));
    if (Fbm(x, y, 24, 3, 171) > 0.72f) c = Hex(0x8a8a86);  // chipped to the metal
    return c;
}

/// Wood: planks along u for load beds and pallets.
Rgb Wood(float x, float y) {
    int plank = int(y / 32);
    float grain = Noise(x * 0.15f, y * 3 + float(plank) * 40, 64, 180);
    Rgb base = Mix(Hex(0x7a5634), Hex(0x9c7048), grain) * (0.85f + 0.2f * Rand(plank, 0, 181));
    if (std::fmod(y, 32.0f) < 1.5f) base = base * 0.45f;
    return base;
}

/// A plain emblem for doors and booms: an orange disc on white, a dark hill and a shovel's
/// blade across it.
Rgb DecalEmblem(float x, float y) {
    float dx = x - 128, dy = y - 128, r = std::hypot(dx, dy);
    Rgb white = Hex(0xf4f2ec);
    if (r > 110) return white;
    if (r > 100) return Hex(0x2a2a2e);
    if (dy > 20 - 0.004f * dx * dx) return Hex(0x2a2a2e);               // the hill
    if (dy > -60 && dy < -20 && dx > -70 + (dy + 60) * 0.5f && dx < 30) return white;  // the blade
    return Hex(0xf08c1e);
}

/// Warning chevrons for the backs of machines: red and white.
Rgb DecalChevron(float x, float y) {
    bool red = std::fmod(std::fabs(x - 128) + y, 64.0f) < 32;
    return (red ? Hex(0xd02020) : Hex(0xf2f2f2)) * (0.94f + 0.08f * Fbm(x, y, 16, 2, 190));
}

// Relief for the normal maps, in texels of height, following the colour textures' shapes.

/// Tyre tread: the blocks stand proud of the grooves, with rounded edges; the shoulders are
/// at the blocks' height.
float TyreHeight(float x, float y) {
    float u = x / kSize;
    if (u < 0.1f || u > 0.9f) return 4 + 0.3f * Fbm(x, y, 32, 2, 140);
    float across = std::fabs(u - 0.5f) * kSize;
    float phase = std::fmod(y + across * 0.9f, 32.0f);
    float block = Smooth(6, 9, phase) * Smooth(32, 29, phase) * Smooth(0.02f, 0.03f, std::fabs(u - 0.5f));
    return 4 * block + 0.3f * Fbm(x, y, 32, 2, 140);
}

float BrickHeight(float x, float y) {
    const int rows = 16;
    float h = float(kSize) / float(rows), w = h * 2.8f;
    int row = int(y / h);
    float ox = row % 2 ? w / 2 : 0;
    float bx = std::fmod(x + ox, w), by = std::fmod(y, h);
    float mortar = std::min({bx, w - bx, by, h - by});
    return 2.5f * Smooth(1.0f, 2.6f, mortar) + 1.2f * Fbm(x, y, 32, 2, 92);
}

float SoilHeight(float x, float y) {
    float h = 10 * Fbm(x, y, 16, 4, 70);
    Cell c = Worley(x, y, 24, 72);
    if ((c.id & 15) == 0 && c.d1 < 0.22f) h += 3 * Smooth(0.22f, 0.1f, c.d1);
    return h;
}

float PavingHeight(float x, float y) {
    float jx = std::fmod(x, 64.0f), jy = std::fmod(y, 64.0f);
    float joint = std::min({jx, 64 - jx, jy, 64 - jy});
    return 2 * Smooth(1.0f, 3.5f, joint) + 0.8f * Fbm(x, y, 16, 3, 41);
}

float GravelHeight(float x, float y) {
    Cell c = Worley(x, y, 40, 80);
    float gap = Smooth(0.0f, 0.25f, c.d2 - c.d1);
    return 4 * gap * std::sqrt(std::max(0.0f, 1 - c.d1 * c.d1 * 0.8f));
}

struct Relief {
    const char* name;  ///< the colour texture it belongs to
    float (*height)(float x, float y);
};

const Relief kReliefs[] = {
    {"tyre", TyreHeight}, {"brick", BrickHeight}, {"soil", SoilHeight}, {"paving", PavingHeight}, {"gravel", GravelHeight},
};

const Texture kTextures[] = {
    {"asphalt", Asphalt},
    {"road-lines", RoadLines},
    {"kerb", Kerb},
    {"paving", Paving},
    {"grass", Grass},
    {"sand", Sand},
    {"soil", Soil},
    {"gravel", Gravel},
    {"concrete", Concrete},
    {"brick", Brick},
    {"facade-plaster", FacadePlaster},
    {"facade-brick", FacadeBrick},
    {"facade-office", FacadeOffice},
    {"roof", Roof},
    {"glass", Glass},
    {"tyre", Tyre},
    {"metal-paint", MetalPaint},
    {"metal-bare", MetalBare},
    {"metal-tread", MetalTread},
    {"hazard", Hazard},
    {"wood", Wood},
    {"decal-emblem", DecalEmblem},
    {"decal-chevron", DecalChevron},
};

/// Writes kSize × kSize RGB rows as a PNG file, saying so.
bool WritePng(const std::vector<uint8_t>& rgb, const std::filesystem::path& file) {
    if (!stbi_write_png(file.string().c_str(), kSize, kSize, 3, rgb.data(), kSize * 3)) {
        std::fprintf(stderr, "texgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("texgen: %s\n", file.string().c_str());
    return true;
}

bool Write(const Texture& t, const std::filesystem::path& dir) {
    std::vector<uint8_t> rgb(size_t(kSize) * kSize * 3);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgb c = t.pixel(float(x) + 0.5f, float(y) + 0.5f);
            uint8_t* p = &rgb[(size_t(y) * kSize + size_t(x)) * 3];
            p[0] = uint8_t(std::lround(Clamp01(c.r) * 255));
            p[1] = uint8_t(std::lround(Clamp01(c.g) * 255));
            p[2] = uint8_t(std::lround(Clamp01(c.b) * 255));
        }
    return WritePng(rgb, dir / (std::string(t.name) + ".png"));
}

/// Writes a relief's normal map, linear RGB, as dir/<name>.png.
bool WriteNormals(const Relief& r, const std::filesystem::path& dir) {
    auto normals = texgen::NormalsFromHeights(kSize, [&](int x, int y) { return r.height(float(x) + 0.5f, float(y) + 0.5f); });
    std::vector<uint8_t> rgb(normals.size() * 3);
    for (size_t i = 0; i < normals.size(); ++i) texgen::EncodeNormal(normals[i], &rgb[i * 3]);
    return WritePng(rgb, dir / (std::string(r.name) + ".png"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path normals = std::filesystem::path(argv[1]) / "normal";
    std::error_code failed;
    std::filesystem::create_directories(normals, failed);
    if (failed) {
        std::fprintf(stderr, "texgen: cannot make %s: %s\n", normals.string().c_str(), failed.message().c_str());
        return 1;
    }
    for (const Texture& t : kTextures)
        if (!Write(t, argv[1])) return 1;
    for (const Relief& r : kReliefs)
        if (!WriteNormals(r, normals)) return 1;
    return 0;
}
