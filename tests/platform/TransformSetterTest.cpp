// The transform's combined setters give exactly the values of the single ones: physics writes
// poses back through them every step, and saves and replays depend on every bit.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/scene/World.h"

namespace gw {
namespace {

// Compares storage, which is stricter than ==: 0.0 and -0.0 count as different here. Identical NaN
// patterns count as equal, where == would call them different.
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The parent values are local to the parent. The position and euler that follow are the world pose
// handed to the setters.
struct Case {
    const char* what;
    Vector3 parentPosition, parentEuler, parentScale;
    Vector3 position, euler;
};

TEST(TransformSetters, SetPositionAndRotationGivesTheBitsOfSetPositionThenSetRotation) {
    // The turned and scaled parents make the setters convert from world to local space, where a
    // different order of operations would show in the last bits. The zero scale on y can't be
    // inverted, and the two paths must agree there as well.
    const Case cases[] = {
        {"no parent motion", {}, {}, {1, 1, 1}, {3.1f, -0.7f, 12.9f}, {0, 33.3f, 0}},
        {"turned, moved parent", {-40.25f, 1.5f, 7}, {3, 271.7f, -8}, {1, 1, 1}, {0.3f, 0, -19.61f}, {6, 246.1f, 180}},
        {"scaled parent", {5, 5, 5}, {10, 20, 30}, {2, 0.5f, 3}, {1, 2, 3}, {45, 45, 45}},
        {"zero scale on one axis", {0, 1, 0}, {0, 90, 0}, {1, 0, 1}, {4, 4, 4}, {0, 0, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        Transform& root = world.CreateObject("Root").transform();
        // A moved and turned root above the parent makes the parent's world pose a product of two
        // levels, not just its own local values.
        root.setLocalPosition({0.1f, 0.2f, 0.3f});
        root.setLocalEulerAngles({0, 17, 0});
        Transform& parent = world.CreateObject("Parent", &root).transform();
        parent.setLocalPosition(c.parentPosition);
        parent.setLocalEulerAngles(c.parentEuler);
        parent.setLocalScale(c.parentScale);
        // Both hang under the same parent, so the way the pose is set is the one difference
        // between them.
        Transform& one = world.CreateObject("One", &parent).transform();
        Transform& two = world.CreateObject("Two", &parent).transform();
        Transform& alone = world.CreateObject("Alone").transform();
        Quaternion q = Quaternion::Euler(c.euler);
        // Not normalised: both paths must normalise it the same way.
        Quaternion unscaled{q.x * 1.001f, q.y * 1.001f, q.z * 1.001f, q.w * 1.001f};
        one.SetPositionAndRotation(c.position, unscaled);
        // Position first, then rotation: this is the order whose bits the combined setter has to
        // reproduce.
        two.setPosition(c.position);
        two.setRotation(unscaled);
        EXPECT_TRUE(SameBits(one.localPosition(), two.localPosition()));
        EXPECT_TRUE(SameBits(one.localRotation(), two.localRotation()));
        EXPECT_TRUE(SameBits(one.position(), two.position()));
        // Taken from another transform than the one checked below, so the comparison relies on
        // stamps that rise across transforms and aren't counted for each one separately.
        uint64_t before = one.changeStamp();
        alone.SetPositionAndRotation(c.position, unscaled);
        // Without a parent there is nothing to convert: the position has to be stored bit for bit,
        // and the rotation is merely normalised.
        EXPECT_TRUE(SameBits(alone.localPosition(), c.position));
        EXPECT_TRUE(SameBits(alone.localRotation(), unscaled.normalized()));
        EXPECT_GT(alone.changeStamp(), before) << "the change is recorded";
    }
}

TEST(TransformSetters, CopyLocalRotationTakesTheStoredBitsAndRecordsAChange) {
    World world;
    Transform& from = world.CreateObject("From").transform();
    Transform& to = world.CreateObject("To", &from).transform();
    // The squared length is 0.95, so this isn't a unit quaternion. The checks compare with what
    // from has stored, not with these numbers.
    from.setLocalRotation(Quaternion{0.3f, -0.2f, 0.9f, 0.1f});
    // Read after the parent has turned, so the copy is the one change made before the comparison.
    uint64_t before = to.hierarchyStamp();
    to.CopyLocalRotation(from);
    EXPECT_TRUE(SameBits(to.localRotation(), from.localRotation()));
    EXPECT_GT(to.changeStamp(), before);
    // to is a child of from, so the same rotation acts twice: once through the parent's world
    // rotation and once as the copied local one.
    EXPECT_TRUE(SameBits(to.rotation(), from.rotation() * from.localRotation())) << "the world pose follows";
}

} // namespace
} // namespace gw
