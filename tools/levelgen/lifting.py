#!/usr/bin/env python3
"""Writes the lifting content: the tower crane template (content/templates/TowerCrane.json),
Level2's career template (content/templates/Level2Tasks.json) and its scene
(content/scenes/Level2.json). The crane is built from the machine generator's shapes and
bars; the career template keeps Level1's menus, pause menu and settings and replaces its
tasks and truck with the crane's lift tasks. Run it after changing the crane, the site or
Level1's menus; the written files are committed (`--out DIR` writes them under DIR instead
of content/).

    python3 tools/levelgen/lifting.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "machinegen"))
sys.path.insert(0, os.path.join(HERE, "..", "contentgen"))
import content  # noqa: E402
import level1  # noqa: E402
import machinegen as mg  # noqa: E402

CONCRETE = [0.62, 0.62, 0.6]
RUST = [0.55, 0.27, 0.12]
CONTAINER_BLUE = [0.12, 0.32, 0.6]
PIPE_GREY = [0.35, 0.38, 0.4]
SAND = [0.76, 0.66, 0.46]
CARRY_LAYER = 2      # left out of ray casts: guide marks, placement triggers, the hook
CONTROLS_LAYER = 5

# The crane: its slewing part turns about the mast at this height; the trolley keeps the hook
# at RADIUS from the mast, so every load and placement point sits on that circle.
JIB_HEIGHT = 15.0
RADIUS = 10.0
HOOK_Y = 3.0          # the hook block's height at rest; its hook point hangs 0.7 lower
HOOK_POINT = -0.7


def write(rel, comment, objects):
    """Writes the content file `rel` (relative to content/), its worded texts keyed."""
    mg.key_level_texts(objects, os.path.splitext(os.path.basename(rel))[0])
    content.write(rel, comment, objects)


def on_circle(deg, y=0.0):
    """The world point at `deg` of slewing (0 is +z; positive turns toward +x)."""
    a = math.radians(deg)
    return [round(RADIUS * math.sin(a), 4), y, round(RADIUS * math.cos(a), 4)]


def box_collider(size, center=None, trigger=False):
    f = {"size": size, "isTrigger": trigger}
    if center is not None:
        f["center"] = center
    return {"type": "BoxCollider", "fields": f}


def glow(kind, size, color, pos=None, rot=None):
    return {"type": "MeshRenderer", "fields": {"mesh": kind, "size": size, "color": [0, 0, 0], "emission": color,
                                                "castShadows": False}}


# ---- the tower crane ----------------------------------------------------------------------

def tower_crane():
    b = mg.Builder()
    objs = [{"id": 1, "name": "TowerCraneRig"},
            {"id": 3, "name": "InputFlags", "parent": 1, "components": [{"type": "VariableHolder6"}]},
            {"id": mg.CONTROLS_CAM, "name": "ControlsCamera", "parent": 1, "position": [0, -600, -5],
             "components": [{"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 5,
                                                          "nearClipPlane": 0.1, "farClipPlane": 10, "cullingMask": 32,
                                                          "depth": 10, "clearFlags": "depth"}}]}]
    crane = b.add("TowerCrane", 1, [0, 0, 0], comps=[mg.sound_source("HydraulicStart", False, 1)])
    b.mesh("Footing", crane, "box", [4.5, 0.6, 4.5], CONCRETE, [0, 0.3, 0])
    # A lattice mast: four chords and a brace every three units.
    for sx in (-1, 1):
        for sz in (-1, 1):
            b.mesh("MastChord", crane, "box", [0.18, JIB_HEIGHT - 0.6, 0.18], mg.YELLOW,
                   [sx * 0.8, 0.6 + (JIB_HEIGHT - 0.6) / 2, sz * 0.8])
    for k in range(1, int(JIB_HEIGHT / 3) + 1):
        y = 3.0 * k - 0.5
        b.mesh("MastBrace", crane, "box", [1.7, 0.12, 0.12], mg.YELLOW, [0, y, 0.8])
        b.mesh("MastBrace", crane, "box", [1.7, 0.12, 0.12], mg.YELLOW, [0, y, -0.8])
        b.mesh("MastBrace", crane, "box", [0.12, 0.12, 1.7], mg.YELLOW, [0.8, y, 0])
        b.mesh("MastBrace", crane, "box", [0.12, 0.12, 1.7], mg.YELLOW, [-0.8, y, 0])
    slew = b.add("Slewing", crane, [0, JIB_HEIGHT, 0], comps=[mg.sound_source()])
    b.mesh("SlewRing", slew, "cylinder", [2.2, 0.4, 2.2], mg.DARK, [0, 0.2, 0])
    b.mesh("Jib", slew, "box", [1.0, 0.8, 17.0], mg.YELLOW, [0, 0.8, 8.0])
    b.mesh("JibTopChord", slew, "box", [0.14, 0.14, 16.0], mg.YELLOW, [0, 1.9, 7.5])
    b.mesh("CounterJib", slew, "box", [1.2, 0.6, 6.0], mg.YELLOW, [0, 0.7, -3.5])
    b.mesh("Counterweight", slew, "box", [2.0, 1.6, 1.4], CONCRETE, [0, 0.2, -6.0])
    b.mesh("Apex", slew, "box", [0.6, 3.0, 0.6], mg.YELLOW, [0, 2.2, 0])
    mg.cab(b, slew, [1.2, 0.2, 0.6], [1.2, 1.3, 1.4], mg.YELLOW)
    b.mesh("JibSign", slew, "box", [0.05, 0.7, 4.0], mg.RED, [0.53, 0.8, 3.0])
    trolley = b.add("Trolley", slew, [0, 0.2, RADIUS], comps=[mg.sound_source()])
    b.mesh("TrolleyFrame", trolley, "box", [1.3, 0.3, 1.0], mg.DARK)
    sheave = b.add("TrolleySheave", trolley, [0, -0.3, 0])
    b.mesh("SheaveWheel", sheave, "cylinder", [0.4, 0.15, 0.4], mg.STEEL, rot=[0, 0, 90])

    # The hook block hangs on the rope, a sibling of the crane; its hook point below carries
    # the loads and is the lift's hook (it has no other children).
    hook = b.add("HookBlock", 1, on_circle(0, HOOK_Y), layer=CARRY_LAYER, comps=[
        {"type": "Rigidbody", "fields": {"mass": 80, "drag": 1.5, "angularDrag": 4}},
        box_collider([0.5, 0.55, 0.35])])
    b.mesh("HookBody", hook, "box", [0.5, 0.55, 0.35], mg.YELLOW)
    b.mesh("HookStripe", hook, "box", [0.52, 0.12, 0.37], mg.BLACK, [0, 0.1, 0])
    b.mesh("HookShank", hook, "cylinder", [0.1, 0.3, 0.1], mg.STEEL, [0, -0.4, 0])
    b.mesh("HookCurve", hook, "capsule", [0.12, 0.3, 0.12], mg.STEEL, [0.06, -0.58, 0], rot=[0, 0, 40])
    hook_top = b.add("HookTop", hook, [0, 0.28, 0])
    symbol = b.add("HookTargetSymbol", 1, [0, 0.05, RADIUS], layer=CARRY_LAYER, active=False,
                   comps=[glow("cylinder", [1.6, 0.03, 1.6], [0.9, 0.1, 0.1])])
    b.add("HookTargetCentre", symbol, [0, 0.02, 0], layer=CARRY_LAYER,
          comps=[glow("cylinder", [0.5, 0.04, 0.5], [1, 1, 1])])
    root = mg.controls(b, "TOWER CRANE")
    b.find(root)["name"] = "TowerCraneControls"
    label = next(o for o in b.objects if o["name"] == "ArmModeLabel")
    label["components"][0]["fields"]["text"] = "TOWER CRANE"
    attach = b.add("AttachButton", mg.CONTROLS_CAM, [5.6, 0.9, 5], layer=CONTROLS_LAYER, active=False,
                   comps=[mg.ui_mesh([2.0, 0.8, 0.1], [0.15, 0.7, 0.2]), box_collider([2.0, 0.8, 0.1], trigger=True)])
    b.add("AttachLabel", attach, [0, 0, -0.06], layer=CONTROLS_LAYER, comps=[mg.text("HOOK ON", 0.3)])
    detach = b.add("DetachButton", mg.CONTROLS_CAM, [5.6, -0.1, 5], layer=CONTROLS_LAYER, active=False,
                   comps=[mg.ui_mesh([2.0, 0.8, 0.1], [0.15, 0.4, 0.85]), box_collider([2.0, 0.8, 0.1], trigger=True)])
    b.add("DetachLabel", detach, [0, 0, -0.06], layer=CONTROLS_LAYER, comps=[mg.text("SET DOWN", 0.3)])
    point = b.add("HookPoint", hook, [0, HOOK_POINT, 0], layer=CARRY_LAYER, comps=[
        box_collider([0.8, 0.8, 0.8], trigger=True),
        {"type": "CraneHookBottom6", "fields": {"ControlsCam": {"ref": mg.CONTROLS_CAM}, "AttachMsgButt": {"ref": attach},
                                                "AttachMsgButtColl": {"ref": attach}}},
        {"type": "CraneHookTarget6", "fields": {"TargetSymbol": {"ref": symbol}, "RayCastDist": 30}}])
    hoist = b.add("Hoist", 1, [0, 0, 0], comps=[
        {"type": "Rope", "fields": {"startPoint": {"ref": hook_top}, "endPoint": {"ref": sheave}, "resizable": True,
                                    "minLinkCount": 3, "maxLinkCount": 40, "linkLength": 0.4, "radius": 0.04,
                                    "linkMass": 2.0}},
        {"type": "RopeController", "fields": {"minJointCount": 3}}, mg.sound_source()])
    slew_trolley, pair = mg.four_way(b, root, "FourBL_SlewTrolley", "SlewTrolley", ("SLEW", "LEFT", "RIGHT"),
                                     ("TROLLEY", "IN", "OUT"))
    hoist_bar = mg.slider(b, root, "VertMR_TowerHoist", "HOOK", "DOWN", "UP", True)
    b.find(crane)["components"].append({"type": "CraneMulti6", "fields": mg.multi_fields(
        [slew, trolley, trolley], [slew_trolley, pair, hoist_bar], [slew, trolley, hoist],
        [0, 1, 2], [1, 2, 1], [0, 4, 0], [359.9, 16, 0], [True, False, False],
        0, hook, 20, root, crane, RopeScript={"ref": hoist})})
    write("templates/TowerCrane.json",
          "A tower crane worked through CraneMulti6: slewing jib, trolley and hoist rope, the hook block with "
          "its hook point (CraneHookBottom6, CraneHookTarget6), the attach and set-down buttons and the target "
          "symbol; written by tools/levelgen/lifting.py; docs/lifting.md.", objs + b.objects)
    return {"crane": crane, "hook_point": point, "detach": detach, "hook": hook}


# ---- loads and placement points -------------------------------------------------------------

class Site:
    """Loads (guide mark, fake rope, collider, then their shapes) and placement points."""

    def __init__(self, first_id):
        self.next_id = first_id
        self.objects = []

    def add(self, name, parent, pos=None, rot=None, comps=None, active=None, layer=None, tag=None):
        oid = self.next_id
        self.next_id += 1
        o = {"id": oid, "name": name, "parent": parent}
        for key, value in (("tag", tag), ("active", active), ("layer", layer), ("position", pos), ("rotation", rot)):
            if value is not None:
                o[key] = value
        if comps:
            o["components"] = comps
        self.objects.append(o)
        return oid

    def mesh(self, name, parent, kind, size, color, pos=None, rot=None):
        return self.add(name, parent, pos, rot, [{"type": "MeshRenderer",
                                                  "fields": {"mesh": kind, "size": size, "color": color}}])

    def load(self, name, holder, deg, height, shapes, extra=None):
        """A load resting on the ground at `deg` on the crane's circle."""
        return self.load_at(name, holder, on_circle(deg, height), deg, shapes, extra)

    def load_at(self, name, holder, pos, yaw, shapes, extra=None):
        """A load whose origin is its top (where the slings meet), at `pos` turned `yaw` degrees;
        `shapes(parent)` adds its look under that origin."""
        load = self.add(name, holder, pos, rot=[0, yaw, 0])
        mark = self.add(name + "GuideMark", load, [0, 0, 0], active=False, layer=CARRY_LAYER, tag="LiftObject",
                        comps=[box_collider([2.2, 3.0, 2.2], trigger=True)])
        self.add("GuideArrow", mark, [0, 1.9, 0], layer=CARRY_LAYER,
                 comps=[glow("box", [0.35, 0.9, 0.35], [0.2, 0.95, 0.3])])
        self.add("GuideArrowHead", mark, [0, 1.25, 0], rot=[0, 45, 0], layer=CARRY_LAYER,
                 comps=[glow("box", [0.6, 0.35, 0.6], [0.2, 0.95, 0.3])])
        self.add("GuideRing", mark, [0, 0.05, 0], layer=CARRY_LAYER,
                 comps=[glow("cylinder", [1.6, 0.04, 1.6], [0.2, 0.95, 0.3])])
        rope = self.add("FakeRope", load, [0, 0, 0], active=False)
        for sx in (-1, 1):
            self.add("Sling", rope, [sx * 0.25, -0.15, 0], rot=[0, 0, sx * 25],
                     comps=[{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "size": [0.04, 0.4, 0.04],
                                                                "color": mg.BLACK}}])
        collider = self.add(name + "Collider", load, [0, 0, 0])
        size, center = shapes(load)
        self.objects[[o["id"] for o in self.objects].index(collider)]["components"] = [box_collider(size, center)]
        for e in extra or []:
            e(load)
        return load

    def point(self, name, holder, deg, height, controls_cam, detach, task_object, finished=None):
        """A placement point on the circle at `deg`."""
        return self.point_at(name, holder, on_circle(deg, height), deg, height, controls_cam, detach, task_object,
                             finished)

    def point_at(self, name, holder, pos, yaw, height, controls_cam, detach, task_object, finished=None):
        """A placement point at `pos` turned `yaw` degrees: the point's pose is where the load's
        origin rests, `height` over the ground; a pad and a post show it, a trigger around the
        landing place offers set-down."""
        fields = {"ControlsCam": {"ref": controls_cam}, "DetachMsgButt": {"ref": detach},
                  "DetachMsgButtColl": {"ref": detach}}
        if finished is not None:
            fields["ObjectToEnable"] = {"ref": finished}
        p = self.add(name, holder, pos, rot=[0, yaw, 0], active=False, layer=CARRY_LAYER,
                     comps=[box_collider([2.4, 3.0, 2.4], [0, -0.6, 0], trigger=True),
                            {"type": "PlaceLiftObject6", "fields": fields}])
        self.objects[-1]["components"][1]["fields"]["ThisTransform"] = {"ref": p}
        self.add("PadMark", p, [0, -height + 0.03, 0], layer=CARRY_LAYER,
                 comps=[glow("box", [2.6, 0.03, 2.6], [0.95, 0.75, 0.1])])
        self.add("PadInner", p, [0, -height + 0.05, 0], layer=CARRY_LAYER,
                 comps=[glow("box", [2.0, 0.03, 2.0], [0.25, 0.2, 0.05])])
        self.add("PadPost", p, [1.4, -height + 1.2, 1.4], layer=CARRY_LAYER,
                 comps=[glow("box", [0.12, 2.4, 0.12], [0.95, 0.75, 0.1])])
        self.add("PadFlag", p, [1.4, -height + 2.3, 1.1], layer=CARRY_LAYER,
                 comps=[glow("box", [0.05, 0.35, 0.6], [0.95, 0.2, 0.1])])
        return p


