// Animation clips on transforms: the button press pulse, keyed clips, and the delayed call
// that runs a button's action once its press animation has finished.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {

/// A menu button's reaction: play the press animation, act after the clip's length.
class PressButton : public Component {
    GW_COMPONENT(PressButton)
public:
    // Must be set before Press(), which uses it without a null check.
    Animation* anim = nullptr;
    int acted = 0;
    // Starts as true so that a later false can only come from Act() having recorded it.
    bool playingWhenActed = true;
    double timeWhenActed = 0;
    void Press() {
        anim->Play();
        // The delay is read from the clip, 0.25 s for the press preset, so it follows the
        // animation if that changes. The method is given by name and not by pointer.
        CallLater("Act", anim->ClipLength());
    }
    void Act() {
        ++acted;
        playingWhenActed = anim->isPlaying();
        timeWhenActed = world().time().time;
    }
};

// Ties the name "Act" used in Press() to the method, so the two spellings must match.
GW_REGISTER(PressButton) { type.Method("Act", &PressButton::Act); }

namespace {

namespace fs = std::filesystem;

// Members are initialised in the order they are declared, before the constructor body: the world
// first, then the object made in it, then the component on that object. Keep that order, since
// each one needs the one before.
class Anim : public ::testing::Test {
protected:
    Anim() {
        // A rest scale of 2 tells a relative pulse from an absolute one: 0.9 of rest is 1.8, while
        // an absolute key would give 0.9.
        button.transform().setLocalScale({2, 2, 2});
        anim.preset = "press";  // set before creation: the button starts switched off
    }
    void Frames(int n) { world.RunFrames(n, dt); }

