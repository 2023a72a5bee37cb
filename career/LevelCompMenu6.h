#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class AudioSource;
class Camera;
class Collider;
class TextMesh;
struct AudioClip;

/// Closes a level: marks it completed the moment it opens (progress 99, done-once, the
/// main menu's play button back to kContinueBuildIndex, the store flushed), credits the last
/// task's reward, shows the balance, offers a rewarded video for kFreeMoneyReward and a
/// continue button that loads the scene of kContinueBuildIndex.
class LevelCompMenu6 : public Component {
    GW_COMPONENT(LevelCompMenu6)
public:
    static constexpr int kContinueBuildIndex = 31;
    static constexpr int kFreeMoneyReward = 5000;
    static constexpr float kFreeMoneyButtonBackSeconds = 1;  ///< seconds after continue

    int LevelMoneyEarned = 0;  ///< the level's earnings shown on the menu
    TextMesh* LevelMoneyEarnedText = nullptr;
    SceneObject* AICars = nullptr;             ///< kept for level data
    Camera* ControlsCam = nullptr;
    AudioSource* AudioSound = nullptr;        ///< own source, at creation
    const AudioClip* ButtonSoundClip = nullptr;  ///< kept for level data
    const AudioClip* MenuSoundClip = nullptr; ///< the source's clip at creation
    Collider* ContinueButtColl = nullptr;
    Animation* ContinueButtAnimation = nullptr;
    Collider* Free3000Coll = nullptr;         ///< the free-money button
    TextMesh* TotalMoneyText = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    void UpdateTaskEarnings(int MoneyEarned);
    void LoadingNew(Animation* animation, int LevelToLoad);
    void ResetFree3000Coll();
};

} // namespace gw
