#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"

namespace gw {

/// A decoded sound: 16-bit PCM, interleaved when it has two channels. Clips are immutable
/// once loaded and live as long as the library (AudioClips) that owns them.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;        ///< frames per second
    int channels = 1;              ///< 1 mono, 2 stereo
    std::vector<int16_t> samples;  ///< frames × channels values

    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    /// Seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
    /// Whether playback `seconds` in has reached the end: less than half a frame remains
    /// (playback runs in whole frames, so rounding of the clock must not add one).
    bool EndedAt(double seconds) const { return seconds * sampleRate + 0.5 >= frames(); }
};

namespace detail {
/// The clip of that name from the loading world's sound library; throws DataError naming
/// the clip when it cannot be loaded.
const AudioClip* ResolveClip(const std::string& name, LoadContext& ctx);
}

/// Clip fields are written in scene data as the clip's name ("EngineStart" reads
/// content/sounds/EngineStart.wav), or null for none.
template <> struct FieldCodec<const AudioClip*> {
    static const char* TypeName() { return "sound clip name"; }
    static void Decode(const nlohmann::json& j, const AudioClip*& out, LoadContext& ctx) {
        if (j.is_null()) { out = nullptr; return; }
        if (!j.is_string()) detail::ThrowType(j, TypeName());
        out = detail::ResolveClip(j.get<std::string>(), ctx);
    }
    static nlohmann::json Encode(const AudioClip* c) { return c ? nlohmann::json(c->name) : nlohmann::json(); }
};

} // namespace gw