def pipe_shapes(s):
    def shapes(load):
        s.mesh("Pipe", load, "cylinder", [0.8, 4.0, 0.8], PIPE_GREY, [0, -0.4, 0], rot=[90, 0, 0])
        s.mesh("PipeFlange", load, "cylinder", [0.95, 0.1, 0.95], mg.STEEL, [0, -0.4, 2.0], rot=[90, 0, 0])
        s.mesh("PipeFlange", load, "cylinder", [0.95, 0.1, 0.95], mg.STEEL, [0, -0.4, -2.0], rot=[90, 0, 0])
        return [0.8, 0.8, 4.0], [0, -0.4, 0]
    return shapes


def beam_shapes(s):
    def shapes(load):
        s.mesh("BeamWeb", load, "box", [0.1, 0.5, 5.0], RUST, [0, -0.3, 0])
        s.mesh("BeamFlangeTop", load, "box", [0.45, 0.08, 5.0], RUST, [0, -0.06, 0])
        s.mesh("BeamFlangeBottom", load, "box", [0.45, 0.08, 5.0], RUST, [0, -0.54, 0])
        return [0.45, 0.58, 5.0], [0, -0.3, 0]
    return shapes


def block_shapes(s):
    def shapes(load):
        s.mesh("Block", load, "box", [1.4, 1.0, 1.4], CONCRETE, [0, -0.5, 0])
        s.mesh("LiftLoop", load, "cylinder", [0.25, 0.12, 0.25], mg.STEEL, [0, -0.02, 0])
        return [1.4, 1.0, 1.4], [0, -0.5, 0]
    return shapes


