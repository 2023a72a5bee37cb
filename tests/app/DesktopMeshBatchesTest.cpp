// The order instanced copies are drawn in. Built only with the desktop front end; needs no
// GL context (the meshes are only compared).
#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/MeshBatches.h"

namespace gw {
namespace {

// Stand-ins for three meshes: distinct addresses, never read.
const char kMeshes[3] = {};
const GlMesh* Mesh(int i) { return reinterpret_cast<const GlMesh*>(&kMeshes[i]); }

// "b1" is a copy of mesh b with instance index 1, in the sorted order.
std::string Order(const std::vector<MeshBatches::Item>& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ' ';
        out += char('a' + (reinterpret_cast<const char*>(item.mesh) - kMeshes));
        out += std::to_string(item.index);
    }
    return out;
}

TEST(MeshBatches, GroupsByVariantAndMeshInTheOrderOfTheirNearestCopyWithTheGroundLast) {
    struct Case {
        const char* what;
        std::vector<MeshBatches::Item> items;  // mesh, distance, phase, (group), index, variant
        const char* order;
    } cases[] = {
        {"near to far within a group, groups by their nearest copy",
         {{Mesh(0), 9, 0, 0, 0}, {Mesh(1), 1, 0, 0, 1}, {Mesh(0), 4, 0, 0, 2}, {Mesh(1), 7, 0, 0, 3}, {Mesh(2), 2, 0, 0, 4}},
         "b1 b3 c4 a2 a0"},
        {"a later phase after every earlier one however near",
         {{Mesh(0), 50, 0, 0, 0}, {Mesh(0), 0.5f, 1, 0, 1}, {Mesh(1), 60, 0, 0, 2}, {Mesh(1), 0.1f, 1, 0, 3}},
         "a0 b2 b3 a1"},
        {"equal distances keep the order they were added in",
         {{Mesh(0), 3, 0, 0, 0}, {Mesh(0), 3, 0, 0, 1}, {Mesh(0), 3, 0, 0, 2}},
         "a0 a1 a2"},
        {"each program variant's copies together within a phase, each grouped by mesh",
         {{Mesh(0), 1, 0, 0, 0, 1}, {Mesh(0), 2, 0, 0, 1, 0}, {Mesh(1), 3, 0, 0, 2, 1}, {Mesh(0), 4, 0, 0, 3, 1},
          {Mesh(1), 0.5f, 1, 0, 4, 0}},
         "a1 a0 a3 b2 b4"},
        {"nothing to draw", {}, ""},
    };
    std::vector<const GlMesh*> ranks;
    for (Case& c : cases) {
        MeshBatches::SortGrouped(c.items, ranks);
        EXPECT_EQ(Order(c.items), c.order) << c.what;
    }
}

} // namespace
} // namespace gw
