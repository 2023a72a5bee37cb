#!/usr/bin/env python3
"""Writes career level 3, "the pipeline road": its career template
(content/templates/Level3Tasks.json) and its scene (content/scenes/Level3.json).

The player drives the crane truck along a road of building sites. Drive tasks take it from
site to site; at each site a dual-machine task has it stop on the painted stand, switch to
the crane, lift the loads from the verge onto their pads and switch back. Every stand has the
same layout relative to the truck, so a player learns the crane once: the loads lie on the
truck's left and the pads on its right, all on the circle the hook draws with the boom raised
30 degrees. The last task (TaskID 10) starts with the boom raised nearly upright.

It reuses the lifting generator's loads, placement points and career base. Run it after
changing the site, the crane truck or Level1's menus; the written files are committed
(`--out DIR` writes them under DIR instead of content/).

    python3 tools/levelgen/level3.py
"""
import copy
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import lifting as lf  # noqa: E402
from lifting import mg  # noqa: E402

RIG = 5                      # the crane truck's instance in the career template
VEHICLE = "%d/2" % RIG
CRANE = "%d/318" % RIG
HOOK_BLOCK = "%d/347" % RIG
TRUCK_CONTROLS_CAM = "%d/%d" % (RIG, mg.CONTROLS_CAM)
INPUT_FLAGS = "%d/3" % RIG
UI, CAREER_CAM = 3, 2

# The crane as the lift tasks work it: its slewing axis sits 1.1 m ahead of the truck's
# origin; the boom pivot is 2.6 m up and the tip 4.3 m along the boom (0.1 m under it).
SLEW_AHEAD = 1.1
PIVOT_HEIGHT = 2.6
BOOM = 4.3
LUFF = 30.0                  # degrees the player raises the boom before slewing
TIP_RADIUS = BOOM * math.cos(math.radians(LUFF)) + 0.1 * math.sin(math.radians(LUFF))
# Slewing angles (0: the boom over the bed; positive turns the boom toward the truck's left).
LOAD_SLEW = [45.0, 70.0]
POINT_SLEW = [110.0, 135.0]

ASPHALT = [0.25, 0.25, 0.27]
VERGE = [0.42, 0.55, 0.3]
LINE = [0.95, 0.95, 0.9]


def rot_y(deg, v):
    a = math.radians(deg)
    return [v[0] * math.cos(a) + v[2] * math.sin(a), v[1], -v[0] * math.sin(a) + v[2] * math.cos(a)]


class Stand:
    """A crane stand: where the truck's origin rests, facing `heading` degrees."""

    def __init__(self, pos, heading):
        self.pos, self.heading = pos, heading

    def world(self, local):
        v = rot_y(self.heading, local)
        return [round(self.pos[0] + v[0], 4), round(local[1], 4), round(self.pos[2] + v[2], 4)]

    def on_hook_circle(self, slew, y):
        """Where the hook hangs at `slew` degrees with the boom raised LUFF degrees."""
        back = rot_y(slew, [0, 0, -TIP_RADIUS])
        return self.world([back[0], y, SLEW_AHEAD + back[2]])


# ---- the career template --------------------------------------------------------------------

# Each task: (kind, name, briefing, reward, and for a lift task its loads as (name, shapes, height)
# with pads as (name, height)).
TASKS = [
    ("drive", "Task1Depot", "Drive the crane truck out of the depot\nand park in the yellow bay by the road.", 800),
    ("lift", "Task2Culvert", "Stop on the white stand, switch to the CRANE,\nraise the BOOM and lay the culvert pipe\non the yellow pad.",
     1500, [("CulvertPipe", lf.pipe_shapes, 0.8)], [("CulvertPad", 0.8)]),
    ("drive", "Task3Road", "Take the road east to the next site.", 900),
    ("lift", "Task4Beams", "Set the two steel beams on the piers\nof the footbridge.", 2000,
     [("BridgeBeam0", lf.beam_shapes, 0.58), ("BridgeBeam1", lf.beam_shapes, 0.58)],
     [("BeamPad0", 0.58), ("BeamPad1", 0.58)]),
    ("drive", "Task5Yard", "Drive on to the pump station.", 900),
    ("lift", "Task6Blocks", "Lift the concrete blocks into the wall\nof the pump station.", 2200,
     [("WallBlock0", lf.block_shapes, 1.0), ("WallBlock1", lf.block_shapes, 1.0)],
     [("WallPad0", 1.0), ("WallPad1", 1.0)]),
    ("drive", "Task7Bend", "Follow the road round the bend.", 1000),
    ("lift", "Task8Pipes", "Lay the water main: two pipes\ninto the trench pads.", 2200,
     [("MainPipe0", lf.pipe_shapes, 0.8), ("MainPipe1", lf.pipe_shapes, 0.8)],
     [("TrenchPad0", 0.8), ("TrenchPad1", 0.8)]),
    ("drive", "Task9North", "Head north to the river works.", 1000),
    ("drive", "Task10Bridge", "Cross to the far bank and park\nby the last site.", 1100),
    ("lift", "Task11Sluice", "The boom is still raised from the night shift:\nbring it DOWN, then set the sluice gate\nblock on its pad.",
     3000, [("SluiceBlock", lf.block_shapes, 1.0)], [("SluicePad", 1.0)]),
]

