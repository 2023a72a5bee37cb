#include "platform/desktop/MeshBatches.h"

#include "platform/desktop/GlApi.h"

#include <algorithm>

#include "platform/desktop/GlMesh.h"
#include "platform/desktop/GlShader.h"

namespace gw {

MeshBatches::~MeshBatches() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void MeshBatches::Clear() {
    items_.clear();
    instances_.clear();
}

void MeshBatches::Add(const GlMesh& mesh, float distance, int phase, const MeshInstance& instance, int variant) {
    items_.push_back({&mesh, distance, phase, 0, uint32_t(instances_.size()), variant});
    instances_.push_back(instance);
}

void MeshBatches::SortGrouped(std::vector<Item>& items, std::vector<const GlMesh*>& ranks) {
    auto samePart = [](const Item& a, const Item& b) { return a.phase == b.phase && a.variant == b.variant; };
    auto partBefore = [](const Item& a, const Item& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.variant < b.variant;
    };
    auto nearFirst = [&](const Item& a, const Item& b) {
        return !samePart(a, b) ? partBefore(a, b) : a.distance < b.distance;
    };
    // Stable throughout: copies at equal distances keep the order they were added in, so
    // coplanar surfaces do not trade places from frame to frame.
    std::stable_sort(items.begin(), items.end(), nearFirst);
    // A mesh's rank is where its nearest copy came in its phase and variant (a pass has a few
    // dozen meshes, so a scan beats a map); the second sort keeps each group near to far.
    ranks.clear();
    const Item* part = items.empty() ? nullptr : &items.front();
    for (Item& item : items) {
        if (!samePart(item, *part)) {
            ranks.clear();
            part = &item;
        }
        auto at = std::find(ranks.begin(), ranks.end(), item.mesh);
        item.group = int(at - ranks.begin());
        if (at == ranks.end()) ranks.push_back(item.mesh);
    }
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        return !samePart(a, b) ? partBefore(a, b) : a.group < b.group;
    });
}

void MeshBatches::DrawGrouped(const Programs* programs) {
    if (items_.empty()) return;
    SortGrouped(items_, ranks_);
    Issue(programs);
}

void MeshBatches::DrawFarToNear(const Programs* programs) {
    if (items_.empty()) return;
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    Issue(programs);
}

void MeshBatches::Upload() {
    ordered_.clear();
    for (const Item& item : items_) ordered_.push_back(instances_[item.index]);
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A fresh store each pass: the driver need not wait for the draws still reading the last.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ordered_.size() * sizeof(MeshInstance)), ordered_.data(), GL_STREAM_DRAW);
}

void MeshBatches::Issue(const Programs* programs) {
    Upload();
    size_t start = 0;
    int program = -1;  // the program bits in use
    bool culling = false;
    while (start < items_.size()) {
        const Item& first = items_[start];
        int bits = first.variant & (kProgramVariants - 1);
        if (programs && bits != program) {
            program = bits;
            (*programs)[size_t(bits)]->Use();
        }
        if (bool cull = (first.variant & kCulled) != 0; cull != culling) {
            culling = cull;
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        size_t end = start + 1;
        while (end < items_.size() && items_[end].mesh == first.mesh && items_[end].variant == first.variant) ++end;
        items_[start].mesh->DrawInstanced(int(end - start), buffer_, start * sizeof(MeshInstance));
        start = end;
    }
    if (culling) glDisable(GL_CULL_FACE);
}

} // namespace gw
