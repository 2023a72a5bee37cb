// What the desktop renderer builds on the CPU: primitive meshes, the glyph atlas, models.
// Built only with the desktop front end.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <filesystem>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/FontAtlas.h"
#include "platform/desktop/GltfModel.h"
#include "platform/desktop/MeshData.h"
#include "platform/desktop/TextLayout.h"

namespace gw {

namespace {

// A TrueType collection holds several faces in one file, so each load also names a face index. The
// tests that need glyphs stop at their first assertion if the font is not installed at this path.
const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct Shape {
    const char* name;
    std::function<MeshData()> make;
    Vector3 extent;  ///< expected size of the bounding box
};

TEST(DesktopPrimitives, EachShapeFillsItsUnitBoxWithUnitNormalsAndValidTriangles) {
    const Shape shapes[] = {
        {"box", [] { return Primitives::Box(); }, {1, 1, 1}},
        {"cylinder", [] { return Primitives::Cylinder(); }, {1, 1, 1}},
        {"sphere", [] { return Primitives::Sphere(); }, {1, 1, 1}},
        {"plane", [] { return Primitives::Plane(); }, {1, 0, 1}},
        // A capsule is built for its proportions: radius 0.5 and height 2 like a pill.
        {"capsule", [] { return Primitives::Capsule(0.5f, 2.0f); }, {1, 2, 1}},
    };
    for (const Shape& s : shapes) {
        MeshData m = s.make();
        ASSERT_FALSE(m.indices.empty()) << s.name;
        EXPECT_EQ(m.indices.size() % 3, 0u) << s.name;
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << s.name;
        // The corners start reversed and far outside the shapes, so the first vertex replaces both
        // and no shape can keep a starting value.
        Vector3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
        for (const MeshVertex& v : m.vertices) {
            lo = Vector3::Min(lo, v.position);
            hi = Vector3::Max(hi, v.position);
            EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f) << s.name;
        }
        Vector3 size = hi - lo;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], s.extent[a], 1e-3f) << s.name << " axis " << a;
        // hi + lo is twice the centre, so the tolerance lets the centre sit at most 0.0005 from
        // the origin. The size check alone would pass a box shifted as a whole.
        EXPECT_NEAR((hi + lo).magnitude(), 0.0f, 1e-3f) << s.name << " is centred";
    }
}

// The sign of normal · position tells outward from inward only because these shapes are convex and
// centred on the origin. The small negative bound allows for rounding. A plane is left out: it
// passes through the origin, so its positions are at right angles to its normal and the product
// says nothing.
TEST(DesktopPrimitives, NormalsPointOutwardFromTheCentre) {
    // The renderer lights the side facing the camera, but a normal pointing inward would
    // still light a sphere from the wrong side.
    for (const MeshData& m : {Primitives::Box(), Primitives::Sphere(), Primitives::Cylinder(),
                              Primitives::Capsule(0.25f, 1.0f)})
        for (const MeshVertex& v : m.vertices) ASSERT_GE(Vector3::Dot(v.normal, v.position), -1e-5f);
}

