#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace gw {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
/// World values are derived from the parent chain and cached: the world pose is kept with the
/// hierarchy stamp it was derived at and recomputed only when that stamp moved, so reading
/// it costs a walk up the chain comparing stamps (nothing at all while no transform anywhere
/// changed since the last read). Scale composes per axis (no shear), which is what level data
/// uses.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }

    // Hierarchy. Children are kept in order; the order is the scene file's order.
    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr = scene root). With worldPositionStays the world pose is kept and
    /// the local values change; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// Room for one more child than there is room for now, made ahead (at load) for a
    /// child that arrives in play, so that its re-parenting takes no heap memory.
    void MakeRoomForChild() { children_.reserve(std::max(children_.capacity(), children_.size()) + 1); }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at index, or nullptr when index is out of range.
    Transform* GetChild(int index) const;
    /// Direct child by name (first match), or nullptr.
    Transform* Find(std::string_view name) const;
    Transform* root();
    /// Moves this transform to `index` among its parent's children (the others keep their
    /// order); an index past the last child moves it to the end. Nothing happens at the root.
    void SetSiblingIndex(int index);

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    /// Degrees, each in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::Euler(deg)); }
    /// Takes other's local rotation exactly as it is stored (normalised when it was set), for
    /// transforms known to end up with the same rotation as one just set.
    void CopyLocalRotation(const Transform& other);

    // World pose.
    Vector3 position() const { return worldPose().position; }
    Quaternion rotation() const { return worldPose().rotation; }
    Vector3 lossyScale() const { return worldPose().scale; }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

    /// Rotates by Euler degrees in local space (relative to the current rotation), or in
    /// world space when worldSpace is set.
    void Rotate(Vector3 eulerDeg, bool worldSpace = false);
    /// Turns so that +Z points at target, +Y as close to worldUp as possible.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    /// Increases whenever this transform's own local pose or parent changes. Stamps come from
    /// one counter, so a later change always carries a larger stamp than any earlier one.
    uint64_t changeStamp() const { return stamp_; }
    /// The largest stamp along the parent chain: it changes whenever this transform or a
    /// parent moves or is re-parented (a sum could come back to an old value after a
    /// re-parent). A system that mirrors poses (physics) compares it to notice moves.
    uint64_t hierarchyStamp() const;
    /// hierarchyStamp() through the world-pose cache: free while no transform changed since
    /// the last read. For systems that cache values derived from the world pose (bounds).
    uint64_t poseStamp() const { return worldPose().stamp; }

    /// Marks this transform and its parent chain as watched: the next change of the pose of
    /// any of them (or a re-parent) first calls World::watchedTransformChanged for each
    /// watched transform of the changed one's subtree, then forgets those marks. For systems
    /// that keep values derived from poses that do not move (CameraSystem's resting
    /// renderers), so that they need not compare stamps each frame.
    void Watch();
    bool watched() const { return watched_; }

private:
    /// The world pose and the hierarchy stamp it was derived at.
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
        uint64_t stamp = 0;
    };
    /// The cached world pose, brought up to date first. Each value is formed exactly as a
    /// walk of the chain would form it (parent's pose, then this transform's local one), so
    /// cached and derived values are the same bits.
    const WorldPose& worldPose() const {
        if (poseKnown_ && poseCheckedAt_ == lastStamp_) return pose_;  // nothing moved anywhere since
        return RefreshPose();
    }
    const WorldPose& RefreshPose() const;
    /// The point in the frame of `pose` (inverse rotation, then inverse scale).
    static Vector3 LocalPoint(const WorldPose& pose, Vector3 world);

    friend class SceneObject;
    friend class World;
    void Touch() {
        stamp_ = ++lastStamp_;
        if (watched_) TellWatchers();
    }
    /// Clears the marks of this subtree (only watched transforms lead to watched ones),
    /// calling World::watchedTransformChanged for each.
    void TellWatchers();
    void DetachFromParent();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint64_t stamp_ = 0;
    mutable WorldPose pose_;
    mutable uint64_t poseCheckedAt_ = 0;  ///< lastStamp_ when pose_ was last found current
    mutable bool poseKnown_ = false;
    bool watched_ = false;
    static inline uint64_t lastStamp_ = 0;
};

} // namespace gw
