#!/usr/bin/env python3
"""Writes the material-job career levels (content/scenes/LevelN.json and their
content/templates/LevelNTasks.json) from Level1's menus and scene: the level and task menus,
the pause and settings menus stay as Level1 has them (through tools/contentgen/level1.py);
the site, the machines, the tasks and their briefings are each
level's own. Run it after changing Level1's menus or a machine template, and commit what it
writes; `--out DIR` writes under DIR instead of content/.

    python3 tools/materialgen/materialgen.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "machinegen"))
sys.path.insert(0, os.path.join(HERE, "..", "contentgen"))
import content  # noqa: E402
import level1  # noqa: E402
import machinegen as mg  # noqa: E402

UI, TASK_COMP, LEVEL_COMP, ORGANIZER, RIG, PAUSE, SETTINGS, CAREER_CAM = 3, 40, 42, 4, 5, 13, 30, 2
BRIEFINGS = [(50, 51, 52), (53, 54, 55), (56, 57, 58)]  # menu, text, close button
UI_POS = [0, 2000, -3]
# Level1's objects that belong to its truck and its drive tasks (their children go with them).
LEVEL1_ONLY = {8, 9, 61, 62, 63, 64, 65, 66, 67, 68, 69, 100, 101, 102, 200, 201, 210, 211, 212, 213, 214, 215,
               300, 301, 302}
# Level1's city, fuel station, traffic and the fence round its block.
SCENE_LEVEL1_ONLY = {2, 20, 21, 22, 23, 24, 899, 900, 901, 902, 903, 7, 80, 81, 82, 83}

EARTH = [0.55, 0.4, 0.25]
CONCRETE = [0.62, 0.62, 0.6]
# Level4's loading place: the excavator faces the spoil heap, the dumper stands on its right
# with the body centred where the bucket comes round after a quarter turn.
EXCAVATOR_AT = [-24, 0.05, 5]
# The bucket empties once curled past about 106 degrees (x of its local rotation above 0.8):
# its joint turns from 0 to 150 degrees, so the kind preset's negative threshold is out of reach.
BUCKET_TIP = 0.8
LOAD_SPOT = [EXCAVATOR_AT[0] + 6, 0.05, EXCAVATOR_AT[2] - 0.9]


def write(rel, comment, objs):
    mg.key_level_texts(objs, os.path.splitext(os.path.basename(rel))[0])
    content.write(rel, comment, objs)


def template_id(template, name):
    return next(o["id"] for o in content.read("templates/%s.json" % template)["objects"] if o["name"] == name)


def without(objs, ids):
    """The objects other than `ids` and those whose parent is left out."""
    left_out = set(ids)
    kept = []
    for o in objs:
        if o["id"] in left_out or o.get("parent") in left_out:
            left_out.add(o["id"])
        else:
            kept.append(o)
    return kept


def mesh(kind, size, color, center=None, emission=None, shadows=True):
    f = {"mesh": kind, "size": size, "color": color}
    if center is not None:
        f["center"] = center
    if emission is not None:
        f["emission"] = emission
    if not shadows:
        f["castShadows"] = False
    return {"type": "MeshRenderer", "fields": f}


def box(size, trigger=False, center=None):
    f = {"size": size, "isTrigger": trigger}
    if center is not None:
        f["center"] = center
    return {"type": "BoxCollider", "fields": f}


def text(t, size=0.38, color=(1, 1, 1)):
    return {"type": "TextMesh", "fields": {"text": t, "fontSize": 100, "characterSize": size, "color": list(color),
                                           "anchor": "middleCenter", "alignment": "center"}}


def ref(x):
    return {"ref": x}


class Level:
    """One level's tasks template and scene being put together."""

    def __init__(self, number, title, sky, sun_color, sun_rotation, ground_color):
        self.number = number
        self.name = "Level%d" % number
        self.title = title
        self.sky, self.sun_color, self.sun_rotation, self.ground_color = sky, sun_color, sun_rotation, ground_color
        self.tasks = without(level1.career_objects(), LEVEL1_ONLY)
        self.by_id = {o["id"]: o for o in self.tasks}
        self.by_id[1]["name"] = self.name + "Career"
        self.scene_extra = []
        self.icons = []
        self.rewards = []
        self.task_ids = []

    def add(self, o):
        self.tasks.append(o)
        self.by_id[o["id"]] = o
        return o["id"]

    def fields(self, oid, type_name):
        return next(c for c in self.by_id[oid]["components"] if c["type"] == type_name)["fields"]

    def vehicle(self, template, position, rotation=(0, 0, 0)):
        rig = {"id": RIG, "name": template + "Rig", "parent": 1, "template": template, "position": list(position),
               "rotation": list(rotation), "overrides": [{"object": 2, "components": {"PlayerCar6": {
                   "BuyFuelMenuPumpButt": ref(90), "BuyFuelMenuPumpButtScript": ref(90)}}}]}
        at = next(i for i, o in enumerate(self.tasks) if o["id"] == RIG)
        self.tasks[at] = rig
        self.by_id[RIG] = rig

    def briefing(self, index, lines):
        menu, body, _ = BRIEFINGS[index]
        self.fields(body, "TextMesh")["text"] = lines
        return menu

    def shared(self, task_id, menu, reward, next_task):
        f = {"TaskCompMenu": ref(TASK_COMP), "TaskCompMenuScript": ref(TASK_COMP), "ObjectsSaveLoad": ref(ORGANIZER),
             "PauseButtScript": ref(PAUSE), "SettingsMenuScript": ref(SETTINGS), "ControlsCam": ref(CAREER_CAM),
             "TaskID": len(self.task_ids), "ThisTaskPoint": ref(task_id), "TaskMoneyValue": reward}
        if menu is not None:
            f["TaskStartMenu"] = ref(menu)
        if next_task is not None:
            f["NextTaskPoint"] = ref(next_task)
        self.task_ids.append(task_id)
        self.rewards.append(reward)
        return f

    def map_icon(self, oid, parent):
        self.add({"id": oid, "name": "MapIcon%d" % len(self.icons), "parent": parent, "layer": 10, "active": False,
                  "components": [mesh("box", [7, 0.2, 7], [0, 0, 0], [0, 10, 0], [1, 0.75, 0.1], False),
                                 {"type": "MiniMapTarget6"}]})
        self.icons.append(oid)
        return oid

    def bar(self, oid, parent, parent_pos, label):
        """A progress bar on the career layer, under a task object at parent_pos: its pivot
        (oid) sits at the bar's left end, so scaling it along x grows the bar rightwards."""
        local = [UI_POS[0] - parent_pos[0], UI_POS[1] + 4.25 - parent_pos[1], UI_POS[2] - parent_pos[2]]
        back = self.add({"id": oid + 1, "name": "FillBarBack", "parent": parent, "layer": 9, "position": local,
                         "components": [mesh("box", [4.2, 0.5, 0.05], [0, 0, 0], emission=[0.12, 0.12, 0.14],
                                             shadows=False)]})
        self.add({"id": oid + 2, "name": "FillBarLabel", "parent": back, "layer": 9, "position": [0, -0.5, -0.06],
                  "components": [text(label, 0.3)]})
        self.add({"id": oid, "name": "FillBar", "parent": back, "layer": 9, "position": [-2.0, 0, -0.04],
                  "scale": [0, 1, 1]})
        self.add({"id": oid + 3, "name": "FillBarFill", "parent": oid, "layer": 9, "position": [2.0, 0, 0],
                  "components": [mesh("box", [4.0, 0.34, 0.05], [0, 0, 0], emission=[0.95, 0.7, 0.1], shadows=False)]})
        return oid

    def finish(self, normal, enab_disab, last_task):
        org = self.fields(ORGANIZER, "TaskOrganizer6")
        org["AllTasks"] = [ref(t) for t in self.task_ids]
        org["NormalObjects"] = [ref(o) for o, _ in normal]
        org["NormalObjectsParents"] = [ref(p) for _, p in normal]
        org["EnabDisabObjects"] = [ref(o) for o in enab_disab]
        self.fields(LEVEL_COMP, "LevelCompMenu6")["LevelMoneyEarned"] = sum(self.rewards)
        self.fields(12, "TextMesh")["text"] = self.title
        last = self.by_id[last_task]["components"][0]["fields"]
        last.update({"LastTask": True, "LevelCompMenu": ref(LEVEL_COMP), "LevelCompMenuScript": ref(LEVEL_COMP)})
        write("templates/%sTasks.json" % self.name,
              "Career level %d: %s. Menus as Level1's; written by tools/materialgen/materialgen.py." %
              (self.number, self.title.replace("\n", ": ")), self.tasks)

    def scene(self, career_overrides, comment):
        objs = without(level1.scene_objects(), SCENE_LEVEL1_ONLY)
        by = {o["id"]: o for o in objs}
        by[1]["name"] = self.name
        by[3]["rotation"] = self.sun_rotation
        by[3]["components"][0]["fields"]["color"] = self.sun_color
        cam = by[4]["components"][0]["fields"]
        cam["backgroundColor"] = self.sky
        by[4]["components"][1]["fields"]["VariableHolderScript"] = ref("7/%d/3" % RIG)
        objs.append({"id": 2, "name": "Ground", "parent": 1, "position": [0, -0.5, 0],
                     "components": [box([400, 1, 400]), mesh("box", [400, 1, 400], self.ground_color)]})
        overrides = [{"object": "%d/2" % RIG, "components": {
                         "PlayerCar6": {"MainCamScript": ref(4), "MiniMap": ref(50), "MiniMapScript": ref(50)},
                         "PlayerCarOptions6": {"MainCam": ref(4)}}},
                     {"object": str(ORGANIZER), "components": {"DayNightController6": {"sun": ref(3),
                                                                                       "CloudsScript": ref(30)}}}]
        overrides += [{"object": str(i), "components": {"MiniMapTarget6": {"MiniMapScript": ref(50)}}} for i in self.icons]
        overrides += career_overrides
        objs.append({"id": 7, "template": self.name + "Tasks", "name": self.name + "Career", "parent": 1,
                     "overrides": overrides})
        objs.extend(self.scene_extra)
        write("scenes/%s.json" % self.name, comment, objs)