// Back faces are culled only on meshes this calls closed, and with the winding it leaves: a
// wrong answer shows as holes, or as the far side of a shape drawn over its near side.
TEST(DesktopPrimitives, OnlyClosedOutwardFacingMeshesAreCulledAndAllWindLikeTheBox) {
    auto withoutTheTop = [] {
        MeshData m = Primitives::Box();
        // Relies on the order in which Box() lists its faces, six indices each: 12 to 17 are the
        // third face's two triangles. The vertices stay, so the mesh is open only by its indices.
        m.indices.erase(m.indices.begin() + 12, m.indices.begin() + 18);  // the +Y face's two triangles
        return m;
    };
    // A fan's quad that repeats its centre (as model tools build a cylinder's ends) adds a
    // triangle without area: dropped, and the box stays closed.
    auto withAnEmptyTriangle = [] {
        MeshData m = Primitives::Box();
        // Corners 0, 1, 1 span no area. Inserting at 6, a multiple of three, keeps the later
        // indices grouped into their own triangles.
        m.indices.insert(m.indices.begin() + 6, {0, 1, 1});
        return m;
    };
    // Turns the normals of vertices [from, to) round and leaves positions and indices alone, so
    // the surface still has no gaps and only the normals contradict it. The end is clamped to the
    // vertex count.
    auto normalsInverted = [](size_t from, size_t to) {
        MeshData m = Primitives::Box();
        for (size_t i = from; i < std::min(to, m.vertices.size()); ++i) m.vertices[i].normal = m.vertices[i].normal * -1.0f;
        return m;
    };
    // closed is the answer expected from OrientForCulling. Besides open surfaces, it is false for
    // meshes without gaps whose normals point inward, even on one face, since their outside cannot
    // be told reliably.
    const struct {
        const char* what;
        MeshData mesh;
        bool closed;
    } cases[] = {
        {"box", Primitives::Box(), true},
        {"box with a triangle without area", withAnEmptyTriangle(), true},
        {"cylinder", Primitives::Cylinder(), true},
        {"sphere (wound the other way round as built)", Primitives::Sphere(), true},
        {"coarse sphere", Primitives::Sphere(8, 16), true},
        {"capsule", Primitives::Capsule(0.5f, 2.0f), true},
        {"plane (seen from both sides)", Primitives::Plane(), false},
        {"box without its top", withoutTheTop(), false},
        {"box with every normal inward", normalsInverted(0, 24), false},
        {"box with one face's normals inward", normalsInverted(8, 12), false},
    };
    for (const auto& c : cases) {
        // OrientForCulling edits the mesh it is given, dropping and rewinding triangles, so it
        // works on a copy of the const case.
        MeshData m = c.mesh;
        EXPECT_EQ(OrientForCulling(m), c.closed) << c.what;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                             &v = m.vertices[m.indices[t + 2]];
            // The cross product of two edges is as long as twice the triangle's area, and its
            // direction follows the winding. The area check runs before the skip for open meshes,
            // so empty triangles must be gone from those too.
            Vector3 g = Vector3::Cross(b.position - a.position, v.position - a.position);
            ASSERT_GT(g.sqrMagnitude(), 1e-14f) << c.what << " keeps triangle " << t / 3 << ", which has no area";
            if (!c.closed) continue;
            // The winding kept is the one whose cross product points against the normals. Corners
            // (0,0,0), (1,0,0), (0,1,0) give (0,0,1), so that order passes only with normals
            // towards -Z. The three normals are summed because they differ on curved shapes; only
            // the sign counts.
            ASSERT_LT(Vector3::Dot(g, a.normal + b.normal + v.normal), 0.0f) << c.what << " triangle " << t / 3;
        }
    }
}

TEST(DesktopFontAtlas, TheGamesLatinAndChineseTextsHaveGlyphs) {
    std::string why;
    auto atlas = FontAtlas::Load(kFont, 0, &why);
    ASSERT_TRUE(atlas) << why;
    // Keyed by one corner of each glyph's atlas rectangle. A character that comes up again, such
    // as 0 or e, must return the same corner and so adds nothing.
    std::set<std::pair<float, float>> places;
    for (char32_t c : std::u32string(U"进度: 免费获取加油 Level 50,000")) {
        EXPECT_TRUE(atlas->HasGlyph(c)) << "U+" << std::hex << uint32_t(c);
        Glyph g = atlas->Get(c);
        EXPECT_GT(g.advance, 0.0f);
        // A blank still has an advance, checked above, because it moves the pen; it has no
        // rectangle to compare.
        if (c == U' ') {
            EXPECT_FALSE(g.visible) << "a blank draws nothing";
            continue;
        }
        ASSERT_TRUE(g.visible);
        EXPECT_LT(g.min.x, g.max.x);
        EXPECT_LT(g.min.y, g.max.y);
        places.insert({g.uvMin.x, g.uvMax.y});
    }
    // The text has 16 different visible characters and one blank, so glyphCount() must be 17. Two
    // glyphs sharing a corner, or a repeat stored twice, would break the equality.
    EXPECT_EQ(places.size(), atlas->glyphCount() - 1) << "every visible glyph has its own place; the blank none";
    // Taking the range of changed rows also clears it, so the second call comes back empty until a
    // new glyph is rendered. The last Get asks for a character already in the atlas and must leave
    // it empty.
    auto rows = atlas->TakeDirtyRows();
    ASSERT_TRUE(rows);
    EXPECT_LT(rows->first, rows->second);
    EXPECT_FALSE(atlas->TakeDirtyRows()) << "nothing new since";
    atlas->Get(U'进');
    EXPECT_FALSE(atlas->TakeDirtyRows()) << "a glyph is rendered once";
}