def ramp_shapes(s):
    def shapes(load):
        s.mesh("RampDeck", load, "box", [1.8, 0.12, 3.6], mg.STEEL, [0, -0.55, 0], rot=[-12, 0, 0])
        for sx in (-1, 1):
            s.mesh("RampRail", load, "box", [0.08, 0.3, 3.6], mg.ORANGE, [sx * 0.9, -0.4, 0], rot=[-12, 0, 0])
        s.mesh("RampStripe", load, "box", [1.0, 0.02, 3.0], mg.YELLOW, [0, -0.48, 0], rot=[-12, 0, 0])
        return [1.8, 0.9, 3.6], [0, -0.55, 0]
    return shapes


# ---- Level2 --------------------------------------------------------------------------------

LEVEL1_TASKS_ONLY = {5, 6, 7, 8, 9, 61, 62, 63, 64, 65, 66, 67, 68, 69}
FUEL_MENUS = set(range(90, 99)) | set(range(1090, 1099))


def career_base(name):
    """Level1's career template without its tasks, truck and fuel menus: the level organizer,
    the level start, pause, settings, task and level completion menus, and three briefings."""
    everything = level1.career_objects()
    objs = [o for o in everything
            if o["id"] not in LEVEL1_TASKS_ONLY | FUEL_MENUS and o["id"] < 100 or 1000 <= o["id"] < 1090]
    kept = {o["id"] for o in objs}
    # The labels added to those menus later (the pause key, the money titles) go with them.
    objs += [o for o in everything if 2000 <= o["id"] < 3000 and o.get("parent") in kept]
    by_id = {o["id"]: o for o in objs}
    by_id[1]["name"] = name
    return objs, by_id


