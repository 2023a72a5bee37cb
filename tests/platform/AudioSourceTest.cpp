// Audio sources and the mixer: playing state on unscaled time, one-shots, switching off,
// volumes and what the output hears.
#include <gtest/gtest.h>
#include "platform/io/BuildPaths.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

/// A clip of constant value, so mixed output levels are easy to predict.
AudioClip Flat(const char* name, float seconds, int rate = 1000, int16_t value = 16000) {
    AudioClip c;
    c.name = name;
    c.sampleRate = rate;
    // Rounding keeps the count exact where float error would make a plain cast drop a sample: 0.5
    // s at 1000 Hz is 500 samples and 0.1 s is 100.
    c.samples.assign(static_cast<size_t>(std::lround(seconds * rate)), value);
    return c;
}

// The tests share one speaker with a half-second clip, plus a tenth-second clip for short sounds.
// The pointers to both clips are kept for the whole test, which relies on the library not moving a
// clip when another one is added.
class Audio : public ::testing::Test {
protected:
    Audio() {
        half = &audio.clips().Add(Flat("Half", 0.5f));
        tenth = &audio.clips().Add(Flat("Tenth", 0.1f));
        source.setClip(half);
    }
    void Frames(int n) { world.RunFrames(n, dt); }

    World world;
    // Refers to a system inside the world, so the world has to be declared above it.
    AudioSystem& audio = world.system<AudioSystem>();
    SceneObject& object = world.CreateObject("Speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
    const AudioClip* half;
    const AudioClip* tenth;
    const float dt = 1.0f / 50;  // 0.02 s frames: clip ends fall on frame boundaries
};

TEST_F(Audio, VolumeIsClampedToZeroToOne) {
    // NaN needs its own case because every ordering comparison with it is false, so a clamp made
    // of plain comparisons would let it through.
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {2, 1}, {NAN, 0}};
    for (auto [set, got] : cases) {
        source.setVolume(set);
        EXPECT_EQ(source.volume(), got) << "set " << set;
    }
}

TEST_F(Audio, AClipStopsPlayingOnceItsLengthHasPassedInUnscaledTime) {
    // The second pass reuses the same source, so it also shows that a clip which ran out can be
    // played again.
    for (float scale : {1.0f, 0.0f}) {
        world.time().timeScale = scale;  // a paused game still hears its sounds end
        source.Play();
        Frames(24);  // 0.48 s
        EXPECT_TRUE(source.isPlaying()) << "time scale " << scale;
        EXPECT_NEAR(source.time(), 0.48f, 1e-4);
        Frames(1);   // 0.50 s: the end
        EXPECT_FALSE(source.isPlaying()) << "time scale " << scale;
        EXPECT_EQ(audio.voiceCount(), 0) << "the voice is freed";
    }
}

TEST_F(Audio, PitchScalesPlaybackAndLoopsWrap) {
    source.pitch = 2;
    source.Play();
    // 12 frames are 0.24 s, at double speed 0.48 s of the clip: just short of its end.
    Frames(12);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);  // 0.26 s × 2 ≥ 0.5 s
    EXPECT_FALSE(source.isPlaying());

    source.pitch = 40;  // used as 3: 0.18 s × 3 ≥ 0.5 s
    source.Play();
    // 8 frames at speed 3 reach 0.48 s. At the raw value of 40 the first frame alone would cover
    // 0.8 s and end the clip.
    Frames(8);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());

    source.pitch = 1;
    source.loop = true;
    source.Play();
    // The position wraps at the clip's length, 0.6 − 0.5 = 0.1 s, and the source goes on playing.
    Frames(30);  // 0.6 s into a 0.5 s loop
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1f, 1e-4);
}

TEST_F(Audio, PauseHoldsTheClipAndPlayRestartsIt) {
    source.Play();
    Frames(10);
    source.Pause();
    // A whole second, twice the clip's length, so a pause that only hid the playing state would
    // show up here.
    Frames(50);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 1e-4) << "held while paused";
    source.UnPause();
    // Five frames add 0.1 s to the held 0.2 s, so resuming goes on from the same place.
    Frames(5);
    EXPECT_NEAR(source.time(), 0.3f, 1e-4);
    // Unlike UnPause(), Play() goes back to the beginning, even in the middle of a clip.
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(audio.voiceCount(), 1) << "a restart replaces the voice";
}

