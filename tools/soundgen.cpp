// soundgen: synthesises the game's sound clips and writes them as WAV files.
//
//   soundgen [--out DIR]   writes every clip to DIR (default content/sounds)
//
// The output is the same on every run: all noise comes from a fixed-seed generator and all
// loops hold a whole number of cycles of every tone, so they repeat without a click.
// docs/sounds.md lists the clips.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavReader.h"

namespace {

constexpr int kRate = 22050;  ///< frames per second; mono 16-bit keeps the folder small
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

using Buffer = std::vector<float>;

/// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_;
};

Buffer Silence(float seconds) { return Buffer(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f); }
float TimeOf(size_t i) { return static_cast<float>(i) / kRate; }

/// Low-passed noise. With `periodic`, the filter runs over the buffer twice so that its end
/// matches its start, for loops.
Buffer FilteredNoise(size_t frames, float cutoffHz, uint32_t seed, bool periodic) {
    Noise n(seed);
    Buffer raw(frames);
    for (float& v : raw) v = n.Next();
    float a = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
    Buffer out(frames);
    float y = 0;
    for (int pass = periodic ? 2 : 1; pass > 0; --pass)
        for (size_t i = 0; i < frames; ++i) out[i] = y += a * (raw[i] - y);
    return out;
}

/// A buzzy tone: the first `harmonics` partials of a sawtooth at a varying frequency.
void AddSweptTone(Buffer& b, const std::function<float(float t)>& freq, const std::function<float(float t)>& gain,
                  int harmonics) {
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        float s = 0;
        for (int k = 1; k <= harmonics; ++k) s += std::sin(phase * k) / static_cast<float>(k);
        b[i] += s * gain(t);
        phase = std::fmod(phase + kTwoPi * freq(t) / kRate, kTwoPi);
    }
}

void AddSine(Buffer& b, float hz, float amp, float decay, float start = 0) {
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i) - start;
        if (t < 0) continue;
        b[i] += amp * std::sin(kTwoPi * hz * t) * (decay > 0 ? std::exp(-t / decay) : 1.0f);
    }
}

