/*
 * Turns taps on the on-screen buttons into toggles of the menu and lights and into switches
 * between the outside and cabin views. OnCreate finds the vehicle's lights, interiors and cabin
 * camera, and OnUpdate then hit-tests presses while StopOperating is false. The current state is
 * read from the objects' own active flags, and a tap inverts it.
 */
#include "vehicles/PlayerCarOptions6.h"

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace gw {

GW_REGISTER(PlayerCarOptions6) {
    type.Field("MainCam", &PlayerCarOptions6::MainCam)
        .Field("ControlsCam", &PlayerCarOptions6::ControlsCam)
        .Field("OptionsMenu", &PlayerCarOptions6::OptionsMenu)
        .Field("OptionsMenuButt", &PlayerCarOptions6::OptionsMenuButt)
        .Field("OptionsMenuButtColl", &PlayerCarOptions6::OptionsMenuButtColl)
        .Field("HeadLightsButtColl", &PlayerCarOptions6::HeadLightsButtColl)
        .Field("BeconLightButtColl", &PlayerCarOptions6::BeconLightButtColl)
        .Field("SwitchCamButtColl", &PlayerCarOptions6::SwitchCamButtColl)
        .Field("InteriorCamButtons", &PlayerCarOptions6::InteriorCamButtons)
        .Method("ActivateMainCamera", &PlayerCarOptions6::ActivateMainCamera)
        .Method("ActivateCabinCamera", &PlayerCarOptions6::ActivateCabinCamera)
        .Method("SwitchCameras", &PlayerCarOptions6::SwitchCameras)
        .Method("OneOfTheButtTouched", &PlayerCarOptions6::OneOfTheButtTouched);
}

namespace {
// Takes one child index per level: {3, 1, 0} is child 3, then its child 1, then that one's child
// 0. A null on the way stays null to the end.
SceneObject* ChildAt(Transform* parent, std::initializer_list<int> path) {
    for (int index : path) parent = parent ? parent->GetChild(index) : nullptr;
    return parent ? &parent->sceneObject() : nullptr;
}

void SetActive(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void PlayerCarOptions6::OnCreate() {
    // Must come first, since every path below starts here. The indices depend on the vehicle's
    // child order, so reordering its children binds these fields to other objects.
    ThisTransform = &transform();
    if (OptionsMenuButt) OptionsMenuButtSound = OptionsMenuButt->GetComponent<AudioSource>();
    HeadLights = ChildAt(ThisTransform, {2, 0});
    BeconLights = ChildAt(ThisTransform, {2, 3});
    RealCarInterior = ChildAt(ThisTransform, {3});
    SteeringLights = ChildAt(ThisTransform, {3, 1, 0});
    DashboardLights = ChildAt(ThisTransform, {3, 4});
    FakeCarInterior = ChildAt(ThisTransform, {4});
    if (SceneObject* cabin = ChildAt(ThisTransform, {3, 0})) CabinCam = cabin->GetComponent<Camera>();
}

void PlayerCarOptions6::OnUpdate() {
    if (StopOperating) return;
    for (const Touch& t : world().input().touches()) {
        if (!HeldControl::IsPress(t)) continue;
        Collider* hit = ControlHitTest::Hit(ControlsCam, t);
        // A miss has to stop here: a button collider left unset is null too and would match it
        // below.
        if (!hit) continue;
        if (hit == OptionsMenuButtColl) OneOfTheButtTouched(OptionsMenu);
        else if (hit == HeadLightsButtColl) OneOfTheButtTouched(HeadLights);
        else if (hit == BeconLightButtColl) OneOfTheButtTouched(BeconLights);
        else if (hit == SwitchCamButtColl) SwitchCameras();
        else continue;
        // The options menu opens and closes under this tap: what it uncovers is not pressed.
        world().input().UseUp(t.fingerId);
    }
}

void PlayerCarOptions6::Click() {
    if (OptionsMenuButtSound) OptionsMenuButtSound->Play();
}

void PlayerCarOptions6::OneOfTheButtTouched(SceneObject* ThisButton) {
    Click();
    if (!ThisButton) return;
    bool on = !ThisButton->activeSelf();
    ThisButton->SetActive(on);
    // The interior lights are set to the headlights' new state, not toggled themselves, so they
    // fall back in step even if something else switched them.
    if (ThisButton == HeadLights) {
        SetActive(SteeringLights, on);
        SetActive(DashboardLights, on);
    }
}

void PlayerCarOptions6::SwitchCameras() {
    Click();
    // The world camera's active flag tells which view is on. Without a MainCam this takes the
    // other branch, which then only swaps the interiors.
    if (MainCam && MainCam->activeSelf()) ActivateCabinCamera();
    else ActivateMainCamera();
}

void PlayerCarOptions6::ActivateMainCamera() {
    SetActive(InteriorCamButtons, false);
    SetActive(RealCarInterior, false);
    SetActive(FakeCarInterior, true);
    if (!MainCam) return;
    // Undoes the parking done by ActivateCabinCamera, so the camera no longer moves as a child of
    // the vehicle.
    MainCam->transform().SetParent(nullptr, true);
    MainCam->SetActive(true);
}

void PlayerCarOptions6::ActivateCabinCamera() {
    if (MainCam) {
        // The cabin shows the level's own sky, whatever the vehicle's template says.
        if (const Camera* world = MainCam->GetComponent<Camera>(); world && CabinCam) {
            // Copied at each switch to the cabin, so a sky changed since the last one is picked
            // up.
            CabinCam->clearFlags = world->clearFlags;
            CabinCam->backgroundColor = world->backgroundColor;
        }
        MainCam->SetActive(false);
        MainCam->transform().SetParent(ThisTransform, true);
    }
    SetActive(FakeCarInterior, false);
    SetActive(RealCarInterior, true);
    SetActive(InteriorCamButtons, true);
}

} // namespace gw
