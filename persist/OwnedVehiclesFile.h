#pragma once
#include "persist/TypedSaveFile.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace gw::persist {

/// The free mode's vehicles. Every array has one entry per vehicle (L entries).
struct OwnedVehiclesData {
    std::vector<int32_t> VehiclesIdentitySeq;  ///< 1 = owned, 0 = not owned
    std::vector<int32_t> CarOrDualMach;        ///< vehicle kind 0, 1 or 2
    std::vector<float> AllVehiclesPosX, AllVehiclesPosY, AllVehiclesPosZ;  ///< where it was left
    std::vector<float> AllVehiclesRotX, AllVehiclesRotY, AllVehiclesRotZ;  ///< its Euler angles, degrees
    std::vector<float> AllVehiclesStartPosX, AllVehiclesStartPosY, AllVehiclesStartPosZ;  ///< local start position
    std::vector<float> AllVehiclesStartRotX, AllVehiclesStartRotY, AllVehiclesStartRotZ;  ///< local start Euler angles, degrees
    int32_t CurrentVehicleIdentity = 0;  ///< index of the vehicle being driven
    std::vector<int32_t> VehiclePrices;

    bool operator==(const OwnedVehiclesData&) const = default;
};

/// The owned-vehicles file: 703 + 60·L bytes. Load(path) and Save(path, data) are the calls
/// the free-mode code makes; Encode and Decode work in memory.
class OwnedVehiclesFile : public TypedSaveFile<OwnedVehiclesFile, OwnedVehiclesData> {
public:
    static constexpr std::string_view kClassName = "TaskOrganizerFMode6+OwnedVehiclesIdentity";
    static std::span<const FieldBinding<OwnedVehiclesData>> Fields();
};

} // namespace gw::persist
