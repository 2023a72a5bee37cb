#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace gw {

/// The sound library of one World: clips by name, each loaded from DIR/NAME.wav the first
/// time it is asked for and kept until the library goes. A clip that failed to load is
/// remembered with its error, so a bad file is read and logged once.
class AudioClips {
public:
    explicit AudioClips(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {}

    /// The clip, or nullptr with the reason in error (when given).
    const AudioClip* Get(std::string_view name, std::string* error = nullptr);
    /// Adds or replaces a clip made in code (tests, generated sounds); returns the stored clip.
    /// Replacing is only safe while no voice plays the old clip.
    const AudioClip& Add(AudioClip clip);
    const std::filesystem::path& directory() const { return dir_; }

    /// Clip names are plain file names: letters, digits, '_', '-', ' ' and inner dots.
    static bool ValidName(std::string_view name);

private:
    struct Entry {
        std::unique_ptr<AudioClip> clip;
        std::string error;
    };
    std::filesystem::path dir_;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace gw
