/*
 * Resolves a sound name to a clip through one map that holds both loaded clips and failures. Get
 * loads on a miss and stores the outcome either way. Add writes into the same map, so a clip made
 * in code is found before a file is tried.
 */
#include "platform/audio/AudioClips.h"

#include "platform/audio/WavReader.h"
#include "platform/io/Log.h"

namespace gw {

bool AudioClips::ValidName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.' || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        // A whitelist, so path separators and drive colons fail too: "boom.v2" passes, "a/b" does
        // not.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == ' ' || c == '.';
        if (!ok) return false;
    }
    return true;
}

const AudioClip* AudioClips::Get(std::string_view name, std::string* error) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Entry entry;
        if (!ValidName(name)) {
            // Clip names become file names: anything that could leave the sounds folder is refused.
            entry.error = "sound clip name '" + std::string(name) + "' is not a plain file name";
        } else {
            try {
                // Only a WavError becomes a stored failure; another exception leaves no entry, and
                // the next call tries again.
                entry.clip = std::make_unique<AudioClip>(
                    WavReader::Load(dir_ / (std::string(name) + ".wav"), std::string(name)));
            } catch (const WavError& e) {
                entry.error = e.what();
            }
        }
        if (!entry.clip) Log::Warning(entry.error);
        it = entries_.emplace(std::string(name), std::move(entry)).first;
    }
    if (!it->second.clip && error) *error = it->second.error;
    return it->second.clip.get();
}

const AudioClip& AudioClips::Add(AudioClip clip) {
    // Copied first, because the clip is moved from below.
    std::string name = clip.name;
    Entry& e = entries_[name];
    e.clip = std::make_unique<AudioClip>(std::move(clip));
    e.error.clear();
    return *e.clip;
}

} // namespace gw
