#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class AnimationSystem;

/// Plays clips on its own object's transform, sampled on game time at the end of every frame
/// (AnimationSystem). One clip plays at a time; a clip that does not loop holds its last pose
/// and stops playing once its length has passed.
///
/// playOnCreate plays the default clip at creation and each time the animation is switched
/// on again (a pop-up replays its opening). Switching it off during a clip that does not loop
/// puts the clip's end pose, so the object never stays caught mid-way.
class Animation : public Component {
    GW_COMPONENT(Animation)
public:
    std::vector<AnimationClip> clips;

    std::string clipName;       ///< scene field "clip": the default clip's name; empty: the first clip
    bool playOnCreate = false;
    /// A built-in clip added to `clips` at creation ("press": the button press pulse, named
    /// "Press"); it becomes the default clip when `clipName` is empty.
    std::string preset;

    /// The default clip, or nullptr when there are no clips.
    const AnimationClip* clip() const;
    const AnimationClip* GetClip(std::string_view name) const;
    /// Plays the default clip from its start; false when there is none or the animation is
    /// switched off.
    bool Play();
    /// Plays the named clip from its start; false (logged) when there is no such clip.
    bool Play(std::string_view name);
    /// Stops where it is; the object keeps its current pose.
    void Stop();
    bool isPlaying() const;
    /// The playing clip, or nullptr.
    const AnimationClip* current() const;
    /// Seconds since the playing clip started (game time).
    float time() const;
    /// Length in seconds of the named clip, of the default clip when the name is empty;
    /// 0 when there is no such clip.
    float ClipLength(std::string_view name = {}) const;

    void OnFieldsLoaded() override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Writes the current pose (AnimationSystem, once per frame).
    void Sample();

private:
    AnimationSystem& system() const;

    int playing_ = -1;  ///< index in clips, -1 when stopped
    std::optional<AnimationClip> pressClip_;  ///< the press preset's clip, made at load
    double startTime_ = 0;
    AnimationRestPose rest_;
};

} // namespace gw
