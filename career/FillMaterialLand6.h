#pragma once
#include "career/MachineSwitchTask.h"

namespace gw {

class MainCamera6;
class Transform;

/// The land-filling task: the player brings material with a machine and pours it onto the
/// task's object. Each frame in which particles of any effect hit that object adds PourSpeed
/// × the frame time to the fill rate (0.05 per second of hits when the task works with a
/// bucket trigger, 0.1 otherwise); the progress bar grows along x and the land along z. At
/// a fill rate of 1 the land gives way to the finished surface and the task completes, once.
/// The player switches between driving and the arm as in the dual-machine task.
class FillMaterialLand6 : public MachineSwitchTask {
    GW_COMPONENT(FillMaterialLand6)
public:
    static constexpr float kBucketPourSpeed = 0.05f;
    static constexpr float kPourSpeed = 0.1f;

    Transform* FillIndicatorBar = nullptr;  ///< local scale (FillRate, 1, 1)
    float FillRate = 0;
    MainCamera6* MainCamScript = nullptr;
    bool ItsCompleted = false;
    Transform* CameraTargetT = nullptr;
    Transform* LandToFill = nullptr;        ///< the growing material; local scale (1, 1, FillRate)
    SceneObject* EndProduct = nullptr;       ///< the finished surface
    SceneObject* AreaTrigger = nullptr;      ///< shown while the task runs, optional
    SceneObject* BucketTrigger = nullptr;    ///< shown while the task runs, optional; halves the pour speed
    float PourSpeed = kPourSpeed;           ///< fill rate per second of hits

    void OnCreate() override;
    void OnStart() override;
    void OnParticleHit(SceneObject& emitter) override;

    void JobDone();

private:
    void ShowFill();
    void ShowTriggers(bool shown);
};

} // namespace gw