def level4():
    lv = Level(4, "Level 4\nFill the building site", [0.72, 0.74, 0.7], [1, 0.9, 0.75], [38, -60, 0], [0.5, 0.46, 0.36])
    # The dumper waits beside the excavator, its body within the arm's swing. Its load is
    # full as the template has it: the loading task empties it when it starts, and a level
    # resumed after the loading finds it loaded for the pit.
    lv.vehicle("DumperTruck", LOAD_SPOT, [0, 180, 0])
    body = "%d/%d" % (RIG, template_id("DumperTruck", "DumpBody"))
    load_mesh = "%d/%d" % (RIG, template_id("DumperTruck", "DumpLoad"))
    pour = "%d/%d" % (RIG, template_id("DumperTruck", "DumpPour"))
    arm = "%d/%d" % (RIG, template_id("DumperTruck", "DumpBodyArm"))

    # The switch between driving and the tipping body, shown by the fill task: on the right,
    # under the options button and above the gear lever, clear of the fuel gauge, the fill bar
    # and the arm's title (also at 4:3).
    lv.add({"id": 95, "name": "SwitchMachineButton", "parent": UI, "layer": 9, "active": False,
            "position": [5.4, 2.9, 0], "components": [box([2.2, 0.8, 0.1], True),
                                                      mesh("box", [2.2, 0.8, 0.1], [0, 0, 0], emission=[0.3, 0.75, 0.3],
                                                           shadows=False), {"type": "Animation", "fields": {"preset": "press"}}]})
    lv.add({"id": 1095, "name": "SwitchMachineLabel", "parent": 95, "layer": 9, "position": [0, 0, -0.06],
            "components": [text("DRIVE / ARM", 0.3, (0.05, 0.08, 0.05))]})

    # Task 1: dig the spoil heap with the excavator and empty the bucket into the dumper's
    # body. The task's object is a trigger filling the body where the dumper stands: every
    # particle of the bucket's pour landing in it adds to the load, which is the dumper's own
    # load mesh (shown again as the end product, so that it stays on board).
    body_at = [LOAD_SPOT[0], 1.95, LOAD_SPOT[2] + 0.9]
    f = lv.shared(400, lv.briefing(0, "Dig the spoil heap with the excavator\nand load the dumper truck beside it."),
                  2000, 100)
    f.update({"FillIndicatorBar": ref(lv.bar(410, 400, body_at, "DUMPER LOADED")), "SwitchMachButt": ref(95),
              "SwitchMachButtColl": ref(95), "MiniMapTargetIcon": ref(lv.map_icon(402, 400)), "CameraTargetT": ref(401),
              "LandToFill": ref(load_mesh), "EndProduct": ref(load_mesh)})
    lv.add({"id": 400, "name": "Task1LoadDumper", "parent": 1, "tag": "FillLand", "active": False, "position": body_at,
            "components": [box([2.2, 0.7, 4.4], True), {"type": "FillMaterialLand6", "fields": f}]})
    lv.add({"id": 401, "name": "DigCameraTarget", "parent": 400, "position": [-3, 0, 3]})

    # Task 2: drive the loaded dumper to the pit, back it up and tip the load in.
    pit = [20, 0, 19]
    fill_menu = lv.briefing(1, "Drive the loaded dumper truck to the pit,\nback it up, switch to the body and tip the earth in.")
    f = lv.shared(100, fill_menu, 2500, 200)
    f.update({"FillIndicatorBar": ref(lv.bar(110, 100, pit, "PIT FILLED")), "SwitchMachButt": ref(95),
              "SwitchMachButtColl": ref(95), "VariableHolderScript": ref("%d/3" % RIG), "PlayerCarScript": ref("%d/2" % RIG),
              "SingleCraneScript": ref(arm), "MiniMapTargetIcon": ref(lv.map_icon(102, 100)), "CameraTargetT": ref(101),
              "LandToFill": ref(103), "EndProduct": ref(105), "AreaTrigger": ref(106)})
    lv.add({"id": 100, "name": "Task2FillPit", "parent": 1, "tag": "FillLand", "active": False, "position": pit,
            "components": [box([8, 0.5, 10], True, [0, -0.05, 0]), {"type": "FillMaterialLand6", "fields": f}]})
    lv.add({"id": 101, "name": "PitCameraTarget", "parent": 100, "position": [0, 1, 4]})
    lv.add({"id": 104, "name": "PitFloor", "parent": 100, "position": [0, -0.28, 0],
            "components": [mesh("box", [8, 0.05, 10], [0.25, 0.2, 0.15])]})
    for i, (x, z, sx, sz) in enumerate([(-4.1, 0, 0.3, 10.4), (4.1, 0, 0.3, 10.4), (0, -5.1, 8.4, 0.3)]):
        lv.add({"id": 120 + i, "name": "PitRim", "parent": 100, "position": [x, 0.05, z],
                "components": [mesh("box", [sx, 0.2, sz], [0.9, 0.75, 0.1], emission=[0.25, 0.18, 0])]})
    lv.add({"id": 103, "name": "PitEarth", "parent": 100, "position": [0, -0.28, 0], "rotation": [-90, 0, 0],
            "scale": [1, 1, 0]})
    lv.add({"id": 107, "name": "PitEarthHeap", "parent": 103, "position": [0, 0, 0.25],
            "components": [mesh("box", [7.8, 9.8, 0.5], EARTH)]})
    lv.add({"id": 105, "name": "LevelledGround", "parent": 100, "active": False, "position": [0, 0.02, 0],
            "components": [mesh("box", [8, 0.05, 10], CONCRETE)]})
    # The dumping zone: where the body has to stand, on the layer the pour's rays ignore.
    lv.add({"id": 106, "name": "DumpZone", "parent": 100, "layer": 2, "active": False, "position": [0, 2, 8],
            "components": [box([5, 5, 8], True),
                           {"type": "EmptyMaterialTruck6", "fields": {
                               "MaterialLevelTruck": ref(load_mesh), "MaterialPourEffect": ref(pour),
                               "RotationToCheckObject": ref(body), "RotationValue": 0.2, "PourSpeed": 0.04}}]})
    lv.add({"id": 108, "name": "DumpSpot", "parent": 100, "position": [0, 0.05, 9]})
    lv.add({"id": 109, "name": "DumpSpotMark", "parent": 106, "layer": 0, "position": [0, -1.95, 0],
            "components": [mesh("box", [3.2, 0.02, 7.4], [0.95, 0.85, 0.1])]})

    # Task 3: the hopper at the spoil heap tops the dumper up while the player watches.
    heap = [-24, 0, -6]
    f = lv.shared(200, None, 1500, 300)
    f.update({"FillIndicatorBar": ref(lv.bar(210, 200, heap, "TRUCK LOADED")), "CameraTargetT": ref(201),
              "MaterialPour": ref(202), "FillLevelTruck": ref(load_mesh)})
    lv.add({"id": 200, "name": "Task3TopUp", "parent": 1, "active": False, "position": heap,
            "components": [{"type": "FillMaterialTruck6", "fields": f}]})
    lv.add({"id": 201, "name": "LoadCameraTarget", "parent": 200, "position": [0, 1.5, 0]})
    lv.add({"id": 202, "name": "LoadStream", "parent": 200, "position": [0, 6, -2.5], "rotation": [90, 0, 0],
            "components": [{"type": "ParticleEffect", "fields": {"preset": "pour", "startColor": EARTH,
                                                                   "playOnCreate": False, "emissionRate": 120}}]})
    lv.add({"id": 203, "name": "LoadSpot", "parent": 200, "position": [0, 0.05, 0]})
    lv.add({"id": 205, "name": "Hopper", "parent": 200, "position": [0, 7.2, -2.5],
            "components": [mesh("box", [2.4, 1.6, 2.4], [0.5, 0.52, 0.55])]})
    lv.map_icon(204, 200)

    # Task 4 (the last): drive the loaded dumper out to the site gate.
    park_task(lv, "Task4Park", "Take the load out of the site\nand park at the gate.", [0, 0, 60])
    lv.finish([("%d/2" % RIG, RIG)], [105], 300)

    # The site: the spoil heap the excavator digs, the excavator, fences and the gate.
    lv.scene_extra += [
        {"id": 800, "name": "SpoilHeap", "parent": 1, "tag": "Deform", "position": [-24, 0, 16],
         "components": [box([9, 3, 7], False, [0, 1.5, 0]), mesh("sphere", [10, 4.5, 8], EARTH)]},
        # Its controls camera is moved down so that it never sees the dumper's controls.
        {"id": 801, "name": "Excavator", "parent": 1, "template": "Excavator", "position": EXCAVATOR_AT, "overrides": [
            {"object": 2, "components": {"PlayerCar6": {"MainCamScript": ref(4)}, "PlayerCarOptions6": {"MainCam": ref(4)}}},
            {"object": 313, "components": {"CraneMulti6": {"MainCamScript": ref(4)}}},
            {"object": 100, "position": [0, -560, -5]}]},
        # The bucket's pour and the zone over the dumper's body where a curled-over bucket
        # empties: the bucket's load mesh hands its level over to the zone.
        {"id": 806, "name": "BucketPour", "parent": "801/342", "position": [0, -0.3, 0.9], "rotation": [-30, 0, 0],
         "components": [{"type": "ParticleEffect", "fields": {"preset": "pour", "startColor": EARTH, "playOnCreate": False,
                                                               "emissionRate": 120, "sendCollisionMessages": True}}]},
        {"id": 807, "name": "BodyDumpZone", "parent": 1, "layer": 2, "active": False,
         "position": [LOAD_SPOT[0], 4, LOAD_SPOT[2] + 0.9],
         "components": [box([3, 4, 5], True),
                        {"type": "EmptyMaterialTruck6", "fields": {
                            "MaterialLevelTruck": ref("801/352"), "MaterialPourEffect": ref(806),
                            "RotationToCheckObject": ref("801/342"), "RotationValue": BUCKET_TIP, "PourSpeed": 0.04}}]},
        {"id": 802, "name": "SiteGate", "parent": 1, "position": [0, 0, 66]},
        {"id": 803, "name": "GatePostLeft", "parent": 802, "position": [-4, 1.5, 0],
         "components": [box([0.4, 3, 0.4]), mesh("box", [0.4, 3, 0.4], [0.9, 0.9, 0.9])]},
        {"id": 804, "name": "GatePostRight", "parent": 802, "position": [4, 1.5, 0],
         "components": [box([0.4, 3, 0.4]), mesh("box", [0.4, 3, 0.4], [0.9, 0.9, 0.9])]},
        {"id": 805, "name": "SiteSign", "parent": 802, "position": [0, 3.4, 0], "rotation": [0, 180, 0],
         "components": [text("BUILDING SITE", 0.6, (1, 0.84, 0.1))]},
    ]
    for i, (x, z, sx, sz) in enumerate([(-60, 0, 0.3, 130), (60, 0, 0.3, 130), (0, -65, 120, 0.3),
                                        (-33, 65, 58, 0.3), (33, 65, 58, 0.3)]):
        lv.scene_extra.append({"id": 810 + i, "name": "SiteFence", "parent": 1, "position": [x, 1, z],
                               "components": [box([sx, 2, sz]), mesh("box", [sx, 2, sz], [0.85, 0.5, 0.1])]})
    lv.scene(
        [{"object": "400", "components": {"FillMaterialLand6": {
            "MainCamScript": ref(4), "PlayerCarScript": ref("801/2"), "MultipleCraneScript": ref("801/313"),
            "VariableHolderScript": ref("801/3"), "BucketTrigger": ref(807)}}},
         {"object": "100", "components": {"FillMaterialLand6": {"MainCamScript": ref(4)}}},
         {"object": "200", "components": {"FillMaterialTruck6": {"MainCamScript": ref(4)}}}],
        "Career level 4 (build index 4): a fenced building site on bare earth under a hazy sky. The excavator digs the "
        "spoil heap and loads the dumper truck (FillMaterialLand6: particle hits of the bucket's pour in the body), the "
        "dumper fills the pit (FillMaterialLand6: particle hits of its pour), the hopper at the heap tops it up "
        "(FillMaterialTruck6), and it leaves by the gate (CarTask6, the last task); docs/material.md.")


