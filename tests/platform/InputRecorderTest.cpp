// Every feeding call of Input, recorded and replayed from the recording, leaves the input the
// game reads exactly as it was, frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/InputRecorder.h"
#include "platform/scene/InputScript.h"
#include "platform/scene/World.h"

namespace gw {

namespace {

namespace fs = std::filesystem;

/// What the game can read of the input in one frame, as text for comparing.
std::string Seen(const Input& in) {
    std::ostringstream s;
    s.precision(9);
    for (const Touch& t : in.touches())
        s << "touch " << t.fingerId << " " << int(t.phase) << " " << t.position.x << "," << t.position.y << " d "
          << t.deltaPosition.x << "," << t.deltaPosition.y << "\n";
    s << "pointer " << in.pointerPressedThisFrame() << in.pointerHeld() << " " << in.pointerPosition().x << ","
      << in.pointerPosition().y << " scroll " << in.scrollThisFrame() << " accel " << in.acceleration().x << ","
      << in.acceleration().y << "," << in.acceleration().z << " keys " << in.keyPressedThisFrame(Key::Back)
      << in.keyPressedThisFrame(Key::Escape) << in.keyPressedThisFrame(Key::Backspace) << "\n";
    return s.str();
}

TEST(InputRecorder, EveryFeedingCallReplaysToTheSameInputFrameByFrame) {
    // Values that a decimal rounding would change: thirds, tiny and large numbers.
    const std::vector<std::function<void(Input&)>> frames = {
        [](Input& in) {
            in.TouchBegan(3, {100.0f / 3, 2e-7f});
            in.TouchMoved(3, {123456.79f, 0.1f});  // moved in the frame it began: stays began
            in.PointerDown({5, 6});
            in.SetAcceleration({0.33333334f, -0.5f, -1});
        },
        [](Input& in) {
            in.TouchMoved(3, {7, 8});
            in.TouchMoved(3, {9.5f, 8.25f});
            in.TouchMoved(4, {1, 1});  // an unknown finger begins
            in.PointerMove({7, 7});
            in.Scroll(-1.5f);
            in.PressKey(Key::Escape);
        },
        [](Input& in) {
            in.TouchStationary(4);
            in.TouchEnded(3, {9.5f, 9});
            in.PointerUp({7, 7});
            in.PressKey(Key::Backspace);
        },
        [](Input& in) {
            in.TouchCanceled(4);
            in.Reset();
            in.TouchBegan(0, {1, 2});
            in.PressKey(Key::Back);
        },
    };
    const fs::path file = fs::temp_directory_path() / ("gw-input-recorder-" + std::to_string(::getpid()) + ".txt");
    World recorded;
    std::string why;
    auto recorder = InputRecorder::Open(file, &why);
    ASSERT_TRUE(recorder) << why;
    recorded.input().SetRecorder(recorder.get());
    std::vector<std::string> seen;
    for (size_t f = 0; f < frames.size(); ++f) {
        frames[f](recorded.input());
        recorder->FrameStarts(f + 1, 1 / 60.0f, "Test", 640, 480);
        seen.push_back(Seen(recorded.input()));
        recorded.Step(1 / 60.0f);
    }
    ASSERT_TRUE(recorder->Finish(frames.size(), &why)) << why;

    auto script = InputScript::Load(file, &why);
    ASSERT_TRUE(script) << why;
    EXPECT_EQ(script->startScene().value_or(""), "Test");
    World replayed;
    for (size_t f = 0; f < frames.size(); ++f) {
        ASSERT_TRUE(script->Feed(replayed, &why)) << why;
        EXPECT_EQ(Seen(replayed.input()), seen[f]) << "frame " << f + 1;
        replayed.Step(script->frameTime().value_or(0));
    }
    EXPECT_TRUE(script->finished());
    EXPECT_TRUE(replayed.quitRequested());
    fs::remove(file);
}

} // namespace

} // namespace gw
