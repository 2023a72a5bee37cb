#pragma once
#include "persist/TypedSaveFile.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace gw::persist {

/// A career level's saved objects. Entry i of the first seven arrays belongs to normal object
/// i (all seven have its count N); entry i of EnabDisabObjectsStatus to enable/disable object i.
struct LevelSaveData {
    std::vector<float> rotx, roty, rotz;  ///< world Euler angles, degrees
    std::vector<float> posx, posy, posz;  ///< world position
    std::vector<int32_t> gotparentsequence;  ///< index of the object's parent in the parent list; 99 = none
    std::vector<int32_t> EnabDisabObjectsStatus;  ///< 1 = active, 0 = inactive

    bool operator==(const LevelSaveData&) const = default;
};

/// The level save file: 342 + 28·N + 4·M bytes. Load(path) and Save(path, data) are the calls
/// the career code makes; Encode and Decode work in memory.
class LevelSaveFile : public TypedSaveFile<LevelSaveFile, LevelSaveData> {
public:
    static constexpr std::string_view kClassName = "TaskOrganizer6+DataSaveLoad";
    static std::span<const FieldBinding<LevelSaveData>> Fields();
};

} // namespace gw::persist
