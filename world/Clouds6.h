#pragma once
#include <vector>

#include "platform/math/Color32.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeInfo.h"

namespace gw {

class Material;
class Transform;

/// The cloud sprites: the children of this object, turned to face the main camera every
/// `TimeDelay` seconds (not every frame: clouds are far away and the turn is hardly seen),
/// and recoloured by the day-and-night controller through their "_Emission" colour.
class Clouds6 : public Component {
    GW_COMPONENT(Clouds6)
public:
    Transform* ThisObjectT = nullptr;      ///< own transform, taken at creation
    Transform* MainCameraT = nullptr;      ///< the camera the clouds face
    int TotalClouds = 0;                   ///< children, counted at creation
    std::vector<Transform*> AllCloudsT;    ///< the cloud sprites
    std::vector<Material*> AllCloudsMat;   ///< each cloud's own material (nullptr without a renderer)
    float TimeDelay = 5;                   ///< seconds between turns

    /// Sets every cloud material's "_Emission" colour.
    void ChangeColour(Color32 NewColour);

    void OnCreate() override;
    /// The turning routine starts with every switch-on: switching off stops routines.
    void OnEnable() override;

private:
    Routine FaceTheCamera();
};

} // namespace gw
