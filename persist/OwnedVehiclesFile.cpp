/*
 * Ties each serialized member name of the owned-vehicles class to the field of OwnedVehiclesData
 * that holds it, along with its length group. Fifteen members are arrays with one 4-byte entry per
 * vehicle, which is where the 60 bytes per vehicle come from.
 */
#include "persist/OwnedVehiclesFile.h"

namespace gw::persist {

std::span<const FieldBinding<OwnedVehiclesData>> OwnedVehiclesFile::Fields() {
    using D = OwnedVehiclesData;
    // Group numbers as in MemberSpec::lengthGroup. CurrentVehicleIdentity is a single int32 and
    // has no length to share, so it gets -1.
    constexpr int kVehicles = 0, kNone = -1;
    // Static, because the returned span points into it after the call ends.
    static const FieldBinding<D> kFields[] = {
        {"VehiclesIdentitySeq", &D::VehiclesIdentitySeq, kVehicles},
        {"CarOrDualMach", &D::CarOrDualMach, kVehicles},
        {"AllVehiclesPosX", &D::AllVehiclesPosX, kVehicles},
        {"AllVehiclesPosY", &D::AllVehiclesPosY, kVehicles},
        {"AllVehiclesPosZ", &D::AllVehiclesPosZ, kVehicles},
        {"AllVehiclesRotX", &D::AllVehiclesRotX, kVehicles},
        {"AllVehiclesRotY", &D::AllVehiclesRotY, kVehicles},
        {"AllVehiclesRotZ", &D::AllVehiclesRotZ, kVehicles},
        {"AllVehiclesStartPosX", &D::AllVehiclesStartPosX, kVehicles},
        {"AllVehiclesStartPosY", &D::AllVehiclesStartPosY, kVehicles},
        {"AllVehiclesStartPosZ", &D::AllVehiclesStartPosZ, kVehicles},
        {"AllVehiclesStartRotX", &D::AllVehiclesStartRotX, kVehicles},
        {"AllVehiclesStartRotY", &D::AllVehiclesStartRotY, kVehicles},
        {"AllVehiclesStartRotZ", &D::AllVehiclesStartRotZ, kVehicles},
        {"CurrentVehicleIdentity", &D::CurrentVehicleIdentity, kNone},
        {"VehiclePrices", &D::VehiclePrices, kVehicles},
    };
    return kFields;
}

} // namespace gw::persist
