#include "persist/OwnedVehiclesFile.h"

namespace gw::persist {

std::span<const FieldBinding<OwnedVehiclesData>> OwnedVehiclesFile::Fields() {
    using D = OwnedVehiclesData;
    constexpr int kVehicles = 0, kNone = -1;
    static const FieldBinding<D> kFields[] = {
        // Ownership is a flag and the kind one of three: any other value is damage, which
        // the game must not act on nor save back.
        {"VehiclesIdentitySeq", &D::VehiclesIdentitySeq, kVehicles, 0, 1},
        {"CarOrDualMach", &D::CarOrDualMach, kVehicles, 0, 2},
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
