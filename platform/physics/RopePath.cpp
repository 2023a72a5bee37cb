/*
 * Turns a list of points into spline samples and the running length at each, so that a distance
 * can be looked up as a position. Assign must run before PointAt, because a default-built path has
 * no samples. Distances outside the path continue along its first or last segment.
 */
#include "platform/physics/RopePath.h"

#include <algorithm>

namespace gw {

namespace {
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
} // namespace

void RopePath::Assign(const std::vector<Vector3>& points) {
    // knots_ holds the mirrored end knot, the points without repeats, the other end knot.
    knots_.clear();
    // Placeholder until its mirror can be computed; the size test below admits the first point
    // without comparing it to this.
    knots_.push_back(Vector3::zero());
    for (Vector3 p : points)
        if (knots_.size() == 1 || (p - knots_.back()).sqrMagnitude() > 1e-10f) knots_.push_back(p);
    if (knots_.size() == 2) knots_.push_back(knots_[1] + Vector3::down());
    // End knots mirrored across the ends keep the spline's ends straight.
    const size_t n = knots_.size();
    knots_[0] = 2.0f * knots_[1] - knots_[2];
    knots_.push_back(2.0f * knots_[n - 1] - knots_[n - 2]);
    const std::vector<Vector3>& k = knots_;
    samples_.clear();
    arc_.clear();
    samples_.push_back(k[1]);
    // Starting j at 1 avoids repeating the previous span's end: three distinct points give 1 + 2 ·
    // 12 = 25 samples.
    for (size_t i = 1; i + 2 < k.size(); ++i)
        for (int j = 1; j <= kSamplesPerSpan; ++j)
            samples_.push_back(CatmullRom(k[i - 1], k[i], k[i + 1], k[i + 2], static_cast<float>(j) / kSamplesPerSpan));
    arc_.push_back(0);
    for (size_t i = 1; i < samples_.size(); ++i) arc_.push_back(arc_.back() + (samples_[i] - samples_[i - 1]).magnitude());
}

Vector3 RopePath::Extend(int from, int to, float beyond) const {
    Vector3 dir = samples_[static_cast<size_t>(to)] - samples_[static_cast<size_t>(from)];
    return samples_[static_cast<size_t>(to)] + dir.normalized() * beyond;
}

Vector3 RopePath::PointAt(float s) const {
    int last = static_cast<int>(samples_.size()) - 1;
    if (s <= 0) return Extend(1, 0, -s);
    if (s >= length()) return Extend(last - 1, last, s - length());
    // Finds the first sample past s: with lengths 0, 2, 5 and s = 3, i is 2 and t is 1/3.
    size_t i = static_cast<size_t>(std::upper_bound(arc_.begin(), arc_.end(), s) - arc_.begin());
    float span = arc_[i] - arc_[i - 1];
    float t = span > 0 ? (s - arc_[i - 1]) / span : 0;
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * t;
}

} // namespace gw
