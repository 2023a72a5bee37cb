#pragma once
#include "core/LatestInstance.h"
#include "core/VideoReward.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Animation;
class AudioSource;
class Camera;
class Collider;
class PauseMenuBase;
struct AudioClip;

/// The menu a fresh level opens with: its play button starts the level's first task, a
/// second button starts it after a rewarded video. Starting a level costs nothing.
class LevelStartMenu6 : public Component, public LatestInstance<LevelStartMenu6>, public VideoRewardPayer {
    GW_COMPONENT(LevelStartMenu6)
public:
    SceneObject* TaskToOpen = nullptr;         ///< given by the level organizer
    Collider* PlayButtonColl = nullptr;       ///< the first child's, at creation
    Animation* PlayButtonAnimation = nullptr; ///< the first child's, at creation
    Camera* ControlsCam = nullptr;
    AudioSource* ThisSound = nullptr;         ///< own source, at creation
    const AudioClip* ButtonSoundClip = nullptr;
    const AudioClip* MenuSoundClip = nullptr; ///< the source's clip at creation
    SceneObject* NoEnoughMoney = nullptr;      ///< a not-enough-money panel
    Collider* NoPayCloseColl = nullptr;       ///< its close button
    Collider* FreeStartColl = nullptr;        ///< the start-after-a-video button
    PauseMenuBase* MoneyScript = nullptr;        ///< the sibling "PauseMenu", when first started

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    void AllDone();
    void FreeAllDone();
    VideoReward reward() const override { return VideoReward::LevelStart; }
    void PayReward() override { FreeAllDone(); }
};

} // namespace gw