def formwork(lv, oid, parent, size, wet, finished):
    """A slab's formwork under a land-filling task: boards round it, the wet concrete that
    grows (oid + 1, its pivot's local z up) and the finished slab (oid + 3)."""
    w, d = size
    for i, (x, z, sx, sz) in enumerate([(-w / 2 - 0.1, 0, 0.2, d + 0.4), (w / 2 + 0.1, 0, 0.2, d + 0.4),
                                        (0, -d / 2 - 0.1, w, 0.2), (0, d / 2 + 0.1, w, 0.2)]):
        lv.add({"id": oid + 10 + i, "name": "FormworkBoard", "parent": parent, "position": [x, 0.15, z],
                "components": [mesh("box", [sx, 0.3, sz], [0.75, 0.55, 0.3])]})
    lv.add({"id": oid, "name": "FormworkFloor", "parent": parent, "position": [0, 0.01, 0],
            "components": [mesh("box", [w, 0.02, d], [0.35, 0.3, 0.25])]})
    lv.add({"id": oid + 1, "name": "WetConcrete", "parent": parent, "position": [0, 0.02, 0], "rotation": [-90, 0, 0],
            "scale": [1, 1, 0]})
    lv.add({"id": oid + 2, "name": "WetConcreteSlab", "parent": oid + 1, "position": [0, 0, 0.14],
            "components": [mesh("box", [w, d, 0.28], wet)]})
    lv.add({"id": oid + 3, "name": "FinishedSlab", "parent": parent, "active": False, "position": [0, 0.15, 0],
            "components": [mesh("box", [w, 0.28, d], finished)]})
    return oid + 1, oid + 3


