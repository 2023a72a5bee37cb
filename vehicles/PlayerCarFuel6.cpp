#include "vehicles/PlayerCarFuel6.h"

#include <algorithm>

#include "core/MenuKit.h"
#include "core/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/math/MathUtil.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/World.h"
#include "vehicles/BuyFuelMenuCar6.h"
#include "vehicles/PlayerCar6.h"

namespace gw {

namespace {
/// Fuel units that light each bar: bar b (b >= 1) is on while at least kBarFloor[b] is
/// left, bar 0 while anything is left. Every amount of fuel lies in exactly one band.
constexpr float kBarFloor[PlayerCarFuel6::kBars] = {0, 10, 20, 30, 40};

/// The highest bar the fuel left lights, -1 for an empty tank.
int TopBarFor(float remaining) {
    if (!(remaining > kBarFloor[0])) return -1;
    int top = PlayerCarFuel6::kBars - 1;
    while (top > 0 && remaining < kBarFloor[top]) --top;
    return top;
}
}

GW_REGISTER(PlayerCarFuel6) {
    type.Field("ControlsCam", &PlayerCarFuel6::ControlsCam)
        .Field("PlayerCarScript", &PlayerCarFuel6::PlayerCarScript)
        .Field("PlayerCarFuelScript", &PlayerCarFuel6::PlayerCarFuelScript)
        .Field("FuelConsumptionSymbol", &PlayerCarFuel6::FuelConsumptionSymbol)
        .Field("FuelConsumptionBars", &PlayerCarFuel6::FuelConsumptionBars)
        .Field("BuyFuelMenuCar", &PlayerCarFuel6::BuyFuelMenuCar)
        .Field("BuyFuelMenuCarScript", &PlayerCarFuel6::BuyFuelMenuCarScript)
        .Field("TravelledDistance", &PlayerCarFuel6::TravelledDistance)
        .Field("RemainingFuel", &PlayerCarFuel6::RemainingFuel)
        .Field("FuelConsumptionRate", &PlayerCarFuel6::FuelConsumptionRate)
        .Field("FuelTankCapacity", &PlayerCarFuel6::FuelTankCapacity)
        .Method("CheckFuelLevel", &PlayerCarFuel6::CheckFuelLevel)
        .Method("SaveFuelLevel", &PlayerCarFuel6::SaveFuelLevel)
        .Method("RefuelNow", &PlayerCarFuel6::RefuelNow)
        .Method("FuelTankEmpty", &PlayerCarFuel6::FuelTankEmpty)
        .Method("SetFuelBars", &PlayerCarFuel6::SetFuelBars);
}

void PlayerCarFuel6::ValidateLevelData() const {
    // Bars and kBarFloor share one index, and the pulse uses bar 0 without a null test, so a wrong
    // count or an empty entry has to be refused here.
    if (FuelConsumptionBars.size() != kBars)
        throw DataError("FuelConsumptionBars must list 5 bars (lowest first), got " +
                        std::to_string(FuelConsumptionBars.size()));
    for (size_t i = 0; i < FuelConsumptionBars.size(); ++i)
        if (!FuelConsumptionBars[i]) throw DataError("FuelConsumptionBars[" + std::to_string(i) + "] is empty");
    // FuelLeft divides by the rate: zero gives no usable result, and a negative rate would make
    // fuel grow with distance.
    if (FuelConsumptionRate <= 0)
        throw DataError("FuelConsumptionRate must be at least 1 world unit per fuel unit, got " +
                        std::to_string(FuelConsumptionRate));
}

void PlayerCarFuel6::OnCreate() {
    ThisVehicle = &transform();
    LastPosition = ThisVehicle->position();
    const std::string key = PrefKeys::FuelDistanceKey(sceneObject().name());
    NameToSave = key.substr(0, key.size() - 2);
}

// With a capacity of 50 and a rate of 65, 1300 units travelled leave 50 - 1300 / 65 = 30, and the
// tank is empty at 3250. Beyond that the result is negative, so empty is tested as <= 0, not == 0.
float PlayerCarFuel6::FuelLeft() const {
    return FuelTankCapacity - TravelledDistance / static_cast<float>(FuelConsumptionRate);
}

void PlayerCarFuel6::OnPhysicsStep() {
    // LastPosition stands still too while the meter is closed. CheckFuelLevel and RefuelNow set it
    // afresh, so a move made in between is not charged as one long step.
    if (!FuelConsumptionSymbol || !FuelConsumptionSymbol->activeSelf() || StopOperating || RemainingFuel <= 0) return;
    const Vector3 position = ThisVehicle->position();
    TravelledDistance += Vector3::Distance(position, LastPosition);
    RemainingFuel = FuelLeft();
    LastPosition = position;
    UpdateBars();
}

bool PlayerCarFuel6::BarOn(int bar) const {
    return bar >= 0 && bar < static_cast<int>(FuelConsumptionBars.size()) && FuelConsumptionBars[bar] &&
           FuelConsumptionBars[bar]->activeSelf();
}

void PlayerCarFuel6::ShowBars(int highestOn) {
    for (int b = 0; b < static_cast<int>(FuelConsumptionBars.size()); ++b)
        MenuKit::Show(FuelConsumptionBars[b], b <= highestOn);
}

void PlayerCarFuel6::UpdateBars() {
    const float r = RemainingFuel;
    int top = kBars - 1;
    while (top >= 0 && !BarOn(top)) --top;
    // Only the highest lit bar may go out in a step, once the fuel left is below its band;
    // bars the level data left off stay off.
    if (top > 0) {
        if (TopBarFor(r) < top) MenuKit::Show(FuelConsumptionBars[top], false);
    } else if (top == 0 && !LastBarBlinking) {
        StartLastBarPulse();
    }
    if (r > 0) return;
    // A jump past whole bands in one step (the vehicle was moved far) would otherwise leave
    // higher bars lit at 0 and the vehicle running on an empty tank.
    if (top > 0) ShowBars(0);
    FuelTankEmpty();
}

void PlayerCarFuel6::CheckFuelLevel() {
    Preferences& prefs = world().prefs();
    // Without a stored distance the tank counts as full, and the bars keep the state they already
    // have.
    if (!prefs.HasKey(DistanceKey())) {
        TravelledDistance = 0;
        RemainingFuel = FuelTankCapacity;
        MenuKit::Show(FuelConsumptionSymbol, true);
        StopOperating = false;
    } else {
        TravelledDistance = prefs.GetFloat(DistanceKey(), 0);
        RemainingFuel = FuelLeft();
        SetFuelBars();
    }
    LastPosition = ThisVehicle->position();
}

void PlayerCarFuel6::SetFuelBars() {
    const int top = TopBarFor(RemainingFuel);
    ShowBars(top);
    if (top < 0) FuelTankEmpty();
    MenuKit::Show(FuelConsumptionSymbol, true);
    StopOperating = false;
}

void PlayerCarFuel6::SaveFuelLevel() {
    StopOperating = true;
    world().prefs().SetFloat(DistanceKey(), TravelledDistance);
    MenuKit::Show(FuelConsumptionSymbol, false);
}

void PlayerCarFuel6::RefuelNow() {
    ShowBars(kBars - 1);
    // Stored before the vehicle is started, so that a CheckFuelLevel from then on reads 0 and
    // computes a full tank.
    world().prefs().SetFloat(DistanceKey(), 0);
    TravelledDistance = 0;
    LastPosition = ThisVehicle->position();
    if (PlayerCarScript) PlayerCarScript->StartTheVehicle(false);
}

void PlayerCarFuel6::TopUpTo(float units) {
    const float distanceLeftFor = std::max(0.0f, (FuelTankCapacity - units) * static_cast<float>(FuelConsumptionRate));
    TravelledDistance = std::min(TravelledDistance, distanceLeftFor);
    RemainingFuel = FuelLeft();
    world().prefs().SetFloat(DistanceKey(), TravelledDistance);
    LastPosition = ThisVehicle->position();
    // The start re-reads the stored distance (CheckFuelLevel), which lights the bars for it.
    if (PlayerCarScript) PlayerCarScript->StartTheVehicle(false);
    else SetFuelBars();
}

void PlayerCarFuel6::FuelTankEmpty() {
    // Hiding bar 0 is also what ends a running pulse, whose loop watches this bar.
    if (!FuelConsumptionBars.empty()) MenuKit::Show(FuelConsumptionBars[0], false);
    if (PlayerCarScript) PlayerCarScript->StopTheVehicle(true);
    // Stores the distance that emptied the tank, so a later CheckFuelLevel finds it empty again
    // until RefuelNow writes 0.
    SaveFuelLevel();
    MenuKit::Show(BuyFuelMenuCar, true);
    if (BuyFuelMenuCarScript) BuyFuelMenuCarScript->AssignValues(PlayerCarFuelScript ? PlayerCarFuelScript : this);
}

void PlayerCarFuel6::StartLastBarPulse() {
    if (sceneObject().activeInHierarchy()) StartRoutine(LastBarActive());
}

Routine PlayerCarFuel6::LastBarActive() {
    LastBarBlinking = true;
    SceneObject* bar = FuelConsumptionBars[0];
    if (auto* animator = bar->GetComponent<Animator>()) animator->setEnabled(false);
    while (bar->activeSelf()) {
        const float p = MathUtil::PingPong(static_cast<float>(world().time().time), 1);
        bar->transform().setLocalScale({p, p, p});
        co_await NextFrame{};
    }
    StopLastBarPulse();
}

void PlayerCarFuel6::StopLastBarPulse() {
    if (!LastBarBlinking) return;
    SceneObject* bar = FuelConsumptionBars[0];
    if (auto* animator = bar->GetComponent<Animator>()) animator->setEnabled(true);
    bar->transform().setLocalScale(Vector3::one());
    LastBarBlinking = false;
}

// Switching the vehicle off stops the pulse routine; the bar gets its animator and size back
// so that the next low tank pulses again.
void PlayerCarFuel6::OnDisable() { StopLastBarPulse(); }

} // namespace gw