TEST(DesktopFontAtlas, GlyphsSitOnTheBaselineInEm) {
    std::string why;
    auto atlas = FontAtlas::Load(kFont, 0, &why);
    ASSERT_TRUE(atlas) << why;
    // Glyph boxes are in em with y upward and the baseline at 0, so a part below the line has a
    // negative min.y.
    Glyph x = atlas->Get(U'x'), g = atlas->Get(U'g'), han = atlas->Get(U'加');
    EXPECT_GT(x.min.y, -0.2f) << "x rests on the baseline (within the distance-field margin)";
    EXPECT_LT(g.min.y, x.min.y) << "g descends below it";
    EXPECT_GT(han.advance, x.advance) << "Chinese glyphs are full width";
    EXPECT_GT(atlas->lineHeight(), atlas->ascent());
    EXPECT_LT(atlas->descent(), 0.0f);
}

TEST(DesktopFontAtlas, AMissingOrBrokenFontIsAClearError) {
    // One string collects the message of each failing load. Each check looks for different words,
    // so text left over from the previous failure cannot satisfy it.
    std::string why;
    EXPECT_FALSE(FontAtlas::Load("/nonexistent/font.ttf", 0, &why));
    EXPECT_NE(why.find("font /nonexistent/font.ttf: cannot open"), std::string::npos) << why;
    std::string fifo = testing::TempDir() + "/font-fifo.ttf";
    // mkfifo fails if the path already exists, for instance after a run that was cut short.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for reading normally blocks until something opens it for writing. Nothing
    // does here, so a loader that simply opened the path would hang the test run.
    EXPECT_FALSE(FontAtlas::Load(fifo, 0, &why)) << "a FIFO in a font's place is refused, never waited on";
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    std::filesystem::remove(fifo);
    std::string junk = testing::TempDir() + "/not-a-font.ttf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(junk) << "this is not a font";
    EXPECT_FALSE(FontAtlas::Load(junk, 0, &why));
    EXPECT_NE(why.find("not a TrueType font"), std::string::npos) << why;
    // The file itself is good here; only the face index is out of range, and the message must say
    // so rather than blame the font.
    EXPECT_FALSE(FontAtlas::Load(kFont, 9, &why));
    EXPECT_NE(why.find("has no face 9"), std::string::npos) << why;
}

/// The box around laid-out glyph quads.
struct Box {
    // Starts reversed so the first quad sets both corners. With no quads, min stays greater than
    // max.
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    explicit Box(const std::vector<GlyphQuad>& quads) {
        for (const GlyphQuad& q : quads) {
            min = {std::min(min.x, q.min.x), std::min(min.y, q.min.y)};
            max = {std::max(max.x, q.max.x), std::max(max.y, q.max.y)};
        }
    }
};

TEST(DesktopTextLayout, TheAnchorPointOfTheBlockSitsAtTheOrigin) {
    std::string why;
    auto font = FontAtlas::Load(kFont, 0, &why);
    ASSERT_TRUE(font) << why;
    TextMesh mesh;
    mesh.text = "进度: 2 / 5";
    mesh.fontSize = 100;  // one em is one world unit
    std::vector<GlyphQuad> quads;
    // Glyph outlines sit inside the block by their bearings and the distance-field margin,
    // so positions are checked to within a quarter em.
    constexpr float kSlack = 0.25f;
    struct Case {
        TextAnchor anchor;
        float x, y;  ///< where the origin lies in the block: 0 left/bottom, 0.5 middle, 1 right/top
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 1},   {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 0},
        {TextAnchor::UpperCenter, 0.5f, 1}, {TextAnchor::MiddleLeft, 0, 0.5f},
    };
    for (const Case& c : cases) {
        mesh.anchor = c.anchor;
        // The same vector serves all five anchors, so the count of 6 also shows that Build
        // replaces the old quads instead of appending to them.
        TextLayout::Build(*font, mesh, quads);
        ASSERT_EQ(quads.size(), 6u) << "one quad per visible glyph, none for blanks";
        Box b(quads);
        // Picks the point at fraction c.x, c.y of the box and expects it at the origin. For
        // LowerRight (1, 0) that is max.x and min.y; for MiddleCenter it is the midpoint of both
        // axes.
        EXPECT_NEAR(b.min.x + (b.max.x - b.min.x) * c.x, 0.0f, kSlack) << int(c.anchor);
        EXPECT_NEAR(b.min.y + (b.max.y - b.min.y) * c.y, 0.0f, kSlack) << int(c.anchor);
    }
}