def park_task(lv, name, menu_text, at):
    """The level's last task (id 300): drive the player's vehicle into the yellow bay at `at`
    (its trigger 301, with a mini-map icon 302); it opens the level completion menu."""
    f = lv.shared(300, lv.briefing(2, menu_text), 1000, None)
    f.update({"PlayerCarScript": ref("%d/2" % RIG), "MiniMapTargetIcon": ref(302)})
    lv.add({"id": 300, "name": name, "parent": 1, "tag": "CarPark", "active": False,
            "components": [{"type": "CarTask6", "fields": f}]})
    lv.add({"id": 301, "name": "ParkingSpot3", "parent": 300, "position": at,
            "components": [box([5, 4, 9], True, [0, 2, 0]), {"type": "CarTaskComp6"},
                           mesh("box", [4, 0.02, 7.5], [0.95, 0.85, 0.1])]})
    lv.map_icon(302, 301)


def pour_task(lv, oid, name, at, size, menu, reward, next_task, label, spot, spot_rotation=(0, 0, 0)):
    """A land-filling task poured by the mixer: its object is the slab's trigger, the truck's
    stand is the child "<name>Spot"."""
    wet, finished = formwork(lv, oid + 20, oid, size, [0.5, 0.5, 0.48], CONCRETE)
    f = lv.shared(oid, menu, reward, next_task)
    f.update({"FillIndicatorBar": ref(lv.bar(oid + 10, oid, at, label)), "PlayerCarScript": ref("%d/2" % RIG),
              "MiniMapTargetIcon": ref(lv.map_icon(oid + 2, oid)), "CameraTargetT": ref(oid + 1),
              "LandToFill": ref(wet), "EndProduct": ref(finished), "AreaTrigger": ref(oid + 3)})
    lv.add({"id": oid, "name": name, "parent": 1, "tag": "FillLand", "active": False, "position": at,
            "components": [box([size[0], 0.45, size[1]], True, [0, -0.075, 0]), {"type": "FillMaterialLand6", "fields": f}]})
    lv.add({"id": oid + 1, "name": name + "CameraTarget", "parent": oid, "position": [0, 0.5, 0]})
    lv.add({"id": oid + 4, "name": name + "Spot", "parent": oid, "position": list(spot), "rotation": list(spot_rotation)})
    lv.add({"id": oid + 3, "name": name + "Bay", "parent": oid + 4, "active": False, "position": [0, 0.01, 0],
            "components": [mesh("box", [3.2, 0.02, 7.4], [0.95, 0.85, 0.1])]})
    return finished


