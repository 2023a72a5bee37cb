/*
 * Keeps each transform's local pose and place in the hierarchy, and derives world poses from them
 * on demand. Changes of pose or parent end in Touch(), which takes a new stamp from one counter
 * shared by all transforms and tells watchers. World reads go through worldPose(), which falls
 * back to RefreshPose() once a stamp anywhere has moved. World-space setters first convert into
 * the parent's frame, then store local values. Const reads may rewrite the cached pose, so they
 * are not pure reads.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {

namespace {
// Per axis, a zero divisor gives 0 instead of an infinity or NaN: (6, 4, 5) by (2, 0, 1) is (3, 0,
// 5).
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
} // namespace

// Takes no stamp itself: a caller that keeps using the transform must Touch() it, or the pose
// cached under the old parent could still pass as current.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::Watch() {
    // Stopping at the first marked transform is enough, because the parents of a marked one are
    // marked too.
    for (Transform* t = this; t && !t->watched_; t = t->parent_) t->watched_ = true;
}

void Transform::TellWatchers() {
    // Cleared before the listener runs, so a change it makes to this transform does not come back
    // here unless it is watched again.
    watched_ = false;
    const auto& tell = owner_->world().watchedTransformChanged;
    if (tell) tell(*this);
    // By index: a listener may add children (which are not watched).
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->watched_) children_[i]->TellWatchers();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A transform cannot become its own descendant.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;
    bool wasActive = owner_->activeInHierarchy();
    // The world values must be read before detaching, since they derive from the old parent chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 becomes local scale 3. Set before the call
        // below, whose Touch() may tell watchers.
        localScale_ = SafeDivide(worldScale, parentScale);
        SetPositionAndRotation(worldPos, worldRot);
    }
    // Needed when the local values are kept: only the parent changed, and the cached pose must
    // still be found out of date.
    Touch();
    // Last, so that whatever the activation change runs finds the new parent and pose in place.
    owner_->OnHierarchyActivationMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_->name() == name) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    auto from = std::find(s.begin(), s.end(), this);
    auto to = s.begin() + std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    // With children A B C D, moving A to 2 gives B C A D, and moving D to 1 gives A D B C. No
    // stamp is taken, as sibling order does not affect poses.
    if (from < to) std::rotate(from, from + 1, to + 1);
    else if (to < from) std::rotate(to, from, from + 1);
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touch();
}

void Transform::CopyLocalRotation(const Transform& other) {
    // Not normalised again, which could alter the last bits.
    localRotation_ = other.localRotation_;
    Touch();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

const Transform::WorldPose& Transform::RefreshPose() const {
    // The parent first: its pose carries the largest stamp of its chain, so this chain's is
    // the larger of that and this transform's own (one walk up, not one per level).
    const WorldPose* parent = parent_ ? &parent_->worldPose() : nullptr;
    uint64_t stamp = parent ? std::max(stamp_, parent->stamp) : stamp_;
    // A transform never touched has stamp 0, the same as an empty cache, so poseKnown_ forces the
    // first derivation. With own stamp 5 and parent stamp 9 the pose is kept under 9 until either
    // exceeds that.
    if (!poseKnown_ || stamp != pose_.stamp) {
        if (parent) {
            const WorldPose& p = *parent;
            // Scale, then rotate, then move: local x 3 under an unrotated parent at x 10 with
            // scale 2 lands at 16.
            pose_.position = p.position + p.rotation * Vector3::Scale(p.scale, localPosition_);
            pose_.rotation = p.rotation * localRotation_;
            pose_.scale = Vector3::Scale(p.scale, localScale_);
        } else {
            pose_.position = localPosition_;
            pose_.rotation = localRotation_;
            pose_.scale = localScale_;
        }
        pose_.stamp = stamp;
        poseKnown_ = true;
    }
    // Recorded even when nothing was recomputed, so the next read skips the walk until another
    // stamp is taken.
    poseCheckedAt_ = lastStamp_;
    return pose_;
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

// The values setPosition and then setRotation would give, with the parent's pose read once
// and one change recorded.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    if (parent_) {
        const WorldPose& parent = parent_->worldPose();
        localPosition_ = LocalPoint(parent, p);
        localRotation_ = (parent.rotation.inverse() * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    Touch();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldPose& p = worldPose();
    return p.position + p.rotation * Vector3::Scale(p.scale, local);
}

Vector3 Transform::LocalPoint(const WorldPose& pose, Vector3 world) {
    // Undoes TransformPoint in reverse order: x 16 in a pose at 10 with scale 2 gives 3. An axis
    // of zero scale gives 0.
    return SafeDivide(pose.rotation.inverse() * (world - pose.position), pose.scale);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return LocalPoint(worldPose(), world); }

void Transform::Rotate(Vector3 eulerDeg, bool worldSpace) {
    Quaternion delta = Quaternion::Euler(eulerDeg);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace) setRotation(delta * rotation());
    else setLocalRotation(localRotation_ * delta);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}

uint64_t Transform::hierarchyStamp() const {
    uint64_t latest = 0;
    for (const Transform* t = this; t; t = t->parent_) latest = std::max(latest, t->stamp_);
    return latest;
}

} // namespace gw
