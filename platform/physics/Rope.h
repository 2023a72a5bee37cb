#pragma once
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/JointOwner.h"
#include "platform/physics/RopePath.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

class btGeneric6DofSpring2Constraint;
class btPoint2PointConstraint;

namespace gw {

class SceneObject;
class RigidBody;
class Transform;

/// A rope of rigid capsule links joined by ball joints, laid along a spline from its start
/// end to its reel end.
///
/// Link 0 hangs from the start end (`startPoint`, joined to the nearest rigid body on it or
/// a parent, when there is one). The last link is the reel: it sits at `endPoint` and, while
/// it is kinematic, follows that transform every step; while dynamic, it is joined to the
/// end's body. Links are built as scene objects (a rigid body, a capsule collider and a
/// renderer each) under a holder object at the scene root, so that moving the rope's own
/// object never teleports them.
///
/// Length change (`resizable`): the newest link slides out of the reel as rope is paid out
/// and into it as rope is reeled in; a link is added at the reel when the newest one is
/// fully out, and removed when it is fully in, between `minLinkCount` and `maxLinkCount`.
/// Removed links wait as spares, parked out of the way and out of the simulation, and the
/// joints come from a pool, so reeling allocates nothing once warm. The reel speed follows `reelVelocity` (m/s, positive pays out) at `velocityAcceleration`
/// while it speeds up and at `velocityDamping` while it slows down, and stops at either
/// link-count limit.
///
/// Links collide with the world and with each other except with their two neighbours and
/// the reel, so the rope cannot pass through itself. A tether from the reel to the start
/// end's body, slack while the chain is not pulled straight, keeps a heavy load from
/// stretching the chain.
class Rope : public Component, public JointOwner {
    GW_COMPONENT(Rope)
public:
    Rope();
    ~Rope() override;

    // Level data.
    Transform* startPoint = nullptr;       ///< the rope's start end (the hook end)
    Transform* endPoint = nullptr;         ///< the reel end
    std::vector<Vector3> splinePoints;     ///< world control points between the ends, start first
    bool loopedSpline = false;             ///< a closed loop: the last link joins the first; fixed length
    int minLinkCount = 3;                  ///< links, reel included (at least 2)
    int maxLinkCount = 40;                 ///< links, reel included
    bool resizable = false;                ///< length may change at the reel
    float linkLength = 0.4f;               ///< metres, joint to joint
    float radius = 0.04f;                  ///< metres
    float linkMass = 2.0f;                 ///< kg per link
    float linkDrag = 0.1f;                 ///< 1/s, linear and angular, per link
    Color color{0.12f, 0.12f, 0.12f, 1.0f};
    int layer = 0;                         ///< scene layer of the links
    float reelVelocity = 0;                ///< m/s, the target reel speed; positive pays out
    float velocityAcceleration = 1;        ///< m/s², while the reel speeds up
    float velocityDamping = 1;             ///< m/s², while the reel slows down

    /// Builds the links anew along the spline, with a length set by the path, clamped to the
    /// link-count limits; the reel speed starts at 0. Runs when the rope is first enabled.
    void Rebuild();

    int linkCount() const { return static_cast<int>(links_.size()); }
    /// The link's rigid body; link 0 is at the start end, the last is the reel.
    RigidBody& linkBody(int index) const;
    SceneObject& link(int index) const;
    /// Metres of rope below the reel: (links − 2) × linkLength + the newest link's part out.
    float length() const;
    float reelSpeed() const { return reelSpeed_; }  ///< m/s, the speed in use
    /// Fully reeled in at the fewest links: reeling in further does nothing.
    bool atShortest() const;
    /// Fully paid out at the most links: paying out further does nothing.
    bool atLongest() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void ValidateLevelData() const override;

    void JointDetached(btTypedConstraint& joint) override;
    bool built() const { return built_; }

private:
    friend class RopeLinks;
    struct JointPool;
    /// Returns a joint to the pool it came from (or frees it, when the pool was full).
    struct JointRelease {
        JointRelease() noexcept : pool(nullptr) {}
        explicit JointRelease(JointPool* from) noexcept : pool(from) {}
        void operator()(btPoint2PointConstraint* joint) const;
        JointPool* pool;
    };
    using JointPtr = std::unique_ptr<btPoint2PointConstraint, JointRelease>;

    int effectiveMinLinks() const;
    void ChooseLength(float hang, int& count, float& feed) const;
    void LayOut(int count);
    SceneObject& EnsureHolder();
    SceneObject& TakeSpare();
    SceneObject& MakeLink(bool reel);
    void Shape(SceneObject& link) const;
    void Place(SceneObject& link, Vector3 bottom, Vector3 top);
    void Release(SceneObject& link, Vector3 position, Quaternion rotation, Vector3 velocity);
    void Park(SceneObject& link);
    template <class... Args> JointPtr MakeJoint(Args&&... args) const;
    bool Connect();
    void Disconnect();
    JointPtr Join(int lower, int upper) const;
    void JoinStart();
    void UpdateTether();
    void SyncEndJoint();
    void RefreshEndPivots();
    void StepReel(float dt);
    bool FollowEnd();
    void Wake();
    void AddLinkAtReel();
    void RemoveLinkAtReel();
    void SetReelPivot();
    void LinksDestroyed();
    void AddJoint(JointPtr& joint);
    void DropJoint(JointPtr& joint);

    SceneObject* holder_ = nullptr;     ///< scene-root object holding the links
    SceneObject* reel_ = nullptr;
    std::vector<SceneObject*> links_;   ///< in use, start first, reel last
    std::vector<SceneObject*> spare_;   ///< built and parked, for links added later
    std::unique_ptr<JointPool> pool_;  ///< declared before the joints: it outlives them
    std::vector<JointPtr> chain_;      ///< chain_[k] joins link k (lower) and k + 1
    std::vector<Vector3> points_;      ///< the points a layout's path runs through, their room reused
    RopePath path_;                    ///< the last layout's path, its room reused
    JointPtr start_;                   ///< link 0 to the start end
    JointPtr end_;                     ///< a dynamic reel to the end's body, or the loop's closing joint
    /// Reel to start body, no longer than the chain: the chain alone would stretch under a
    /// load many times heavier than its links.
    std::unique_ptr<btGeneric6DofSpring2Constraint> tether_;
    float feed_ = 0;                   ///< metres of the newest link out of the reel, [0, linkLength]
    float reelSpeed_ = 0;
    int serial_ = 0;
    bool connected_ = false;
    bool built_ = false;
};

} // namespace gw