TEST_F(Audio, OneShotsOverlapEndAfterTheirClipAndLeaveTheSourceAlone) {
    source.setVolume(0.8f);
    source.PlayOneShot(tenth, 0.5f);
    // Puts the two one-shots 0.04 s apart, so that their ends can be told apart below.
    Frames(2);
    EXPECT_TRUE(source.PlayOneShot("Tenth"));
    EXPECT_FALSE(source.PlayOneShot("Missing")) << "an unknown clip is refused";
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    EXPECT_FALSE(source.isPlaying()) << "one-shots are not the source's clip";

    std::vector<AudioVoice> voices;
    audio.CopyVoices(voices);
    ASSERT_EQ(voices.size(), 2u);
    // The older one-shot comes first in the copy: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.4f) << "source volume × volume scale";
    EXPECT_TRUE(voices[0].oneShot);

    Frames(3);  // the first has played 0.1 s
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    // The second one-shot began after two frames, so it too has now played five frames, its full
    // 0.1 s.
    Frames(2);
    EXPECT_EQ(source.oneShotsPlaying(), 0);
}

TEST_F(Audio, SwitchingOffStopsTheClipAndOneShotsAndPlayOnCreateRestartsIt) {
    source.playOnCreate = true;
    source.loop = true;
    source.Play();
    source.PlayOneShot(tenth);
    // The clip loops and would not end by itself, so the silence that follows comes from switching
    // off.
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    EXPECT_EQ(audio.voiceCount(), 0);
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "a switched-off source cannot play";

    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying()) << "playOnCreate plays again when switched on";
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying()) << "the component's own switch stops it too";
}

TEST_F(Audio, TheMixerHearsVoicesAtSourceAndMasterVolume) {
    // Room for 100 stereo frames with left and right samples alternating; index 199 is the right
    // channel of the last frame.
    std::vector<int16_t> out(2 * 100);
    source.setVolume(0.5f);
    source.Play();
    // The output rate equals the clip's rate, so each output frame uses one clip frame. The three
    // mixes in this test take 300 of the clip's 500 frames, so the silence at the end comes from
    // the volume and not from the clip running out.
    audio.Mix(out.data(), 100, 1000, 2);
    // 16000 × 0.5 on both channels of a mono clip.
    EXPECT_NEAR(out[0], 8000, 2);
    EXPECT_NEAR(out[199], 8000, 2);

    // The two volumes multiply: 16000 × 0.5 × 0.25 = 2000.
    audio.SetListenerVolume(0.25f);
    audio.Mix(out.data(), 100, 1000, 2);
    EXPECT_NEAR(out[10], 2000, 2);

    audio.SetListenerVolume(-3);
    EXPECT_EQ(audio.listenerVolume(), 0.0f);
    audio.Mix(out.data(), 100, 1000, 2);
    EXPECT_EQ(out[10], 0) << "master volume 0 is silence";
    audio.SetListenerVolume(7);
    EXPECT_EQ(audio.listenerVolume(), 1.0f);
}

TEST_F(Audio, TheMixerAdvancesVoicesAndAClipThatEndsFallsSilent) {
    source.Play();
    std::vector<int16_t> out(400);
    audio.Mix(out.data(), 400, 2000, 1);  // 400 frames at 2 kHz = 200 clip frames at 1 kHz
    std::vector<AudioVoice> voices;
    audio.CopyVoices(voices);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].position, 200, 1e-6);
    // On the game clock these five frames would be 0.1 s, or 100 clip frames.
    Frames(5);
    audio.CopyVoices(voices);
    EXPECT_NEAR(voices[0].position, 200, 1e-6) << "with an output attached only mixing moves voices";

    audio.Mix(out.data(), 400, 2000, 1);  // to 400 of 500 frames
    audio.Mix(out.data(), 400, 2000, 1);  // the clip ends 200 output frames in
    // 100 clip frames remain, which last 200 output frames at twice the rate. The checks at 190
    // and 210 stay ten frames clear of that edge.
    EXPECT_NEAR(out[190], 16000, 2);
    EXPECT_EQ(out[210], 0);
}