# Where each task happens along the road: drive tasks' bays and lift tasks' stands.
ROAD = [([0, 0, -10], 0), ([0, 0, 40], 0), ([40, 0, 60], 90), ([90, 0, 60], 90), ([140, 0, 60], 90),
        ([170, 0, 90], 0), ([170, 0, 140], 0), ([170, 0, 190], 0), ([140, 0, 215], 270), ([100, 0, 215], 270),
        ([60, 0, 215], 270)]
START = ([0, 0, -40], 0)


def briefing_menus(by_id, objs):
    """One briefing per task, cut from Level1's first one; returns their ids."""
    proto = [copy.deepcopy(by_id[i]) for i in (50, 51, 52, 1052)]
    objs[:] = [o for o in objs if o["id"] not in set(range(50, 59)) | set(range(1050, 1059))]
    ids = []
    for k, task in enumerate(TASKS):
        menu, info, close, label = (copy.deepcopy(o) for o in proto)
        base = 600 + 4 * k
        for o, oid, name in ((menu, base, "TaskStartMenu%d"), (info, base + 1, "TaskInfo%d"),
                             (close, base + 2, "CloseBriefing%d"), (label, base + 3, "CloseBriefing%dLabel")):
            o["id"], o["name"] = oid, name % (k + 1)
        info["parent"] = close["parent"] = base
        label["parent"] = base + 2
        info["components"][0]["fields"]["text"] = task[2]
        menu["components"][2]["fields"]["emission"] = [0.08, 0.22, 0.2]
        objs.extend([menu, info, close, label])
        ids.append(base)
    return ids


def lift_rig(s):
    """The hook point under the truck's hook block, its target symbol, the attach and set-down
    buttons on the truck's controls camera, and the switch between driving and the crane."""
    symbol = s.add("HookTargetSymbol", 1, [0, 0.05, 0], layer=lf.CARRY_LAYER, active=False,
                   comps=[lf.glow("cylinder", [1.4, 0.03, 1.4], [0.9, 0.1, 0.1])])
    s.add("HookTargetCentre", symbol, [0, 0.02, 0], layer=lf.CARRY_LAYER,
          comps=[lf.glow("cylinder", [0.45, 0.04, 0.45], [1, 1, 1])])
    attach = s.add("AttachButton", TRUCK_CONTROLS_CAM, [5.6, 0.9, 5], layer=lf.CONTROLS_LAYER, active=False,
                   comps=[mg.ui_mesh([2.0, 0.8, 0.1], [0.15, 0.7, 0.2]), lf.box_collider([2.0, 0.8, 0.1], trigger=True)])
    s.add("AttachLabel", attach, [0, 0, -0.06], layer=lf.CONTROLS_LAYER, comps=[mg.text("HOOK ON", 0.3)])
    detach = s.add("DetachButton", TRUCK_CONTROLS_CAM, [5.6, -0.1, 5], layer=lf.CONTROLS_LAYER, active=False,
                   comps=[mg.ui_mesh([2.0, 0.8, 0.1], [0.15, 0.4, 0.85]), lf.box_collider([2.0, 0.8, 0.1], trigger=True)])
    s.add("DetachLabel", detach, [0, 0, -0.06], layer=lf.CONTROLS_LAYER, comps=[mg.text("SET DOWN", 0.3)])
    hook = s.add("HookPoint", HOOK_BLOCK, [0, -0.7, 0], layer=lf.CARRY_LAYER, active=False, comps=[
        lf.box_collider([0.8, 0.8, 0.8], trigger=True),
        {"type": "CraneHookBottom6", "fields": {"ControlsCam": {"ref": TRUCK_CONTROLS_CAM},
                                                "AttachMsgButt": {"ref": attach}, "AttachMsgButtColl": {"ref": attach}}},
        {"type": "CraneHookTarget6", "fields": {"TargetSymbol": {"ref": symbol}, "RayCastDist": 30}}])
    switch = s.add("SwitchMachineButton", UI, [2.45, 4.2, 0], layer=9, active=False, comps=[
        lf.box_collider([2.4, 0.8, 0.1], trigger=True), mg.ui_mesh([2.4, 0.8, 0.1], [0.95, 0.45, 0.1]),
        {"type": "Animation", "fields": {"preset": "press"}}])
    s.add("SwitchMachineLabel", switch, [0, 0, -0.06], layer=9, comps=[mg.text("CRANE / DRIVE", 0.26, (0.1, 0.08, 0.05))])
    return {"hook": hook, "detach": detach, "switch": switch}