/// Short fades at both ends so one-shots start and end without a click.
void FadeEdges(Buffer& b, float seconds) {
    size_t n = std::min(b.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

/// The engine's hum: firing pulses at `firingHz`, rich in low harmonics.
Buffer EngineHum() {
    Buffer b = Silence(1.0f);  // 30 Hz × 1 s: every partial completes whole cycles
    for (int k = 1; k <= 10; ++k) AddSine(b, 30.0f * k, 0.5f / std::pow(static_cast<float>(k), 0.7f), 0);
    Buffer rumble = FilteredNoise(b.size(), 300, 11, true);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.6f * rumble[i];
    return b;
}

/// The starter cranks (whine with compression strokes), then the engine catches and settles.
Buffer EngineStart() {
    Buffer b = Silence(1.6f);
    AddSweptTone(b, [](float) { return 170.0f; },
                 [](float t) { return t < 0.9f ? 0.35f * (0.6f + 0.4f * std::sin(kTwoPi * 7 * t)) : 0.0f; }, 6);
    AddSweptTone(b, [](float t) { return t < 0.9f ? 0.0f : 30 + 30 * std::exp(-(t - 0.9f) / 0.2f); },
                 [](float t) { return t < 0.9f ? 0.0f : 0.8f * std::min(1.0f, (t - 0.9f) / 0.03f); }, 10);
    Buffer hiss = FilteredNoise(b.size(), 900, 12, false);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.25f * hiss[i] * (TimeOf(i) < 0.9f ? 1.0f : 0.5f);
    FadeEdges(b, 0.01f);
    return b;
}

/// A two-tone vehicle horn.
Buffer Horn() {
    Buffer b = Silence(0.8f);
    auto gain = [](float) { return 0.5f; };
    AddSweptTone(b, [](float) { return 415.0f; }, gain, 8);
    AddSweptTone(b, [](float) { return 523.0f; }, gain, 8);
    FadeEdges(b, 0.03f);
    return b;
}

/// The reverse beeper: 0.45 s of tone, then quiet, once a second.
Buffer ReverseBeep() {
    Buffer b = Silence(1.0f);
    Buffer beep = Silence(0.45f);
    AddSine(beep, 1100, 0.8f, 0);
    FadeEdges(beep, 0.005f);
    std::copy(beep.begin(), beep.end(), b.begin());
    return b;
}

/// A short, dry button click.
Buffer ButtonClick() {
    Buffer b = Silence(0.05f);
    AddSine(b, 2000, 0.7f, 0.008f);
    Noise n(13);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.4f * n.Next() * std::exp(-TimeOf(i) / 0.003f);
    FadeEdges(b, 0.002f);
    return b;
}

/// A collision: a falling low thump, a burst of crunch and a little metal ring.
Buffer Crash() {
    Buffer b = Silence(0.8f);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(i);
        b[i] += 0.9f * std::sin(phase) * std::exp(-t / 0.15f);
        phase += kTwoPi * (35 + 25 * std::exp(-t / 0.1f)) / kRate;
    }
    Buffer crunch = FilteredNoise(b.size(), 2500, 14, false);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.8f * crunch[i] * std::exp(-TimeOf(i) / 0.12f);
    for (float hz : {320.0f, 470.0f, 730.0f}) AddSine(b, hz, 0.12f, 0.3f);
    FadeEdges(b, 0.004f);
    return b;
}

/// The fuel pump's motor with the ticking of its meter; 1.5 s holds whole cycles of each.
Buffer FuelPump() {
    Buffer b = Silence(1.5f);
    for (int k = 1; k <= 4; ++k) AddSine(b, 100.0f * k, 0.3f / static_cast<float>(k), 0);
    for (int tick = 0; tick < 6; ++tick) AddSine(b, 3000, 0.25f, 0.004f, tick * 0.25f);
    Buffer flow = FilteredNoise(b.size(), 1500, 15, true);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.3f * flow[i];
    return b;
}

/// A cash register: the drawer's clack, then the bell.
Buffer CashRegister() {
    Buffer b = Silence(0.7f);
    Noise n(16);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.6f * n.Next() * std::exp(-TimeOf(i) / 0.01f);
    for (float hz : {1318.5f, 1975.5f, 2637.0f, 3520.0f}) AddSine(b, hz, 0.3f, 0.25f, 0.08f);
    FadeEdges(b, 0.002f);
    return b;
}

/// The hydraulics' steady whine with a hiss of fluid; 220 Hz and 6 Hz fit 1 s whole.
Buffer HydraulicWhine() {
    Buffer b = Silence(1.0f);
    AddSweptTone(b, [](float) { return 220.0f; }, [](float t) { return 0.35f * (1 + 0.1f * std::sin(kTwoPi * 6 * t)); }, 5);
    Buffer hiss = FilteredNoise(b.size(), 4000, 17, true);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.2f * hiss[i];
    return b;
}

/// The whine sweeping between two pitches while fading in or out.
Buffer HydraulicSweep(float fromHz, float toHz, bool fadeIn, uint32_t seed) {
    Buffer b = Silence(0.5f);
    auto freq = [=](float t) { return fromHz + (toHz - fromHz) * t / 0.5f; };
    auto gain = [=](float t) { return 0.4f * (fadeIn ? t / 0.5f : 1 - t / 0.5f); };
    AddSweptTone(b, freq, gain, 5);
    Buffer hiss = FilteredNoise(b.size(), 4000, seed, false);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.25f * hiss[i] * gain(TimeOf(i));
    FadeEdges(b, 0.005f);
    return b;
}

/// A rising two-note chime for menus that open.
Buffer MenuOpen() {
    Buffer b = Silence(0.4f);
    AddSine(b, 880, 0.5f, 0.12f);
    AddSine(b, 1320, 0.5f, 0.15f, 0.1f);
    FadeEdges(b, 0.003f);
    return b;
}

gw::AudioClip ToClip(const std::string& name, const Buffer& b, float peak) {
    float max = 0;
    for (float v : b) max = std::max(max, std::abs(v));
    float scale = max > 0 ? peak / max : 0;
    gw::AudioClip clip;
    clip.name = name;
    clip.sampleRate = kRate;
    clip.channels = 1;
    clip.samples.reserve(b.size());
    for (float v : b) clip.samples.push_back(static_cast<int16_t>(std::lround(v * scale * 32767)));
    return clip;
}

struct Recipe {
    const char* name;
    std::function<Buffer()> make;
    float peak;  ///< loudest sample, fraction of full scale
};

int Run(const std::filesystem::path& out) {
    const std::vector<Recipe> recipes = {
        {"EngineHum", EngineHum, 0.6f},
        {"EngineStart", EngineStart, 0.8f},
        {"Horn", Horn, 0.7f},
        {"ReverseBeep", ReverseBeep, 0.6f},
        {"ButtonClick", ButtonClick, 0.7f},
        {"Crash", Crash, 0.9f},
        {"FuelPump", FuelPump, 0.5f},
        {"CashRegister", CashRegister, 0.7f},
        {"HydraulicWhine", HydraulicWhine, 0.5f},
        {"HydraulicStart", [] { return HydraulicSweep(120, 220, true, 18); }, 0.6f},
        {"HydraulicStop", [] { return HydraulicSweep(220, 90, false, 19); }, 0.6f},
        {"MenuOpen", MenuOpen, 0.6f},
    };
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::cerr << "soundgen: cannot create " << out.string() << ": " << ec.message() << '\n';
        return 1;
    }
    size_t total = 0;
    for (size_t i = 0; i < recipes.size(); ++i) {
        gw::AudioClip clip = ToClip(recipes[i].name, recipes[i].make(), recipes[i].peak);
        std::filesystem::path file = out / (clip.name + ".wav");
        std::string error;
        if (!gw::WavWriter::Write(file, clip, &error)) {
            std::cerr << "soundgen: " << file.string() << ": " << error << '\n';
            return 1;
        }
        size_t bytes = 44 + clip.samples.size() * 2;
        total += bytes;
        std::cout << "[" << i + 1 << "/" << recipes.size() << "] " << file.string() << "  " << clip.length()
                  << " s  " << bytes << " bytes\n";
    }
    std::cout << "soundgen: " << recipes.size() << " clips, " << total << " bytes\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "content/sounds";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << (arg == "--help" ? "" : "soundgen: unknown argument '" + arg + "'\n")
                      << "usage: soundgen [--out DIR]   write the game's sound clips to DIR (default content/sounds)\n";
            return arg == "--help" ? 0 : 1;
        }
    }
    return Run(out);
}
