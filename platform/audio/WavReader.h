#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioClip.h"

namespace gw {

/// A WAV file that cannot be read; the message says what is wrong and where.
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads RIFF/WAVE files holding 16-bit PCM, mono or stereo. Input is treated as hostile:
/// every read is bounds-checked and every length is checked against the bytes present
/// before anything is allocated; anything else throws WavError.
class WavReader {
public:
    static AudioClip Parse(std::span<const uint8_t> bytes, std::string clipName);
    static AudioClip Load(const std::filesystem::path& file, std::string clipName);
};

/// Writes a clip as a canonical 44-byte-header WAV file, replacing the target atomically.
class WavWriter {
public:
    static std::vector<uint8_t> Encode(const AudioClip& clip);
    static bool Write(const std::filesystem::path& file, const AudioClip& clip, std::string* error = nullptr);
};

} // namespace gw
