// The small scene helpers level data places on objects: the start-of-scene fade, the
// object that switches itself off, and the list switch-off.
#include <gtest/gtest.h>

#include "core/CamScreenFade6.h"
#include "core/DisableObjets6.h"
#include "core/DisableThisObject6.h"
#include "platform/anim/Animation.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

// At this step the fade's 0.3 alpha per second comes to 0.005 a frame, the slack the alpha checks
// allow for the step that runs at switch-on.
constexpr float kFrame = 1.0f / 60;

class Fade : public ::testing::Test {
protected:
    void SetUp() override {
        // The cover is created switched off, so its colour and renderer are in place before a
        // test's SetActive(true) starts the fade.
        cover = &world.CreateObject("Cover", nullptr, false);
        renderer = &cover->AddComponent<Renderer>();
        renderer->material.color = {0.1f, 0.2f, 0.3f, 0.4f};  // level data may leave any alpha
        fade = &cover->AddComponent<CamScreenFade6>();
        fade->ThisRenderer = renderer;
        world.Step(kFrame);
    }
    // Rounds to the nearest whole frame, so 2.2 s gives 132 frames even if the float quotient
    // falls just below that.
    void Seconds(float s) { world.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    float Alpha() const { return renderer->material.color.a; }

    World world;
    SceneObject* cover = nullptr;
    Renderer* renderer = nullptr;
    CamScreenFade6* fade = nullptr;
};

// At 0.3 per second, full alpha takes 1 / 0.3 = 3.33 s to clear. The checks sit on both sides of
// that: about 0.04 is left at 3.2 s and the object is off at 3.4 s.
TEST_F(Fade, ClearsInAboutThreeAndAThirdSecondsThenSwitchesOff) {
    cover->SetActive(true);
    // Opaque at the switch-on; the fade's first step runs at once.
    EXPECT_NEAR(Alpha(), 1.0f, 0.3f * kFrame + 1e-5f) << "the level data's 0.4 is replaced";
    EXPECT_EQ(renderer->material.color.r, 0.1f) << "its own colour is kept";
    Seconds(1);
    EXPECT_NEAR(Alpha(), 0.7f, 0.3f * kFrame + 1e-4f);
    Seconds(2.2f);
    EXPECT_TRUE(cover->activeSelf()) << "at 3.2 s a little cover is left";
    EXPECT_GT(Alpha(), 0.0f);
    Seconds(0.2f);
    EXPECT_FALSE(cover->activeSelf()) << "clear and off by 3.4 s";
    // Every switch-on fades again from opaque.
    cover->SetActive(true);
    EXPECT_NEAR(Alpha(), 1.0f, 0.3f * kFrame + 1e-5f);
    Seconds(1);
    EXPECT_TRUE(cover->activeSelf());
}

TEST_F(Fade, FadeToBlackChangesNothing) {
    cover->SetActive(true);
    Seconds(1);
    Color before = renderer->material.color;
    // The routine count would show a second fade started by either call, even if the colour had
    // not changed yet.
    int routines = world.routineCount(*fade);
    fade->FadeToBlack();
    EXPECT_TRUE(fade->CallMethod("FadeToBlack")) << "callable by name";
    EXPECT_EQ(renderer->material.color, before);
    EXPECT_EQ(world.routineCount(*fade), routines);
    // 1 + 2.5 = 3.5 s, past the 3.33 s the first fade needs.
    Seconds(2.5f);
    EXPECT_FALSE(cover->activeSelf()) << "the fade to clear went on";
}

class SelfSwitchOff : public ::testing::Test {
protected:
    // Returns the object still switched off, with its clip already in place, so the test decides
    // when the delay begins.
    SceneObject& Make(bool withAnimation) {
        SceneObject& o = world.CreateObject("Hint", nullptr, false);
        if (withAnimation) {
            auto& anim = o.AddComponent<Animation>();
            AnimationClip clip;
            clip.name = "Show";
            clip.length = 2;
            anim.clips.push_back(clip);
        }
        o.AddComponent<DisableThisObject6>();
        return o;
    }
    void Seconds(float s) { world.RunFrames(static_cast<int>(s / 0.02f + 0.5f), 0.02f); }
    World world;
};

TEST_F(SelfSwitchOff, WaitsTheFullDelayAfterEverySwitchOn) {
    SceneObject& o = Make(false);
    o.SetActive(true);
    Seconds(4.9f);
    EXPECT_TRUE(o.activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(o.activeSelf()) << "off 5 s after the switch-on";
    // Switched off early and on again: the delay starts over.
    o.SetActive(true);
    // A countdown left from the first switch-on would run out 2 s into the next wait and fail the
    // 4.9 s check.
    Seconds(3);
    o.SetActive(false);
    o.SetActive(true);
    Seconds(4.9f);
    EXPECT_TRUE(o.activeSelf()) << "3 + 4.9 s after the first switch-on, but only 4.9 after the last";
    Seconds(0.2f);
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(SelfSwitchOff, AnAnimationSetsTheDelay) {
    SceneObject& o = Make(true);
    o.SetActive(true);
    // The test never assigns ThisAnimation, so the component must have found the Animation on its
    // own object.
    EXPECT_EQ(o.GetComponent<DisableThisObject6>()->ThisAnimation, o.GetComponent<Animation>());
    Seconds(1.9f);
    EXPECT_TRUE(o.activeSelf());
    // At 2.1 s the object must be off, which the 5 s delay used without an animation would not
    // give.
    Seconds(0.2f);
    EXPECT_FALSE(o.activeSelf()) << "off when the 2 s clip has played";
}

TEST(ListSwitchOff, EverySwitchOnSwitchesTheListOff) {
    World world;
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    SceneObject& holder = world.CreateObject("Holder", nullptr, false);
    // The null entry sits between the two objects, so b goes off only if the loop skips the gap
    // and carries on.
    holder.AddComponent<DisableObjets6>().ObjectToDisable = {&a, nullptr, &b};
    holder.SetActive(true);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    a.SetActive(true);
    b.SetActive(true);
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_FALSE(a.activeSelf()) << "again at the next switch-on";
    EXPECT_FALSE(b.activeSelf());
}

} // namespace
} // namespace gw