def set_text(by_id, oid, value):
    by_id[oid]["components"][0]["fields"]["text"] = value


def level2_tasks(crane_ids):
    objs, by_id = career_base("Level2Career")

    set_text(by_id, 12, "Level 2\nThe crane yard")
    set_text(by_id, 51, "Work the tower crane: swing the hook over each\ngreen arrow, HOOK ON, and SET DOWN the pipe\non the yellow pad.")
    set_text(by_id, 54, "Lay the steel beam on its piers, then set the\nconcrete block in the wall.")
    set_text(by_id, 57, "Lift the loading ramp to the trailer at the\ndock; it ends the day's work.")
    for tid in (50, 53, 56):
        by_id[tid]["components"][2]["fields"]["emission"] = [0.32, 0.2, 0.05]
    by_id[10]["components"][1]["fields"]["emission"] = [0.32, 0.2, 0.05]
    rewards = [1500, 1800, 2500]
    by_id[42]["components"][0]["fields"]["LevelMoneyEarned"] = sum(rewards)

    crane_ref = "5/%d" % crane_ids["crane"]
    point_ref = "5/%d" % crane_ids["hook_point"]
    detach_ref = "5/%d" % crane_ids["detach"]
    objs.append({"id": 5, "name": "TowerCraneRig", "parent": 1, "template": "TowerCrane", "position": [0, 0, 0]})

    s = Site(400)
    site = s.add("CraneSite", 1)
    tasks = []
    menus = [50, 53, 56]
    holders = []
    # Each task: its loads and points (degrees of slewing), so that no carried load sweeps over
    # one waiting or placed.
    layout = [
        ("Task1Pipes", "CranePipes", [("Pipe0", 45, pipe_shapes, 0.8), ("Pipe1", 60, pipe_shapes, 0.8),
                                      ("Pipe2", 75, pipe_shapes, 0.8)],
         [("PipeBay0", 10, 1.2), ("PipeBay1", 20, 1.2), ("PipeBay2", 30, 1.2)]),
        ("Task2Beam", "CraneBeam", [("SteelBeam", 150, beam_shapes, 0.58), ("ConcreteBlock", 165, block_shapes, 1.0)],
         [("BeamPiers", 110, 1.58), ("WallGap", 125, 1.0)]),
        ("Task3Ramp", "CraneRamp", [("LoadingRamp", 220, ramp_shapes, 0.9)], [("RampDock", 260, 1.9)]),
    ]
    task_ids = [100, 200, 300]
    finished_wall = None
    for k, (task_name, tag, loads, points) in enumerate(layout):
        task = task_ids[k]
        load_holder = s.add(task_name + "Loads", site)
        point_holder = s.add(task_name + "Points", site)
        holders.append((load_holder, point_holder))
        for name, deg, shapes, height in loads:
            extra = []
            if name == "LoadingRamp":
                extra.append(lambda load: s.add("RampEnd", load, [0, -0.55, 0], tag="Ramps",
                                                comps=[box_collider([1.6, 0.6, 3.2], trigger=True)]))
            s.load(name, load_holder, deg, height, shapes(s), extra)
        for name, deg, height in points:
            finished = None
            if name == "WallGap":
                finished_wall = s.add("WallSection", site, on_circle(deg, 0), rot=[0, deg, 0], active=False, comps=[
                    {"type": "Animation", "fields": {"clips": [{"name": "Settle", "length": 1.0, "scale": [
                        {"time": 0, "value": [1, 0.2, 1]}, {"time": 1.0, "value": [1, 1, 1]}]}]}}])
                s.mesh("WallBlock", finished_wall, "box", [1.4, 1.0, 1.4], CONCRETE, [0, 0.5, 0])
                s.mesh("WallCap", finished_wall, "box", [1.5, 0.1, 1.5], mg.STEEL, [0, 1.05, 0])
                finished = finished_wall
            s.point(name, point_holder, deg, height, "5/%d" % mg.CONTROLS_CAM, detach_ref, task, finished)
        fields = {"TaskID": k, "TaskStartMenu": {"ref": menus[k]}, "TaskCompMenu": {"ref": 40},
                  "TaskCompMenuScript": {"ref": 40}, "LevelCompMenu": {"ref": 42}, "LevelCompMenuScript": {"ref": 42},
                  "ObjectsSaveLoad": {"ref": 4}, "PauseButtScript": {"ref": 13}, "SettingsMenuScript": {"ref": 30},
                  "ControlsCam": {"ref": 2}, "ThisTaskPoint": {"ref": task}, "TaskMoneyValue": rewards[k],
                  "MultipleCraneScript": {"ref": crane_ref}, "CraneHookBottom": {"ref": point_ref},
                  "LiftObjectsHolder": {"ref": load_holder}, "PlacementPointHolder": {"ref": point_holder}}
        if k + 1 < len(layout):
            fields["NextTaskPoint"] = {"ref": task_ids[k + 1]}
        else:
            fields["LastTask"] = True
        tasks.append({"id": task, "name": task_name, "parent": 1, "tag": tag, "active": False,
                      "components": [{"type": "CraneTask6", "fields": fields}]})
    # The ramp task ends when the ramp reaches the trailer at the dock.
    ramp_trigger = 301
    tasks[2]["components"][0]["fields"]["OpenCloseRampsTrigger"] = {"ref": ramp_trigger}
    tasks.append({"id": ramp_trigger, "name": "RampTrigger", "parent": 300, "active": False,
                  "position": on_circle(260, 1.2), "layer": CARRY_LAYER,
                  "components": [box_collider([2.0, 2.0, 2.0], trigger=True),
                                 {"type": "OpenCloseRampsTrigger6",
                                  "fields": {"ConnectedCraneTaskScript": {"ref": 300}}}]})
    yard_props(s, site)

    organizer = by_id[4]["components"][0]["fields"]
    organizer["AllTasks"] = [{"ref": t} for t in task_ids]
    load_ids = [o["id"] for o in s.objects if o["parent"] in [h[0] for h in holders]]
    organizer["NormalObjects"] = [{"ref": i} for i in load_ids]
    organizer["NormalObjectsParents"] = [{"ref": h[0]} for h in holders]
    block = next(o["id"] for o in s.objects if o["name"] == "ConcreteBlock")
    organizer["EnabDisabObjects"] = [{"ref": finished_wall}, {"ref": block}]
    objs.extend(tasks)
    objs.extend(s.objects)
    write("templates/Level2Tasks.json",
          "Career level 2: the level organizer, three lift tasks with the tower crane (three pipes to their bays; "
          "a steel beam onto its piers and a concrete block into a wall, swapped for the finished section; the "
          "loading ramp to the trailer at the dock, ended by the ramp trigger), the site's loads and placement "
          "points, and Level1's menus, pause menu and settings; written by tools/levelgen/lifting.py.", objs)
    return len(load_ids), 2


