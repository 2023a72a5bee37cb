#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/render/Frustum.h"

namespace gw {

/// A tree of boxes that do not move, built at once and asked which boxes a frustum may hold:
/// the camera system keeps its resting renderers' bounds in one, so a moving view visits the
/// nodes around it instead of every renderer.
///
/// Build splits at the median of the longest axis of the boxes' centres, top-down, into
/// leaves of a few boxes. Query is conservative: it visits every box Frustum::Intersects
/// would accept (a node is skipped only when it lies clearly beyond a plane, by a margin
/// wider than float rounding) and some that it would not. A node that lies clearly inside
/// every plane hands over all its boxes at once, marked inside: each of them passes
/// Frustum::Intersects, so the caller needs to test only the boxes visited unmarked. A plane
/// a node lies inside is not tested again below it. Neither allocates once the tree has held
/// as many boxes.
class BoxTree {
public:
    /// Rebuilds the tree over boxes[0 .. n); the indices Query reports are into that list.
    void Build(const std::vector<Bounds>& boxes);
    /// Calls visit(index, inside) for each box of a leaf the frustum may reach; inside: the
    /// box surely passes Frustum::Intersects.
    template <class Visit> void Query(const Frustum& frustum, Visit&& visit) const;
    size_t size() const { return order_.size(); }

private:
    struct Node {
        Bounds box;      ///< around the node's boxes, widened by the rounding margin
        int32_t first;   ///< into order_
        int32_t count;   ///< boxes of a leaf; 0 for an inner node
        int32_t second;  ///< an inner node's second child (its first follows it)
        int32_t total;   ///< boxes below the node: order_[first .. first + total)
    };
    /// The planes (bits of a mask of six) a node may still be partly outside of.
    static constexpr uint32_t kAllPlanes = 0x3f;
    static constexpr int kLeafSize = 4;
    int32_t BuildNode(const std::vector<Bounds>& boxes, int32_t first, int32_t count);
    /// Where a node lies against the planes in `planes`: kBeyond when clearly beyond one of
    /// them, else the mask of those it is not clearly inside of (0: inside the view).
    static constexpr uint32_t kBeyond = ~0u;
    static uint32_t Classify(const Frustum& frustum, const Bounds& box, uint32_t planes);

    std::vector<Node> nodes_;
    std::vector<int32_t> order_;  ///< box indices, each leaf's a run
};

template <class Visit> void BoxTree::Query(const Frustum& frustum, Visit&& visit) const {
    if (nodes_.empty()) return;
    // Depth is bounded by the median split: 64 levels hold far more boxes than any scene.
    struct Entry {
        int32_t node;
        uint32_t planes;
    };
    Entry stack[64];
    int top = 0;
    stack[top++] = {0, kAllPlanes};
    while (top > 0) {
        const Entry e = stack[--top];
        const Node& n = nodes_[size_t(e.node)];
        uint32_t planes = Classify(frustum, n.box, e.planes);
        if (planes == kBeyond) continue;
        if (planes == 0) {
            for (int32_t i = n.first; i < n.first + n.total; ++i) visit(order_[size_t(i)], true);
            continue;
        }
        if (n.count > 0) {
            for (int32_t i = n.first; i < n.first + n.count; ++i) visit(order_[size_t(i)], false);
            continue;
        }
        stack[top++] = {n.second, planes};
        stack[top++] = {e.node + 1, planes};
    }
}

} // namespace gw