TEST(DesktopTextLayout, LinesBreakAtNewlinesAndAlignToEachOther) {
    std::string why;
    auto font = FontAtlas::Load(kFont, 0, &why);
    ASSERT_TRUE(font) << why;
    TextMesh mesh;
    // Quad 0 is the first line and quads 1 to 3 the second. The same character begins and ends
    // both lines, so its bearings cancel when edges are compared and the tolerance can be 1e-4,
    // not a quarter em.
    mesh.text = "加\n加油加";
    mesh.fontSize = 100;
    mesh.lineSpacing = 2;
    std::vector<GlyphQuad> quads;
    mesh.alignment = TextAlignment::Right;
    TextLayout::Build(*font, mesh, quads);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(quads[0].max.x, quads[3].max.x, 1e-4f) << "right-aligned lines end together";
    EXPECT_NEAR(quads[0].min.y - quads[1].min.y, 2.0f, 1e-4f) << "the next line is lineHeight() lower";
    mesh.alignment = TextAlignment::Left;
    TextLayout::Build(*font, mesh, quads);
    EXPECT_NEAR(quads[0].min.x, quads[1].min.x, 1e-4f) << "left-aligned lines start together";
}

TEST(DesktopTextLayout, KeyHintsInBracketsShowOnlyWhileKeysAreShown) {
    // With keys shown only the brackets go. Without them the whole bracketed part goes, including
    // separators, spaces or a newline inside it, so the remaining word carries no stray gap.
    struct Case {
        const char* text;
        const char* withKeys;
        const char* byTouch;
    } cases[] = {
        {"[W / ↑]", "W / ↑", ""},                        // a text that is only a hint
        {"UP[ · I]", "UP · I", "UP"},                     // a hint after the control's word
        {"◀[\nA]", "◀\nA", "◀"},                        // a hint on a line of its own
        {"OK[  (ENTER)]", "OK  (ENTER)", "OK"},
        {"MONEY", "MONEY", "MONEY"},                      // no hint: the text as it is
        {"[A] and [B]", "A and B", " and "},              // several hints
    };
    std::string scratch;
    for (const Case& c : cases) {
        // Both calls share scratch, so each result is compared before the next call can overwrite
        // it.
        EXPECT_EQ(TextMesh::Shown(c.text, true, scratch), c.withKeys) << c.text;
        EXPECT_EQ(TextMesh::Shown(c.text, false, scratch), c.byTouch) << c.text;
    }
    std::string why;
    auto font = FontAtlas::Load(kFont, 0, &why);
    ASSERT_TRUE(font) << why;
    TextMesh mesh;
    mesh.text = "GAS[\nW]";
    std::vector<GlyphQuad> quads;
    TextLayout::Build(*font, mesh, quads, false);
    // G, A and S make three quads. The newline inside the hint never makes one, so showing the
    // hint adds only the W.
    EXPECT_EQ(quads.size(), 3u) << "laid out without its hint";
    TextLayout::Build(*font, mesh, quads, true);
    EXPECT_EQ(quads.size(), 4u) << "and with it";
}

TEST(DesktopTextLayout, Utf8DecodesAndBadBytesBecomeTheReplacementCharacter) {
    // A sequence with all its continuation bytes but a forbidden value is skipped whole: ED A0 80
    // decodes to D800 and takes 3 bytes. A broken one gives up only its lead byte, so the A after
    // E8 is still read as a character. That literal is split because \xE8A would be read as one
    // escape.
    struct Case {
        std::string bytes;
        char32_t first;
        size_t length;  ///< bytes the first code point takes
    } cases[] = {
        {"A", U'A', 1},
        {"进", U'进', 3},
        {"\xF0\x9F\x9A\x9A", U'\U0001F69A', 4},  // a four-byte character
        {"\xC0\xAF", U'\uFFFD', 2},                 // overlong "/"
        {"\xED\xA0\x80", U'\uFFFD', 3},             // a UTF-16 surrogate
        {"\xE8\xBF", U'\uFFFD', 1},                 // cut short at the end
        {"\xE8" "A", U'\uFFFD', 1},                     // a lead byte without its continuation
        {"\xFF", U'\uFFFD', 1},
    };
    for (const Case& c : cases) {
        // NextCodePoint reads at pos and moves it past what it used. Bad input moves it by at
        // least one byte too, so a loop over a text always gets to the end.
        size_t pos = 0;
        EXPECT_EQ(TextLayout::NextCodePoint(c.bytes, pos), c.first) << c.bytes;
        EXPECT_EQ(pos, c.length) << c.bytes;
    }
}