def yard_props(s, site):
    """What makes the yard read as one: the trailer at the dock, the piers, the wall, fences."""
    dock = on_circle(260)
    trailer = s.add("Trailer", site, [dock[0] * 1.12, 0, dock[2] * 1.12], rot=[0, 260, 0])
    s.mesh("TrailerDeck", trailer, "box", [2.6, 0.3, 8.0], mg.DARK, [0, 1.3, 0])
    s.mesh("TrailerBody", trailer, "box", [2.5, 0.2, 7.8], CONTAINER_BLUE, [0, 1.5, 0])
    for z in (-3.0, -2.0, 2.5):
        for sx in (-1, 1):
            s.mesh("TrailerWheel", trailer, "cylinder", [0.9, 0.35, 0.9], mg.BLACK, [sx * 1.1, 0.45, z], rot=[0, 0, 90])
    beam = on_circle(110)
    for off in (-2.0, 2.0):
        a = math.radians(110)
        s.mesh("Pier", site, "box", [0.8, 1.0, 0.8], CONCRETE,
               [beam[0] + off * math.sin(a), 0.5, beam[2] + off * math.cos(a)], rot=[0, 110, 0])
    wall = on_circle(125)
    a = math.radians(125)
    tangent = [math.cos(a), 0, -math.sin(a)]
    for off in (-1.5, 1.5):
        s.mesh("WallBlock", site, "box", [1.4, 1.0, 1.4], CONCRETE,
               [wall[0] + off * tangent[0], 0.5, wall[2] + off * tangent[2]], rot=[0, 125, 0])
    for deg in (10, 20, 30):
        p = on_circle(deg)
        for off in (-1.4, 1.4):
            a = math.radians(deg)
            s.mesh("PipeChock", site, "box", [1.0, 0.4, 0.3], mg.ORANGE,
                   [p[0] + off * math.sin(a), 0.2, p[2] + off * math.cos(a)], rot=[0, deg, 0])
    for deg in range(0, 360, 15):
        a = math.radians(deg)
        s.mesh("Fence", site, "box", [0.08, 1.8, 5.2], [0.85, 0.85, 0.8],
               [20 * math.sin(a), 0.9, 20 * math.cos(a)], rot=[0, deg + 90, 0])
    s.mesh("Container", site, "box", [2.4, 2.6, 6.0], CONTAINER_BLUE, [-12, 1.3, -8], rot=[0, 30, 0])
    s.mesh("ContainerStripe", site, "box", [2.45, 0.3, 6.05], [0.9, 0.9, 0.9], [-12, 2.2, -8], rot=[0, 30, 0])
    s.mesh("SiteHut", site, "box", [3.0, 2.6, 5.0], [0.9, 0.9, 0.85], [13, 1.3, -7], rot=[0, -20, 0])
    s.mesh("SiteHutRoof", site, "box", [3.2, 0.15, 5.2], mg.RED, [13, 2.7, -7], rot=[0, -20, 0])
    s.mesh("SandPile", site, "sphere", [5, 2.2, 4], SAND, [-6, 0, -13])


