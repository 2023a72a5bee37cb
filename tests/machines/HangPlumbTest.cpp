// A part that hangs from a boom (a recovery truck's hook and its cable) hangs straight down
// from the point the boom holds it at, facing the boom's heading, however far the boom is
// raised or lowered and wherever the machine faces.
#include <gtest/gtest.h>

#include <cmath>

#include "machines/HangPlumb.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

TEST(HangPlumb, AHookHangsStraightBelowTheBoomTipAtEveryRiseAndHeading) {
    const struct {
        float rise, heading;  // degrees about the boom's x axis, the machine's about world up
    } cases[] = {{0, 0}, {18, 0}, {58, 0}, {-30, 0}, {40, 30}, {40, -135}, {85, 90}};
    for (const auto& c : cases) {
        World world;
        SceneObject& machine = world.CreateObject("Machine");
        machine.transform().setRotation(Quaternion::Euler(0, c.heading, 0));
        SceneObject& boom = world.CreateObject("Boom", &machine.transform());
        boom.transform().setLocalPosition({0, 2, 0});
        boom.transform().setLocalRotation(Quaternion::Euler(c.rise, 0, 0));
        SceneObject& hanger = world.CreateObject("Hanger", &boom.transform(), false);
        hanger.transform().setLocalPosition({0, 0.1f, -3.4f});  // the back of the tip's sheave
        hanger.AddComponent<HangPlumb>();
        SceneObject& hook = world.CreateObject("Hook", &hanger.transform());
        hook.transform().setLocalPosition({0, -1.2f, 0});
        hanger.SetActive(true);
        const Vector3 tip = boom.transform().TransformPoint({0, 0.1f, -3.4f});
        world.Step(0.02f);

        EXPECT_EQ(hanger.transform().position(), tip) << c.rise << "°: it stays where the boom holds it";
        EXPECT_EQ(hanger.transform().up(), Vector3::up()) << c.rise << "°, " << c.heading << "°: upright";
        EXPECT_EQ(hook.transform().position(), tip + Vector3(0, -1.2f, 0)) << c.rise << "°: the hook straight below";
        // Facing the machine's heading: the boom's pivot axis stays across it.
        const Vector3 heading = machine.transform().forward();
        EXPECT_NEAR(Vector3::Dot(hanger.transform().forward(), heading), 1, 1e-4f) << c.rise << "°, " << c.heading << "°";
    }
}

} // namespace
} // namespace gw
