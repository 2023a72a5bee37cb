#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace gw {

/// The path a rope is laid along: a Catmull-Rom spline through its points, measured by arc
/// length. Beyond either end it runs on straight, so a rope longer than its path is laid
/// out without piling its links on one spot.
class RopePath {
public:
    RopePath() = default;
    /// At least two points; repeated points are skipped.
    explicit RopePath(const std::vector<Vector3>& points) { Assign(points); }
    /// Lays the path through new points, reusing the room of the last ones: a rope laid out
    /// again in play (a task's start) takes no heap memory for its path.
    void Assign(const std::vector<Vector3>& points);

    float length() const { return arc_.back(); }
    /// The point at arc distance s (metres) from the first point.
    Vector3 PointAt(float s) const;

private:
    static constexpr int kSamplesPerSpan = 12;
    Vector3 Extend(int from, int to, float beyond) const;

    std::vector<Vector3> knots_;  ///< the points without repeats, then with the mirrored ends
    std::vector<Vector3> samples_;
    std::vector<float> arc_;  ///< arc length at each sample
};

} // namespace gw
