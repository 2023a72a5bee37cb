#include "vehicles/PlayerCarOptions6.h"

#include <algorithm>

#include "core/ControlHitTest.h"
#include "core/HeldControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "world/MiniMap6.h"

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
SceneObject* ChildAt(Transform* parent, std::initializer_list<int> path) {
    for (int index : path) parent = parent ? parent->GetChild(index) : nullptr;
    return parent ? &parent->sceneObject() : nullptr;
}

void SetActive(SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void PlayerCarOptions6::OnCreate() {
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

void PlayerCarOptions6::OnStart() {
    for (const MiniMap6* map : world().FindComponents<MiniMap6>(true)) maps_.push_back(&map->sceneObject());
    if (OptionsMenuButt) buttonAuthored_ = OptionsMenuButt->transform().localPosition();
    if (OptionsMenu) menuAuthored_ = OptionsMenu->transform().localPosition();
}

void PlayerCarOptions6::OnUpdate() {
    KeepClearOfMap();
    if (StopOperating) return;
    for (const Touch& t : world().input().touches()) {
        if (!HeldControl::IsPress(t)) continue;
        Collider* hit = ControlHitTest::Hit(ControlsCam, t);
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

// The machines carry their options button at the right end of the top bar, next to the
// mini-map's square on a 16:9 screen. The controls keep their size in screen heights, so on a
// narrower screen (4:3, 16:10) the map's square, which hangs from the right edge, covers the
// button. The button then moves left, with its menu, by what it takes to leave a gap of a
// hundredth of the screen height; where it is clear it keeps the place the template gives it.
void PlayerCarOptions6::KeepClearOfMap() {
    const int w = world().screenWidth(), h = world().screenHeight();
    const bool mapShown = std::any_of(maps_.begin(), maps_.end(), [](const SceneObject* m) { return m->activeInHierarchy(); });
    if (w == placedWidth_ && h == placedHeight_ && mapShown == placedBesideMap_) return;
    placedWidth_ = w;
    placedHeight_ = h;
    placedBesideMap_ = mapShown;
    const Renderer* face = OptionsMenuButt ? OptionsMenuButt->GetComponent<Renderer>() : nullptr;
    if (!face || !ControlsCam || w <= 0 || h <= 0) return;
    Transform& button = OptionsMenuButt->transform();
    Transform* menu = OptionsMenu ? &OptionsMenu->transform() : nullptr;

    // Measured where the template puts the button, wherever it stands now.
    const Transform* parent = button.parent();
    const Vector3 authoredAt = parent ? parent->TransformPoint(buttonAuthored_) : buttonAuthored_;
    Bounds b = face->bounds();
    b.center = b.center + (authoredAt - button.position());
    const Vector3 lo = ControlsCam->WorldToScreenPoint(b.min()), hi = ControlsCam->WorldToScreenPoint(b.max());
    const float H = static_cast<float>(h);
    const Rect map = MiniMap6::Viewport(w, h);
    const float over = std::max(lo.x, hi.x) + 0.01f * H - map.x * static_cast<float>(w);
    const bool clear = !mapShown || over <= 0 || std::max(lo.y, hi.y) <= map.y * H;

    // Only a real move is written: a static collider that is moved is taken out of the
    // broadphase and put back, which would reorder its pairs for nothing.
    auto place = [](Transform& t, Vector3 local) {
        if (t.localPosition() != local) t.setLocalPosition(local);
    };
    if (clear) {
        place(button, buttonAuthored_);
        if (menu) place(*menu, menuAuthored_);
        return;
    }
    const Vector3 at = ControlsCam->WorldToScreenPoint(authoredAt);
    const Vector3 shift = ControlsCam->ScreenToWorldPoint({at.x - over, at.y, at.z}) - authoredAt;
    const auto local = [&](Vector3 authored) {
        return parent ? parent->InverseTransformPoint(parent->TransformPoint(authored) + shift) : authored + shift;
    };
    place(button, local(buttonAuthored_));
    if (menu) place(*menu, local(menuAuthored_));
}

void PlayerCarOptions6::Click() {
    if (OptionsMenuButtSound) OptionsMenuButtSound->Play();
}

void PlayerCarOptions6::OneOfTheButtTouched(SceneObject* ThisButton) {
    Click();
    if (!ThisButton) return;
    bool on = !ThisButton->activeSelf();
    ThisButton->SetActive(on);
    if (ThisButton == HeadLights) {
        SetActive(SteeringLights, on);
        SetActive(DashboardLights, on);
    }
}

void PlayerCarOptions6::SwitchCameras() {
    Click();
    if (MainCam && MainCam->activeSelf()) ActivateCabinCamera();
    else ActivateMainCamera();
}

void PlayerCarOptions6::ActivateMainCamera() {
    SetActive(InteriorCamButtons, false);
    SetActive(RealCarInterior, false);
    SetActive(FakeCarInterior, true);
    if (!MainCam) return;
    MainCam->transform().SetParent(nullptr, true);
    MainCam->SetActive(true);
}

void PlayerCarOptions6::ActivateCabinCamera() {
    if (MainCam) {
        // The cabin shows the level's own sky, whatever the vehicle's template says.
        if (const Camera* world = MainCam->GetComponent<Camera>(); world && CabinCam) {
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
