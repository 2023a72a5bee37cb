#include "shell/MenuSounds.h"

#include "platform/audio/AudioSource.h"

namespace gw {

void MenuSounds::Opened(AudioSource* source, const AudioClip* buttonClip) {
    if (!source) return;
    // A one-shot, because changing the clip would cut the opening sound off at once.
    if (const AudioClip* opening = source->clip()) source->PlayOneShot(opening);
    if (buttonClip) source->setClip(buttonClip);
}

void MenuSounds::Closed(AudioSource* source, const AudioClip* menuClip) {
    if (source && menuClip) source->setClip(menuClip);
}

} // namespace gw