    World world;
    SceneObject& button = world.CreateObject("PlayButton", nullptr, false);
    Animation& anim = button.AddComponent<Animation>();
    const float dt = 1.0f / 64;  // exact in binary: key times fall on frames
};

TEST_F(Anim, PressPresetIsAQuarterSecondPulseAroundTheRestScale) {
    button.SetActive(true);
    ASSERT_NE(anim.clip(), nullptr);
    EXPECT_EQ(anim.clip()->name, "Press");
    EXPECT_FLOAT_EQ(anim.ClipLength(), 0.25f);
    EXPECT_FLOAT_EQ(anim.ClipLength("Press"), 0.25f);
    // An unknown clip name gives length 0 and no error.
    EXPECT_EQ(anim.ClipLength("Nope"), 0.0f);

    ASSERT_TRUE(anim.Play());
    Frames(8);  // 0.125 s: the middle
    EXPECT_EQ(button.transform().localScale(), Vector3(1.8f, 1.8f, 1.8f)) << "0.9 × the rest scale of 2";
    EXPECT_TRUE(anim.isPlaying());
    // Halfway between 0.125 s and 0.25 s the factor is halfway between 0.9 and 1, and 0.95 × 2 =
    // 1.9.
    Frames(4);  // 0.1875 s: on the way back
    EXPECT_EQ(button.transform().localScale(), Vector3(1.9f, 1.9f, 1.9f));
    Frames(4);  // 0.25 s: the end
    EXPECT_EQ(button.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(Anim, TheDelayedActionRunsOnceTheAnimationHasEnded) {
    button.SetActive(true);
    auto& press = button.AddComponent<PressButton>();
    press.anim = &anim;
    // The delay is measured as a difference, so the clock's starting value does not matter.
    double pressedAt = world.time().time;
    press.Press();
    // 15 / 64 s is about 0.234 s, one frame short of the clip's length.
    Frames(15);
    EXPECT_EQ(press.acted, 0) << "not before the clip's length";
    // The clip's end and the delayed call both fall on this sixteenth frame, so the animation has
    // to be finished before the call runs within it.
    Frames(1);
    ASSERT_EQ(press.acted, 1);
    EXPECT_DOUBLE_EQ(press.timeWhenActed - pressedAt, 0.25);
    EXPECT_FALSE(press.playingWhenActed) << "the animation has finished when the action runs";
    EXPECT_EQ(button.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(Anim, GameTimeDrivesIt) {
    button.SetActive(true);
    world.time().timeScale = 0;
    anim.Play();
    // 40 frames are 0.625 s of real time, more than twice the clip, so an animation on unscaled
    // time would have ended.
    Frames(40);
    EXPECT_TRUE(anim.isPlaying()) << "frozen with the game";
    world.time().timeScale = 1;
    Frames(16);
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(Anim, SwitchingOffMidPressLeavesTheButtonAtRestAndPlayOnCreateReplays) {
    button.SetActive(true);
    anim.Play();
    // Stops at the middle of the pulse, where the scale is furthest from rest.
    Frames(8);
    button.SetActive(false);
    EXPECT_EQ(button.transform().localScale(), Vector3(2, 2, 2)) << "never left caught mid-press";
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(anim.Play()) << "a switched-off animation cannot play";

    anim.playOnCreate = true;
    button.SetActive(true);
    EXPECT_TRUE(anim.isPlaying()) << "plays again each time it is switched on";
}

TEST(AnimationClips, KeysInterpolateLinearlyHoldAtTheEndsAndLoopsWrap) {
    World world;
    SceneObject& o = world.CreateObject("Door");
    AnimationClip open;
    open.name = "Open";
    open.length = 1;
    open.position = {{0, {0, 0, 0}}, {1, {0, 2, 0}}};
    open.rotation = {{0.5f, {0, 0, 0}}, {1, {0, 90, 0}}};  // held at 0 until 0.5 s
    // The copy takes over length and keys, so only the name and the looping differ.
    AnimationClip spin = open;
    spin.name = "Spin";
    spin.loop = true;
    auto& anim = o.AddComponent<Animation>();
    anim.clips = {open, spin};
    world.Step(0.25f);

    ASSERT_TRUE(anim.Play("Open"));
    const float quarter = 0.25f;  // frames stay below the longest frame the clock allows
    // A quarter of the way from 0 to 2 gives y = 0.5; the rotation has not reached its first key
    // yet.
    world.Step(quarter);
    EXPECT_EQ(o.transform().localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_NEAR(o.transform().localEulerAngles().y, 0, 1e-3);
    // Now at 0.75 s, halfway between the rotation keys at 0.5 s and 1 s, so 90 degrees is half
    // reached.
    world.RunFrames(2, quarter);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 45, 1e-3);
    // Runs on to 1.75 s, well past the end of the clip.
    world.RunFrames(4, quarter);
    EXPECT_EQ(o.transform().localPosition(), Vector3(0, 2, 0)) << "holds its last key";
    EXPECT_FALSE(anim.isPlaying());

    ASSERT_TRUE(anim.Play("Spin"));
    // 1.25 s wraps to 0.25 s, where the position is again 0.5.
    world.RunFrames(5, quarter);  // 1.25 s into a 1 s loop
    EXPECT_EQ(o.transform().localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_TRUE(anim.isPlaying());
    anim.Stop();
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(anim.Play("Missing"));
}

TEST(AnimationScene, ClipsPresetsAndAnimatorsComeFromSceneFiles) {
    // The process id keeps test runs at the same time apart, and the removal below clears what an
    // earlier process with the same id left.
    fs::path dir = fs::temp_directory_path() / ("gw-anim-scene-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/S.json") << R"({"objects": [
        {"id": 1, "name": "Menu", "scale": [1, 1, 1], "components": [
            {"type": "Animation", "fields": {"clip": "Show", "playOnCreate": true, "preset": "press", "clips": [
                {"name": "Show", "length": 0.5, "scale": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 1, 1]}]}]}},
            {"type": "Animator", "fields": {"state": "Idle"}}]}]})";
    WorldConfig config;
    // Set before the world is built, because the world receives the configuration in its
    // constructor.
    config.contentDir = dir;
    World world(config);
    std::string error;
    ASSERT_TRUE(world.scenes().LoadSceneNow("S", &error)) << error;
    SceneObject* menu = world.Find("Menu");
    auto* anim = menu->GetComponent<Animation>();
    EXPECT_EQ(anim->clips.size(), 2u) << "the authored clip and the preset's";
    EXPECT_FLOAT_EQ(anim->ClipLength(), 0.5f) << "the named default clip";
    EXPECT_FLOAT_EQ(anim->ClipLength("Press"), 0.25f);
    EXPECT_TRUE(anim->isPlaying());
    // Half of the 0.5 s clip, so a scale growing from 0 to 1 stands at 0.5.
    world.Step(0.25f);
    EXPECT_EQ(menu->transform().localScale(), Vector3(0.5f, 0.5f, 0.5f));
    auto* animator = menu->GetComponent<Animator>();
    EXPECT_EQ(animator->state, "Idle");
    animator->setEnabled(false);
    EXPECT_FALSE(animator->enabled());
    fs::remove_all(dir);
}

} // namespace
} // namespace gw