def stand_marks(s, parent, stand):
    """The painted stand: a white outline the truck stops in, and a sign."""
    for x, z, w, d in ((-1.6, 0, 0.15, 8.2), (1.6, 0, 0.15, 8.2), (0, 4.1, 3.35, 0.15), (0, -4.1, 3.35, 0.15)):
        s.add("StandLine", parent, stand.world([x, 0.03, z]), rot=[0, stand.heading, 0],
              comps=[{"type": "MeshRenderer", "fields": {"mesh": "box", "size": [w, 0.02, d], "color": LINE,
                                                         "emission": [0.3, 0.3, 0.3], "castShadows": False}}])


def level3_tasks():
    objs, by_id = lf.career_base("Level3Career")
    lf.set_text(by_id, 12, "Level 3\nThe pipeline road")
    by_id[10]["components"][1]["fields"]["emission"] = [0.08, 0.22, 0.2]
    rewards = [t[3] for t in TASKS]
    by_id[42]["components"][0]["fields"]["LevelMoneyEarned"] = sum(rewards)
    menus = briefing_menus(by_id, objs)
    objs.append({"id": RIG, "name": "CraneTruckRig", "parent": 1, "template": "CraneTruck",
                 "position": START[0], "rotation": [0, START[1], 0]})
    # A parking bay counts the truck in when both its ends are inside.
    for oid, name, z in ((6, "ParkingFront", 3.0), (7, "ParkingRear", -3.0)):
        objs.append({"id": oid, "name": name, "parent": VEHICLE, "tag": "Parking", "position": [0, 1, z],
                     "components": [lf.box_collider([0.5, 0.5, 0.5], trigger=True)]})
    # Where the hook block rests over the bed: a marker that rides with the truck.
    objs.append({"id": 8, "name": "HookStow", "parent": VEHICLE, "position": [0, 1.75, -3.2]})

    s = lf.Site(5000)
    rig = lift_rig(s)
    site = s.add("PipelineSites", 1)
    task_ids = [2000 + 100 * k for k in range(len(TASKS))]
    shared = {"TaskCompMenu": {"ref": 40}, "TaskCompMenuScript": {"ref": 40}, "LevelCompMenu": {"ref": 42},
              "LevelCompMenuScript": {"ref": 42}, "ObjectsSaveLoad": {"ref": 4}, "PauseButtScript": {"ref": 13},
              "SettingsMenuScript": {"ref": 30}, "ControlsCam": {"ref": CAREER_CAM},
              "PlayerCarScript": {"ref": VEHICLE}}
    tasks, holders, icons = [], [], []
    for k, task in enumerate(TASKS):
        kind, name, _, reward = task[:4]
        tid = task_ids[k]
        pos, heading = ROAD[k]
        stand = Stand(pos, heading)
        icon = tid + 2
        fields = dict(shared, TaskID=k, TaskStartMenu={"ref": menus[k]}, ThisTaskPoint={"ref": tid},
                      TaskMoneyValue=reward, MiniMapTargetIcon={"ref": icon})
        if k + 1 < len(TASKS):
            fields["NextTaskPoint"] = {"ref": task_ids[k + 1]}
        else:
            fields["LastTask"] = True
        children = []
        if kind == "drive":
            children.append({"id": tid + 1, "name": "ParkingBay%d" % (k + 1), "parent": tid, "position": pos,
                             "rotation": [0, heading, 0], "components": [
                                 lf.box_collider([5, 4, 9], [0, 2, 0], trigger=True), {"type": "CarTaskComp6"},
                                 {"type": "MeshRenderer", "fields": {"mesh": "box", "size": [4, 0.02, 7.5],
                                                                     "color": [0.95, 0.85, 0.1]}}]})
            icon_parent = tid + 1
            comp = {"type": "CarTask6", "fields": fields}
            tag = "CarPark"
        else:
            loads, points = task[4], task[5]
            load_holder = s.add(name + "Loads", site)
            point_holder = s.add(name + "Points", site)
            holders.append(load_holder)
            for i, (lname, shapes, height) in enumerate(loads):
                s.load_at(lname, load_holder, stand.on_hook_circle(LOAD_SLEW[i], height), heading + LOAD_SLEW[i],
                          shapes(s))
            for i, (pname, height) in enumerate(points):
                s.point_at(pname, point_holder, stand.on_hook_circle(POINT_SLEW[i], height), heading + POINT_SLEW[i],
                           height, TRUCK_CONTROLS_CAM, rig["detach"], tid)
            stand_marks(s, site, stand)
            children.append({"id": tid + 1, "name": "CraneStand%d" % (k + 1), "parent": tid, "position": pos,
                             "rotation": [0, heading, 0]})
            icon_parent = tid + 1
            fields.update(VariableHolderScript={"ref": INPUT_FLAGS}, SwitchMachButt={"ref": rig["switch"]},
                          SwitchMachButtColl={"ref": rig["switch"]}, MultipleCraneScript={"ref": CRANE},
                          CraneHookBottom={"ref": rig["hook"]}, LiftObjectsHolder={"ref": load_holder},
                          PlacementPointHolder={"ref": point_holder})
            comp = {"type": "DualMachTask6", "fields": fields}
            tag = "DualMach"
        children.append({"id": icon, "name": "MapIcon%d" % (k + 1), "parent": icon_parent, "layer": 10, "active": False,
                         "components": [{"type": "MeshRenderer", "fields": {
                             "mesh": "box", "size": [7, 0.2, 7], "center": [0, 10, 0], "color": [0, 0, 0],
                             "emission": [1, 0.75, 0.1], "castShadows": False, "receiveShadows": False}},
                             {"type": "MiniMapTarget6"}]})
        icons.append(icon)
        tasks.append({"id": tid, "name": name, "parent": 1, "tag": tag, "active": False, "components": [comp]})
        tasks.extend(children)
    road_props(s, site)

    organizer = by_id[4]["components"][0]["fields"]
    organizer["AllTasks"] = [{"ref": t} for t in task_ids]
    load_ids = [o["id"] for o in s.objects if o["parent"] in holders]
    # The loads and then the truck keep their poses in the save file: a level taken up again
    # goes on where its last task ended (the organizer hangs the truck's hook, which hangs on
    # its own in the rig, under the boom tip again). The truck comes last, so a file saved
    # before it was kept still restores the loads.
    organizer["NormalObjects"] = [{"ref": i} for i in load_ids] + [{"ref": VEHICLE}]
    organizer["NormalObjectsParents"] = [{"ref": h} for h in holders] + [{"ref": RIG}]
    organizer["EnabDisabObjects"] = []
    objs.extend(tasks)
    objs.extend(s.objects)
    lf.write("templates/Level3Tasks.json",
             "Career level 3: the level organizer, the crane truck, eleven tasks along the pipeline road (drive "
             "tasks between the sites; dual-machine tasks lifting culvert pipes, bridge beams, wall blocks, water "
             "mains and a sluice block onto their pads), the hook point, its buttons and the driving/crane switch, "
             "and Level1's menus, pause menu and settings; written by tools/levelgen/level3.py.", objs)
    return len(load_ids), 0, icons


