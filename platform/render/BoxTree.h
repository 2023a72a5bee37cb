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
/// wider than float rounding) and some that it would not, so the caller tests each visited
/// box itself. Neither allocates once the tree has held as many boxes.
class BoxTree {
public:
    /// Rebuilds the tree over boxes[0 .. n); the indices Query reports are into that list.
    void Build(const std::vector<Bounds>& boxes);
    /// Calls visit(index) for each box of a leaf the frustum may reach.
    template <class Visit> void Query(const Frustum& frustum, Visit&& visit) const;
    size_t size() const { return order_.size(); }

private:
    struct Node {
        Bounds box;      ///< around the node's boxes, widened by the rounding margin
        int32_t first;   ///< into order_
        int32_t count;   ///< boxes of a leaf; 0 for an inner node
        int32_t second;  ///< an inner node's second child (its first follows it)
    };
    static constexpr int kLeafSize = 4;
    int32_t BuildNode(const std::vector<Bounds>& boxes, int32_t first, int32_t count);
    static bool Beyond(const Frustum& frustum, const Bounds& box);

    std::vector<Node> nodes_;
    std::vector<int32_t> order_;  ///< box indices, each leaf's a run
};

template <class Visit> void BoxTree::Query(const Frustum& frustum, Visit&& visit) const {
    if (nodes_.empty()) return;
    // Depth is bounded by the median split: 64 levels hold far more boxes than any scene.
    int32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[size_t(stack[--top])];
        if (Beyond(frustum, n.box)) continue;
        if (n.count > 0) {
            for (int32_t i = n.first; i < n.first + n.count; ++i) visit(order_[size_t(i)]);
            continue;
        }
        stack[top++] = n.second;
        stack[top++] = int32_t(&n - nodes_.data()) + 1;
    }
}

} // namespace gw
