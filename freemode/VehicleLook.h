#pragma once
#include <vector>

namespace gw {

class Renderer;
class SceneObject;
class Transform;

/// What the world camera shows of a vehicle when it is driven, for what stands in for it:
/// the yard's parked copies (`Parked<Name>`, which must draw the same) and the gallery's
/// pictures (tools/photogen). A vehicle's rig is its parent (its hook block hangs there,
/// beside the vehicle), or the vehicle itself when it has none.
namespace VehicleLook {

Transform& RigOf(SceneObject& vehicle);
/// Puts the rig's moving parts where the first steps of play put them: each ram on the line
/// between its two ends, each hanging part plumb, the hook under its boom's tip.
void Settle(Transform& rig);
/// Every renderer of the rig the world camera draws once the vehicle is driven: on layer 0,
/// enabled, and switched on from its object up to the rig, but for the vehicle and the rig
/// themselves (the yard switches a vehicle off while its parked copy stands in for it). In
/// the hierarchy's order.
std::vector<Renderer*> Drawn(Transform& rig, const Transform& vehicle);

} // namespace VehicleLook
} // namespace gw