def level5():
    lv = Level(5, "Level 5\nPour the house foundations", [0.5, 0.7, 0.95], [1, 1, 0.95], [60, -20, 0], [0.36, 0.5, 0.3])
    lv.vehicle("CementMixer", [0, 0.05, -40])
    slab = pour_task(lv, 100, "Task1Foundation", [10, 0, 10], [6, 6],
                     lv.briefing(0, "Park the mixer beside the foundation\nand pour it with the boom pump."), 3000, 200,
                     "FOUNDATION POURED", [-8.4, 0.05, -0.9])
    path = pour_task(lv, 200, "Task2Path", [-20, 0, 30], [3, 4],
                     lv.briefing(1, "Stop the boom, switch to the chute\nand pour the garden path behind the truck."),
                     2000, 300, "PATH POURED", [0, 0.05, 5.0])
    park_task(lv, "Task3Park", "Well done! Take the mixer\nback to the plant.", [-12, 0, -48])
    lv.finish([("%d/2" % RIG, RIG)], [slab, path], 300)

    # The plot: a half-built house beside the foundation, a hedge, the plant's silo at the start.
    lv.scene_extra += [
        {"id": 800, "name": "Silo", "parent": 1, "position": [-14, 0, -58],
         "components": [box([4, 12, 4], False, [0, 6, 0]), mesh("cylinder", [4, 12, 4], [0.8, 0.8, 0.78], [0, 6, 0])]},
        {"id": 801, "name": "PlantSign", "parent": 1, "position": [-14, 6, -55.9], "rotation": [0, 180, 0],
         "components": [text("CONCRETE PLANT", 0.5, (0.1, 0.2, 0.5))]},
        {"id": 802, "name": "HouseWallBack", "parent": 1, "position": [10, 1.5, 16],
         "components": [box([8, 3, 0.3]), mesh("box", [8, 3, 0.3], [0.75, 0.35, 0.25])]},
        {"id": 803, "name": "HouseWallSide", "parent": 1, "position": [16, 1.5, 10],
         "components": [box([0.3, 3, 8]), mesh("box", [0.3, 3, 8], [0.75, 0.35, 0.25])]},
    ]
    for i, (x, z, sx, sz) in enumerate([(-45, 0, 1, 150), (45, 0, 1, 150), (0, 70, 90, 1)]):
        lv.scene_extra.append({"id": 810 + i, "name": "Hedge", "parent": 1, "position": [x, 0.8, z],
                               "components": [box([sx, 1.6, sz]), mesh("box", [sx, 1.6, sz], [0.15, 0.4, 0.15])]})
    lv.scene(
        [{"object": "100", "components": {"FillMaterialLand6": {"MainCamScript": ref(4)}}},
         {"object": "200", "components": {"FillMaterialLand6": {"MainCamScript": ref(4)}}},
         {"object": "%d/%d" % (RIG, template_id("CementMixer", "PumpSelect")),
          "components": {"CementTruckPump6": {"MainCamScript": ref(4)}}}],
        "Career level 5 (build index 5): a green house plot under a clear noon sky. The mixer pours the house "
        "foundation with its boom pump and the garden path with its chute (FillMaterialLand6, particle hits of the "
        "streams; CementTruckPump6 chooses and starts them) and returns to the plant (CarTask6, the last task); "
        "docs/material.md.")