def road_props(s, site):
    """The road from site to site, its verges, and what each site is building."""
    legs = [([0, -45], [0, 60]), ([0, 60], [170, 60]), ([170, 60], [170, 215]), ([170, 215], [40, 215])]
    for a, b in legs:
        mid = [(a[0] + b[0]) / 2, 0.015, (a[1] + b[1]) / 2]
        length = math.hypot(b[0] - a[0], b[1] - a[1]) + 10
        heading = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        s.add("Road", site, mid, rot=[0, heading, 0],
              comps=[{"type": "MeshRenderer", "fields": {"mesh": "box", "size": [18, 0.02, length], "color": ASPHALT}}])
        s.add("CentreLine", site, [mid[0], 0.03, mid[2]], rot=[0, heading, 0],
              comps=[{"type": "MeshRenderer", "fields": {"mesh": "box", "size": [0.2, 0.02, length - 12],
                                                         "color": LINE, "castShadows": False}}])
    s.mesh("DepotShed", site, "box", [12, 5, 8], [0.75, 0.75, 0.72], [-22, 2.5, -36])
    s.mesh("DepotRoof", site, "box", [12.6, 0.3, 8.6], lf.CONTAINER_BLUE, [-22, 5.15, -36])
    s.mesh("BridgeDeck", site, "box", [20, 0.5, 5], lf.CONCRETE, [120, 3.0, 44])
    s.mesh("PumpStation", site, "box", [8, 4, 6], [0.85, 0.8, 0.7], [146, 2, 45])
    s.mesh("PumpRoof", site, "box", [8.4, 0.25, 6.4], mg.RED, [146, 4.1, 45])
    s.mesh("Trench", site, "box", [3, 0.03, 30], [0.35, 0.27, 0.18], [186, 0.02, 190])
    s.mesh("River", site, "box", [12, 0.02, 60], [0.2, 0.4, 0.6], [80, 0.02, 235])
    s.mesh("SluiceWall", site, "box", [1.2, 2.5, 8], lf.CONCRETE, [52, 1.25, 232])
    for x, z in ((-12, 20), (25, 75), (60, 45), (110, 80), (190, 120), (150, 160), (120, 230), (20, 200)):
        s.mesh("Tree", site, "sphere", [4, 5, 4], [0.2, 0.45, 0.2], [x, 4, z])
        s.mesh("TreeTrunk", site, "cylinder", [0.5, 2.5, 0.5], [0.4, 0.28, 0.15], [x, 1.25, z])


