/*
 * Collects the child clouds and their materials once at creation, then turns the clouds from a
 * repeating routine and recolours them on request. Children added after creation are in neither
 * list.
 */
#include "world/Clouds6.h"

#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

namespace gw {

GW_REGISTER(Clouds6) {
    type.Field("MainCameraT", &Clouds6::MainCameraT).Field("TimeDelay", &Clouds6::TimeDelay);
}

void Clouds6::OnCreate() {
    ThisObjectT = &transform();
    TotalClouds = ThisObjectT->childCount();
    AllCloudsT.clear();
    AllCloudsMat.clear();
    for (int i = 0; i < TotalClouds; ++i) {
        Transform* cloud = ThisObjectT->GetChild(i);
        auto* r = cloud->sceneObject().GetComponent<Renderer>();
        AllCloudsT.push_back(cloud);
        // A cloud without a renderer still takes an entry, so an index means the same cloud in
        // both lists.
        AllCloudsMat.push_back(r ? &r->material : nullptr);
    }
}

void Clouds6::OnEnable() { StartRoutine(FaceTheCamera()); }

void Clouds6::ChangeColour(Color32 NewColour) {
    for (Material* m : AllCloudsMat)
        if (m) m->setEmission(NewColour.ToColor());
}

Routine Clouds6::FaceTheCamera() {
    for (;;) {
        if (MainCameraT)
            for (Transform* cloud : AllCloudsT) cloud->LookAt(*MainCameraT);
        co_await WaitSeconds{TimeDelay};
    }
}

} // namespace gw