def recovery_task(lv, oid, car, at, rotation, menu, reward, next_task):
    """A recovery task at `at`: the broken car (template instance `car`, standing on the
    task's spot facing along the task's +z), the stand of the truck 14 m ahead of it, the
    winch rope from the truck's boom head to the car's tow point, and the drop-off trigger
    behind the truck. The task object's rotation turns all of it."""
    ids = {n: template_id("BrokenCar", n) for n in ("TowPoint", "WheelColliderFL", "WheelColliderFR", "WheelColliderRL",
                                                    "WheelColliderRR", "WheelFL", "WheelFR", "WheelRL", "WheelRR")}
    c = str(car)
    # The task puts the truck at its winching place, the recovery spot, when it starts.
    f = {"PlayerVehicleRB": ref("%d/2" % RIG), "PlayerVehicleSpot": ref(oid + 3)}
    f.update(lv.shared(oid, menu, reward, next_task))
    f.update({"NowPlay": ref(oid), "VariableHolderScript": ref("%d/3" % RIG), "PullPushButton": ref(95),
              "PullPushButtonT": ref(95), "PullPushButtonColl": ref(95), "RopeSpeed": 1.0, "RopeToVehicle": ref(oid + 1),
              "ConnVehicleT": ref(c), "ConnVehicleRB": ref(c),
              "ColliderWheels": [ref("%s/%d" % (c, ids["WheelCollider" + w])) for w in ("FL", "FR", "RL", "RR")],
              "VisualWheels": [ref("%s/%d" % (c, ids["Wheel" + w])) for w in ("FL", "FR", "RL", "RR")],
              "RotationToFollow": ref("%s/%d" % (c, ids["TowPoint"])), "Loading": True})
    lv.add({"id": oid, "name": "Task%dRecover" % (len(lv.task_ids)), "parent": 1, "tag": "RecoveryCar", "active": False,
            "position": at, "rotation": rotation,
            "components": [{"type": "AudioSource", "fields": {"clip": "HydraulicWhine", "loop": True, "volume": 0.7}},
                           {"type": "RecoveryTask6", "fields": f}]})
    lv.add({"id": oid + 1, "name": "WinchRope", "parent": oid, "position": [0, 2.9, 10.56], "scale": [1, 1, 8.7]})
    lv.add({"id": oid + 2, "name": "WinchRopeCable", "parent": oid + 1, "position": [0, 0, 0.5],
            "components": [mesh("box", [0.05, 0.05, 1.0], [0.06, 0.06, 0.06])]})
    lv.add({"id": oid + 3, "name": "RecoverySpot%d" % len(lv.task_ids), "parent": oid, "position": [0, 0.05, 14]})
    lv.add({"id": oid + 4, "name": "DropOffZone%d" % len(lv.task_ids), "parent": oid, "position": [0, 0, 7],
            "components": [box([3, 2, 6], True, [0, 1, 0]), {"type": "CarTaskComp6"},
                           mesh("box", [2.6, 0.02, 5.6], [0.95, 0.85, 0.1])]})
    lv.map_icon(oid + 5, oid + 3)
    lv.add({"id": car, "name": "BrokenCar%d" % len(lv.task_ids), "parent": 1, "template": "BrokenCar",
            "position": [at[0], 0.05, at[2]], "rotation": rotation})


