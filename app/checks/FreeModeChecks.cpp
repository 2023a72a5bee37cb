// What the free-mode organizer and the career's required-vehicles menus rely on: one entry
// per yard vehicle in every per-vehicle list, a priced gallery entry for each, an arm
// controller on each machine's child 5, and required vehicles that the yard sells.
#include <charconv>
#include <set>

#include "app/ContentChecks.h"
#include "freemode/TaskOrganizerFMode6.h"
#include "machines/CraneMulti6.h"
#include "machines/CraneSingle6.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "shell/LevelsMenu6.h"
#include "shell/ModesMenu6.h"
#include "shell/RequiredVehiclesMenu6.h"

namespace gw {

namespace {

template <class List>
void CheckLength(const TaskOrganizerFMode6& c, const char* field, const List& list, ContentReport& report) {
    if (list.size() != c.AllVehiclesGO.size())
        report.Problem(c, field, "has " + std::to_string(list.size()) + " entries but AllVehiclesGO has " +
                                     std::to_string(c.AllVehiclesGO.size()) + ": one per yard vehicle");
}

/// The organizer reads vehicle i's price from the first five characters of the gallery's
/// child i.
void CheckGallery(const TaskOrganizerFMode6& c, ContentReport& report) {
    if (!c.VehiclesMenu) return report.Problem(c, "VehiclesMenu", "is empty: the yard's prices come from its entries");
    const Transform& gallery = c.VehiclesMenu->transform();
    for (size_t i = 0; i < c.AllVehiclesGO.size(); ++i) {
        const Transform* entry = gallery.GetChild(int(i));
        const std::string name = entry ? entry->sceneObject().name() : "";
        int price = 0;
        const bool priced = name.size() >= 5 && std::from_chars(name.data(), name.data() + 5, price).ptr == name.data() + 5;
        if (!priced)
            report.Problem(c, "VehiclesMenu", "child " + std::to_string(i) +
                                                  (entry ? " ('" + name + "') does not begin with its price as five digits"
                                                         : " is missing: vehicle " + std::to_string(i) + " has no price"));
    }
}

/// A vehicle named ...SDM or ...MDM is driven with its arm, found on its child 5.
void CheckArm(const TaskOrganizerFMode6& c, size_t i, ContentReport& report) {
    const SceneObject* vehicle = c.AllVehiclesGO[i];
    if (!vehicle) return report.Problem(c, "AllVehiclesGO[" + std::to_string(i) + "]", "is empty");
    const std::string& name = vehicle->name();
    const bool single = name.ends_with("SDM"), multi = name.ends_with("MDM");
    if (!single && !multi) return;
    const Transform* arm = vehicle->transform().GetChild(TaskOrganizerFMode6::kArmChild);
    const bool found = arm && (single ? arm->sceneObject().GetComponent<CraneSingle6>() != nullptr
                                      : arm->sceneObject().GetComponent<CraneMulti6>() != nullptr);
    if (!found)
        report.Problem(*vehicle, std::string("is a ") + (single ? "single" : "multi") + "-joint machine by its name but its child " +
                                     std::to_string(TaskOrganizerFMode6::kArmChild) + " holds no " +
                                     (single ? "CraneSingle6" : "CraneMulti6") + ": its arm cannot be used");
}

/// The build indices between the main menu (0) and the scene a finished level returns to
/// (31) are the career levels.
bool IsCareerLevel(int buildIndex) { return buildIndex > 0 && buildIndex < 31; }

} // namespace

GW_CONTENT_CHECK(TaskOrganizerFMode6) {
    if (c.AllVehiclesGO.empty()) return report.Problem(c, "AllVehiclesGO", "is empty: the yard has nothing to drive");
    CheckLength(c, "AllVehiclesT", c.AllVehiclesT, report);
    CheckLength(c, "AllFakeVehiclesGO", c.AllFakeVehiclesGO, report);
    CheckLength(c, "VehicleOptionsScript", c.VehicleOptionsScript, report);
    CheckLength(c, "AllVehiclesStartPos", c.AllVehiclesStartPos, report);
    CheckLength(c, "BuyButtons", c.BuyButtons, report);
    CheckLength(c, "BuyButtonsColl", c.BuyButtonsColl, report);
    CheckLength(c, "DriveButtons", c.DriveButtons, report);
    CheckLength(c, "DriveButtonsColl", c.DriveButtonsColl, report);
    CheckLength(c, "ActiveVehicleButtons", c.ActiveVehicleButtons, report);
    CheckLength(c, "VehiclesPriceDisplayText", c.VehiclesPriceDisplayText, report);
    CheckGallery(c, report);
    for (size_t i = 0; i < c.AllVehiclesGO.size(); ++i) CheckArm(c, i, report);
}

/// Each photo under the menu's first child is named after the yard index of a vehicle the
/// level needs; an index the yard does not hold can never be bought, so the level never opens.
GW_CONTENT_CHECK(RequiredVehiclesMenu6) {
    if (!c.TaskOrgScript) return report.Problem(c, "TaskOrgScript", "is empty: nothing can be bought from this menu");
    const Transform* photos = c.transform().GetChild(0);
    if (!photos) return report.Problem(c.sceneObject(), "has no first child holding the required vehicles' photos");
    const size_t yard = c.TaskOrgScript->AllVehiclesGO.size();
    for (int p = 0; p < photos->childCount(); ++p) {
        const std::string& name = photos->GetChild(p)->sceneObject().name();
        int index = -1;
        const bool number = std::from_chars(name.data(), name.data() + name.size(), index).ptr == name.data() + name.size();
        if (!number || index < 0 || size_t(index) >= yard)
            report.Problem(photos->GetChild(p)->sceneObject(),
                           "names a required vehicle that is not in the free mode's list (" + std::to_string(yard) +
                               " vehicles, 0 to " + std::to_string(yard - 1) + "): the level can never be bought into");
    }
}

} // namespace gw

