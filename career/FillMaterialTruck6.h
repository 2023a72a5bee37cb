#pragma once
#include "career/CareerTask.h"

namespace gw {

class MainCamera6;
class ParticleEffect;
class Transform;

/// The truck-filling task: the player watches a truck being filled at 0.1 of its load per
/// second of play, shown by the progress bar (local x) and the material in the truck (local
/// z). Pausing freezes the fill where it is; the task ends at a fill rate of 1 with the task
/// completion menu.
class FillMaterialTruck6 : public CareerTask {
    GW_COMPONENT(FillMaterialTruck6)
public:
    static constexpr float kFillPerSecond = 0.1f;

    Transform* FillIndicatorBar = nullptr;  ///< local scale (FillRate, 1, 1)
    float FillRate = 0;
    MainCamera6* MainCamScript = nullptr;
    Transform* CameraTargetT = nullptr;
    ParticleEffect* MaterialPour = nullptr;
    Transform* FillLevelTruck = nullptr;    ///< the material in the truck; local scale (1, 1, FillRate)

    void OnCreate() override;
    void OnStart() override;

    void JobDone();
    void PauseOperation() override;
    void ResumeOperation() override;

private:
    /// One step per frame until the truck is full.
    Routine FillTheTruck();
    void StartFilling();
    void ShowFill();
};

} // namespace gw