def level6():
    lv = Level(6, "Level 6\nRecover the broken-down cars", [0.95, 0.62, 0.42], [1, 0.62, 0.38], [14, -70, 0],
               [0.26, 0.36, 0.2])
    lv.vehicle("RecoveryTruck", [0, 0.05, -40])
    lv.add({"id": 95, "name": "PullPushButton", "parent": UI, "layer": 9, "active": False, "position": [-4.6, 0.6, 0],
            "components": [box([2.4, 1.0, 0.1], True), mesh("box", [2.4, 1.0, 0.1], [0, 0, 0], emission=[0.95, 0.45, 0.1],
                                                             shadows=False)]})
    lv.add({"id": 1095, "name": "PullPushLabel", "parent": 95, "layer": 9, "position": [0, 0, -0.06],
            "components": [text("HOLD TO WINCH", 0.28, (0.08, 0.05, 0.02))]})
    recovery_task(lv, 100, 700, [20, 0, 0], [0, 0, 0],
                  lv.briefing(0, "Stop in front of the broken-down car\nand hold the button to winch it in."), 3000, 200)
    recovery_task(lv, 200, 701, [8, 0, 40], [0, 180, 0],
                  lv.briefing(1, "One more car has broken down.\nWinch it in as well."), 3000, 300)
    park_task(lv, "Task3Park", "Both cars are safe.\nDrive back to the depot.", [-14, 0, -50])
    lv.finish([("%d/2" % RIG, RIG), ("700", 1), ("701", 1)], [], 300)

    # The country road at dusk and the recovery depot.
    lv.scene_extra += [
        {"id": 800, "name": "Road", "parent": 1, "position": [14, 0.01, 0],
         "components": [mesh("box", [8, 0.02, 200], [0.18, 0.18, 0.2])]},
        {"id": 801, "name": "RoadLine", "parent": 1, "position": [14, 0.03, 0],
         "components": [mesh("box", [0.15, 0.02, 200], [0.9, 0.9, 0.85])]},
        {"id": 802, "name": "Depot", "parent": 1, "position": [-14, 0, -58],
         "components": [box([10, 5, 0.4], False, [0, 2.5, 0]), mesh("box", [10, 5, 0.4], [0.3, 0.35, 0.45], [0, 2.5, 0])]},
        {"id": 803, "name": "DepotSign", "parent": 802, "position": [0, 4, 0.25], "rotation": [0, 180, 0],
         "components": [text("RECOVERY DEPOT", 0.5, (1, 0.75, 0.2))]},
    ]
    for i, z in enumerate(range(-80, 100, 20)):
        lv.scene_extra.append({"id": 810 + i, "name": "Tree", "parent": 1, "position": [5 if i % 2 else 23, 0, z],
                               "components": [mesh("cylinder", [0.4, 3, 0.4], [0.35, 0.25, 0.15], [0, 1.5, 0]),
                                              mesh("sphere", [3, 3, 3], [0.15, 0.3, 0.12], [0, 3.8, 0])]})
    lv.scene(
        [{"object": "100", "components": {"RecoveryTask6": {"MainCamScript": ref(4)}}},
         {"object": "200", "components": {"RecoveryTask6": {"MainCamScript": ref(4)}}}],
        "Career level 6 (build index 6): a country road at dusk with a recovery depot. The recovery truck winches "
        "two broken-down cars in until they reach its drop-off triggers (RecoveryTask6) and drives back to the depot "
        "(CarTask6, the last task); docs/material.md.")


if __name__ == "__main__":
    content.parse_args("Writes career levels 4, 5 and 6, the material jobs.")
    level4()
    level5()
    level6()
