#include "platform/render/BoxTree.h"

#include <algorithm>
#include <cmath>

namespace gw {

void BoxTree::Build(const std::vector<Bounds>& boxes) {
    nodes_.clear();
    order_.resize(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) order_[i] = int32_t(i);
    if (boxes.empty()) return;
    nodes_.reserve(2 * (boxes.size() / kLeafSize + 1));
    BuildNode(boxes, 0, int32_t(boxes.size()));
}

int32_t BoxTree::BuildNode(const std::vector<Bounds>& boxes, int32_t first, int32_t count) {
    Vector3 lo = boxes[size_t(order_[size_t(first)])].min(), hi = boxes[size_t(order_[size_t(first)])].max();
    Vector3 cLo = boxes[size_t(order_[size_t(first)])].center, cHi = cLo;
    float reach = 0;  // the largest coordinate or half-size, for the rounding margin
    for (int32_t i = first; i < first + count; ++i) {
        const Bounds& b = boxes[size_t(order_[size_t(i)])];
        lo = Vector3::Min(lo, b.min());
        hi = Vector3::Max(hi, b.max());
        cLo = Vector3::Min(cLo, b.center);
        cHi = Vector3::Max(cHi, b.center);
        for (int a = 0; a < 3; ++a) reach = std::max({reach, std::fabs(b.center[a]), b.extents[a]});
    }
    // A box's own test and this node's are both sums of a few float products of values up to
    // `reach`: widening the node by far more than their rounding keeps the skip conservative.
    float margin = reach * 1e-4f + 1e-3f;
    Vector3 pad{margin, margin, margin};
    int32_t self = int32_t(nodes_.size());
    nodes_.push_back({Bounds::FromMinMax(lo - pad, hi + pad), first, 0, 0, count});
    if (count <= kLeafSize) {
        nodes_[size_t(self)].count = count;
        return self;
    }
    Vector3 spread = cHi - cLo;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    int32_t half = count / 2;
    auto begin = order_.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [&](int32_t a, int32_t b) {
        float ca = boxes[size_t(a)].center[axis], cb = boxes[size_t(b)].center[axis];
        return ca < cb || (ca == cb && a < b);
    });
    BuildNode(boxes, first, half);
    int32_t second = BuildNode(boxes, first + half, count - half);
    nodes_[size_t(self)].second = second;
    return self;
}

uint32_t BoxTree::Classify(const Frustum& frustum, const Bounds& box, uint32_t planes) {
    uint32_t partly = 0;
    for (size_t i = 0; i < frustum.planes.size(); ++i) {
        if (!(planes & (1u << i))) continue;
        const Frustum::Plane& p = frustum.planes[i];
        float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                      std::fabs(p.normal.z) * box.extents.z;
        // The plane's offset can dwarf the box's values (a camera far from the origin).
        float at = Vector3::Dot(p.normal, box.center) + p.distance;
        float slack = 1e-5f * std::fabs(p.distance);
        if (at + reach < -slack) return kBeyond;
        // Inside by more than this node's rounding: every box below it lies at least the
        // build's margin further in, which is far more than the rounding of its own test.
        if (!(at - reach > slack)) partly |= 1u << i;
    }
    return partly;
}

} // namespace gw