// The game runs ahead of the output (unpaced scripted runs by far): a click whose clip ends on
// the game clock, and whose source a scene load then destroys, all before the output thread
// mixes again, is still heard whole; a looping clip and an explicit Stop() are cut.
TEST_F(Audio, AClickTheGameHasLetGoOfBeforeItIsMixedStillPlaysOut) {
    std::vector<int16_t> out(200);
    // Nothing plays yet, so these ten frames are silent. From this call on, mixing moves the
    // voices and the game clock does not.
    audio.Mix(out.data(), 10, 1000, 1);  // an output is attached
    SceneObject& looper = world.CreateObject("Engine");
    AudioSource& engine = looper.AddComponent<AudioSource>();
    engine.setClip(half);
    engine.loop = true;
    engine.Play();
    AudioSource& stopped = world.CreateObject("Stopped").AddComponent<AudioSource>();
    stopped.setClip(tenth);
    stopped.Play();
    // Stopped before anything was mixed, so this clip must not be heard at all.
    stopped.Stop();
    source.setClip(tenth);
    source.Play();
    // At half scale this adds 8000 to the clip's 16000. The sum of 24000 still fits a 16-bit
    // sample, so clipping does not blur the check.
    source.PlayOneShot(tenth, 0.5f);
    Frames(6);  // 0.12 s: the 0.1 s clip and one-shot are over on the game clock
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    // From here on source refers to a component of a destroyed object, so nothing below may use
    // it.
    world.Destroy(object);
    world.Destroy(looper);
    Frames(1);

    // Twice the 100 frames of the clip, so its end and the silence after it fall into one buffer.
    audio.Mix(out.data(), 200, 1000, 1);
    EXPECT_NEAR(out[0], 16000 + 8000, 2) << "clip and one-shot are mixed from their start";
    EXPECT_NEAR(out[99], 16000 + 8000, 2) << "and to their end";
    EXPECT_EQ(out[100], 0) << "then silence: the looping engine and the stopped clip were cut";
    EXPECT_EQ(audio.voiceCount(), 0) << "voices that played out are freed";
}

TEST(AudioScene, ClipFieldsResolveByNameAndAMissingClipFailsTheLoad) {
    fs::path dir = fs::temp_directory_path() / ("gw-audio-scene-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // The project's real sounds are copied in, so that a scene in this folder can find Horn by
    // name.
    fs::copy(fs::path(GW_SOURCE_DIR) / "content/sounds", dir / "sounds");
    // Writes the scene with a given clip value. The value is inserted as raw JSON, so callers pass
    // the quotation marks along with the name.
    auto scene = [&](const char* clip) {
        std::ofstream(dir / "scenes/S.json") << R"({"objects": [{"id": 1, "name": "Horn", "components": [
            {"type": "AudioSource", "fields": {"clip": )" << clip << R"(, "volume": 4, "loop": true, "playOnCreate": true}}]}]})";
    };
    WorldConfig config;
    config.contentDir = dir;
    {
        scene("\"Horn\"");
        // Each half of the test builds its own world inside a block, so nothing loaded by the
        // first can help the second.
        World world(config);
        std::string error;
        ASSERT_TRUE(world.scenes().LoadSceneNow("S", &error)) << error;
        auto* s = world.Find("Horn")->GetComponent<AudioSource>();
        ASSERT_NE(s->clip(), nullptr);
        EXPECT_NEAR(s->clip()->length(), 0.8f, 1e-3);
        // The scene asks for 4, so field values obey the same limit as setVolume().
        EXPECT_EQ(s->volume(), 1.0f) << "a scene volume above 1 is clamped";
        EXPECT_TRUE(s->isPlaying());
    }
    {
        scene("\"NoSuchClip\"");
        World world(config);
        std::string error;
        // A clip that cannot be found has to fail the whole load and not leave a silent source
        // behind.
        EXPECT_FALSE(world.scenes().LoadSceneNow("S", &error));
        EXPECT_NE(error.find("Horn"), std::string::npos) << "names the object: " << error;
        EXPECT_NE(error.find("clip"), std::string::npos) << "names the field: " << error;
        EXPECT_NE(error.find("NoSuchClip"), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace gw