/// A one-triangle glTF: vertices (0,0,0), (1,0,0), (0,1,0) in a .bin beside it, under a
/// parent node moved 2 along +X and a child scaled by 2; `indices` is the index list.
std::string TriangleModel(const std::string& name, std::vector<uint16_t> indices, int vertexCount = 3) {
    std::string dir = testing::TempDir();
    // Three positions of three floats make 36 bytes, the figure written into the buffer views
    // below as the positions' length and the indices' offset. Changing the vertices means changing
    // those as well.
    std::vector<float> p = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::ofstream bin(dir + "/" + name + ".bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(p.data()), std::streamsize(p.size() * sizeof(float)));
    bin.write(reinterpret_cast<const char*>(indices.data()), std::streamsize(indices.size() * 2));
    bin.close();
    // Positions, then two bytes per index: 36 + 6 = 42 for three indices. vertexCount is not used
    // here; it goes only into the accessor, so a caller can claim more vertices than the buffer
    // holds.
    size_t bytes = p.size() * 4 + indices.size() * 2;
    std::ofstream(dir + "/" + name + ".gltf") << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"translation": [2, 0, 0], "children": [1]}, {"scale": [2, 2, 2], "mesh": 0}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
      "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0, 1]}, "emissiveFactor": [0, 0, 0.25]}],
      "buffers": [{"uri": ")" + name + R"(.bin", "byteLength": )" + std::to_string(bytes) + R"(}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 36, "byteLength": )" + std::to_string(indices.size() * 2) + R"(}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": )" + std::to_string(vertexCount) + R"(, "type": "VEC3"},
                    {"bufferView": 1, "componentType": 5123, "count": )" + std::to_string(indices.size()) + R"(, "type": "SCALAR"}]})";
    return dir + "/" + name + ".gltf";
}

TEST(DesktopGltf, NodesAreFlattenedIntoTheGamesLeftHandedAxes) {
    std::string why;
    auto model = GltfModel::Load(TriangleModel("triangle", {0, 1, 2}), &why);
    ASSERT_TRUE(model) << why;
    ASSERT_EQ(model->parts.size(), 1u);
    const ModelPart& part = model->parts[0];
    // Mirroring one axis already reverses how a triangle winds, so the indices keep their glTF
    // order.
    EXPECT_EQ(part.mesh.indices, (std::vector<uint32_t>{0, 1, 2}));
    // Child scale 2, then the parent's move of 2 along glTF +X, which is the game's -X.
    EXPECT_EQ(part.mesh.vertices[1].position, Vector3(-4, 0, 0));
    // (0,1,0) scaled is (0,2,0), moved is (2,2,0), and mirrored is (-2,2,0). Applying the move
    // before the scale would give x = -4 instead.
    EXPECT_EQ(part.mesh.vertices[2].position, Vector3(-2, 2, 0));
    EXPECT_EQ(model->bounds.min(), Vector3(-4, 0, 0));
    EXPECT_EQ(model->bounds.max(), Vector3(-2, 2, 0));
    EXPECT_EQ(part.baseColor, Color(1, 0.5f, 0, 1));
    // glTF's emissive factor has three components; the loader fills in the alpha of 1.
    EXPECT_EQ(part.emission, Color(0, 0, 0.25f, 1));
}

TEST(DesktopGltf, TheShippedConeHasItsThreeColouredParts) {
    std::string why;
    auto model = GltfModel::Load(std::string(GW_SOURCE_DIR) + "/content/models/TrafficCone.gltf", &why);
    ASSERT_TRUE(model) << why;
    EXPECT_EQ(model->parts.size(), 3u) << "base, orange and white band";
    // The cone stands on its origin and is one unit high, so an object's position is the ground
    // point and its vertical scale the height.
    EXPECT_NEAR(model->bounds.min().y, 0.0f, 1e-5f);
    EXPECT_NEAR(model->bounds.max().y, 1.0f, 1e-5f);
}

TEST(DesktopGltf, BrokenModelsAreClearErrors) {
    // The files are written while this array is built, under separate names so that they do not
    // overwrite each other. Index 3 is one past the last of three vertices; 40 vertices of 12
    // bytes claim 480 bytes from a 36-byte view.
    struct Case {
        std::string file;
        const char* says;
    } cases[] = {
        {TriangleModel("past-vertices", {0, 1, 3}), "an index points past the vertices"},
        {TriangleModel("past-buffer", {0, 1, 2}, 40), "runs past its buffer"},
        {"/nonexistent/model.gltf", "/nonexistent/model.gltf"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(GltfModel::Load(c.file, &why)) << c.file;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

} // namespace

} // namespace gw