namespace gw {

/// Each entry of a levels strip loads the scene named after it once the vehicles of its
/// required-vehicles menu (child 1) are owned; its play button (child 0) opens that menu.
GW_CONTENT_CHECK(LevelsMenu6) {
    const SceneManager& scenes = c.world().scenes();
    const Transform& strip = c.transform();
    for (int i = 0; i < strip.childCount(); ++i) {
        const SceneObject& entry = strip.GetChild(i)->sceneObject();
        if (scenes.BuildIndexOf(entry.name()) < 0)
            report.Problem(entry, "is a level entry but no scene of the build list is named '" + entry.name() +
                                      "': its play button would load nothing");
        const Transform* play = entry.transform().GetChild(0);
        if (!play || !play->sceneObject().GetComponent<Collider>())
            report.Problem(entry, "has no play button with a collider as its child 0: the level cannot be chosen");
        const Transform* menu = entry.transform().GetChild(1);
        if (!menu || !menu->sceneObject().GetComponent<RequiredVehiclesMenu6>())
            report.Problem(entry, "has no RequiredVehiclesMenu6 as its child 1: the level never loads");
    }
}

/// Every career level of the build list has an entry in one of the modes' levels menus, or
/// the player can never choose it from the free mode.
GW_CONTENT_CHECK(ModesMenu6) {
    std::set<std::string> listed;
    for (const SceneObject* levels : c.ModeLevelMenuObjs) {
        if (!levels) continue;
        for (int i = 0; i < levels->transform().childCount(); ++i)
            listed.insert(levels->transform().GetChild(i)->sceneObject().name());
    }
    for (const auto& [index, scene] : c.world().scenes().buildList())
        if (IsCareerLevel(index) && !listed.count(scene))
            report.Problem(c, "ModeLevelMenuObjs", "lists no entry for the career level '" + scene + "' (build index " +
                                                       std::to_string(index) + "): it can never be chosen");
}

} // namespace gw