def scene_base(name):
    """Level1's sun, world camera (also drawing layer 2) and clouds, for a level of its own."""
    keep = {1, 9, 3, 4, 30} | set(range(31, 39))
    objs = [o for o in level1.scene_objects() if o["id"] in keep]
    by_id = {o["id"]: o for o in objs}
    by_id[1]["name"] = name
    # The world camera draws layer 2 too: guide marks, pads, the target symbol and a carried
    # load sit there, out of the ray casts' way but in plain view.
    by_id[4]["components"][0]["fields"]["cullingMask"] = 1 | (1 << CARRY_LAYER)
    return objs, by_id


def level2_scene():
    objs, by_id = scene_base("Level2")
    # A warm late afternoon over a sandy yard.
    by_id[3]["rotation"] = [32, 60, 0]
    by_id[3]["components"][0]["fields"]["color"] = [1, 0.88, 0.7]
    by_id[4]["position"] = [0, 10, -20]
    by_id[4]["components"][0]["fields"]["backgroundColor"] = [0.72, 0.7, 0.78]
    by_id[4]["components"][1]["fields"]["VariableHolderScript"] = {"ref": "7/5/3"}
    objs.insert(1, {"id": 2, "name": "Ground", "parent": 1, "components": [
        box_collider([200, 1, 200], [0, -0.5, 0]),
        {"type": "MeshRenderer", "fields": {"mesh": "box", "size": [200, 0.02, 200], "color": SAND}}]})
    objs.insert(2, {"id": 8, "name": "YardSlab", "parent": 1, "position": [0, 0.02, 0], "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "cylinder", "size": [40, 0.02, 40], "color": [0.58, 0.56, 0.52]}}]})
    objs.append({"id": 7, "template": "Level2Tasks", "name": "Level2Career", "parent": 1, "overrides": [
        {"object": "4", "components": {"DayNightController6": {"sun": {"ref": 3}, "CloudsScript": {"ref": 30}}}},
        {"object": "5/300", "components": {"CraneMulti6": {"MainCamScript": {"ref": 4}}}}]})
    write("scenes/Level2.json",
          "Career level 2: the crane yard, lift tasks with a tower crane (content/templates/Level2Tasks.json); "
          "written by tools/levelgen/lifting.py.", objs)


if __name__ == "__main__":
    content.parse_args("Writes the tower crane template and career level 2.")
    ids = tower_crane()
    assert ids["crane"] == 300, "the scene's override names the crane as 5/300"
    n, m = level2_tasks(ids)
    level2_scene()
    print("Level2: %d normal objects, %d enable/disable objects: save file %d bytes" % (n, m, 342 + 28 * n + 4 * m))