# ---- the scene ------------------------------------------------------------------------------

def level3_scene(icons):
    objs, by_id = lf.scene_base("Level3")
    # A fresh, cool morning over green verges.
    by_id[3]["rotation"] = [40, -40, 0]
    by_id[3]["components"][0]["fields"]["color"] = [0.95, 0.97, 1]
    by_id[4]["position"] = [0, 8, -52]
    by_id[4]["components"][0]["fields"]["backgroundColor"] = [0.6, 0.75, 0.9]
    by_id[4]["components"][1]["fields"]["VariableHolderScript"] = {"ref": "7/%s" % INPUT_FLAGS}
    # A level taken up again in a crane task starts the camera through the dual-machine start,
    # which keeps the camera's angles: it starts looking down 10 degrees, as a drive task sets it.
    by_id[4]["components"][1]["fields"]["y"] = 10
    objs.insert(1, {"id": 2, "name": "Ground", "parent": 1, "components": [
        lf.box_collider([600, 1, 600], [0, -0.5, 0]),
        {"type": "MeshRenderer", "fields": {"mesh": "box", "size": [600, 0.02, 600], "color": VERGE}}]})
    objs.append({"id": 7, "template": "Level3Tasks", "name": "Level3Career", "parent": 1, "overrides": [
        {"object": VEHICLE, "components": {"PlayerCar6": {"MainCamScript": {"ref": 4}},
                                           "PlayerCarOptions6": {"MainCam": {"ref": 4}}}},
        {"object": "4", "components": {"DayNightController6": {"sun": {"ref": 3}, "CloudsScript": {"ref": 30}}}},
        {"object": CRANE, "components": {"CraneMulti6": {"MainCamScript": {"ref": 4}}}}]})
    lf.write("scenes/Level3.json",
             "Career level 3: the pipeline road, drive and dual-machine tasks with the crane truck "
             "(content/templates/Level3Tasks.json); written by tools/levelgen/level3.py.", objs)


if __name__ == "__main__":
    lf.content.parse_args("Writes career level 3, the pipeline road.")
    n, m, icons = level3_tasks()
    level3_scene(icons)
    print("Level3: %d normal objects, %d enable/disable objects: save file %d bytes" % (n, m, 342 + 28 * n + 4 * m))
