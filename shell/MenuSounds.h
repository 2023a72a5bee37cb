#pragma once

namespace gw {

class AudioSource;
struct AudioClip;

/// The sound convention of the sliding and tutorial menus: the menu's own source plays its
/// opening clip when the menu opens and then serves as the button click; closing the menu
/// puts the opening clip back for the next time.
struct MenuSounds {
    static void Opened(AudioSource* source, const AudioClip* buttonClip);
    static void Closed(AudioSource* source, const AudioClip* menuClip);
};

} // namespace gw
