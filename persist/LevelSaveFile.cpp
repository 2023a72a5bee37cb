/*
 * Ties each stored array name to its member in LevelSaveData and to the group of objects it
 * describes, for the typed save code to use.
 */
#include "persist/LevelSaveFile.h"

namespace gw::persist {

std::span<const FieldBinding<LevelSaveData>> LevelSaveFile::Fields() {
    using D = LevelSaveData;
    constexpr int kNormalObjects = 0, kEnabDisabObjects = 1;
    // Static, so the returned span stays valid after the call.
    static const FieldBinding<D> kFields[] = {
        {"rotx", &D::rotx, kNormalObjects},
        {"roty", &D::roty, kNormalObjects},
        {"rotz", &D::rotz, kNormalObjects},
        {"posx", &D::posx, kNormalObjects},
        {"posy", &D::posy, kNormalObjects},
        {"posz", &D::posz, kNormalObjects},
        {"gotparentsequence", &D::gotparentsequence, kNormalObjects},
        {"EnabDisabObjectsStatus", &D::EnabDisabObjectsStatus, kEnabDisabObjects},
    };
    return kFields;
}

} // namespace gw::persist
