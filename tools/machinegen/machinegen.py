#!/usr/bin/env python3
"""Writes the machine templates (content/templates/<Machine>.json) from the truck template.

Each machine is the truck's drivable rig (vehicle, input flags, controls camera, pedals,
steering controls, fuel gauge) with its own body made of the renderer's primitives, its
arm object at the vehicle's child 5 carrying the arm controller, and the arm's bars on the
controls camera. Run it after changing a machine or the truck template and commit what it
writes; `--out DIR` writes under DIR instead of content/ (tools/contentgen/check.py does).

    python3 tools/machinegen/machinegen.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "contentgen"))
import content  # noqa: E402

YELLOW = [0.95, 0.68, 0.08]
ORANGE = [0.93, 0.45, 0.08]
RED = [0.78, 0.12, 0.1]
BLUE = [0.15, 0.35, 0.7]
GREEN = [0.2, 0.5, 0.25]
STEEL = [0.5, 0.52, 0.55]
DARK = [0.17, 0.17, 0.19]
BLACK = [0.06, 0.06, 0.06]
GLASS = [0.3, 0.45, 0.6]
CHROME = [0.8, 0.82, 0.85]
EARTH = [0.55, 0.4, 0.25]
CONCRETE_DRUM = [0.85, 0.85, 0.82]
CONCRETE_WET = [0.6, 0.6, 0.58]

VEHICLE, BODY, CONTROLS_CAM, PHYSICS_WHEELS, PEDALS = 2, 10, 100, 50, 110
ARM_IDS = {}  # template name -> id of its arm object
TEXT_KEYS = {}  # strings-table key -> its English text, across every template written


class Builder:
    """Objects of one template, with ids from 300 on for everything the machine adds."""

    def __init__(self):
        self.next_id = 300
        self.objects = []

    def add(self, name, parent, pos=None, rot=None, comps=None, layer=None, active=None, scale=None):
        oid = self.next_id
        self.next_id += 1
        o = {"id": oid, "name": name, "parent": parent}
        if active is not None:
            o["active"] = active
        if layer is not None:
            o["layer"] = layer
        if pos is not None:
            o["position"] = pos
        if rot is not None:
            o["rotation"] = rot
        if scale is not None:
            o["scale"] = scale
        if comps:
            o["components"] = comps
        self.objects.append(o)
        return oid

    def find(self, oid):
        return next(o for o in self.objects if o["id"] == oid)

    def mesh(self, name, parent, kind, size, color, pos=None, rot=None, center=None, emission=None):
        fields = {"mesh": kind, "size": size, "color": color}
        if center is not None:
            fields["center"] = center
        if emission is not None:
            fields["emission"] = emission
        return self.add(name, parent, pos, rot, [{"type": "MeshRenderer", "fields": fields}])


def ui_mesh(size, emission):
    return {"type": "MeshRenderer", "fields": {"mesh": "box", "size": size, "color": [0, 0, 0],
                                                "emission": emission, "castShadows": False}}


def text(t, size=0.28, color=(1, 1, 1)):
    return {"type": "TextMesh", "fields": {"text": t, "fontSize": 100, "characterSize": size, "color": list(color),
                                           "anchor": "middleCenter", "alignment": "center"}}


def sound_source(clip="HydraulicWhine", loop=True, volume=0.6):
    return {"type": "AudioSource", "fields": {"clip": clip, "loop": loop, "volume": volume}}


# ---- shared shapes -------------------------------------------------------------------------

def pour_stream(preset, color):
    """A stream of material that starts when poured and reports where its particles land."""
    return {"type": "ParticleEffect", "fields": {"preset": preset, "startColor": color, "playOnCreate": False,
                                                 "emissionRate": 120, "sendCollisionMessages": True}}


def cab(b, parent, pos, size, color, glass_front=True, door_side=-1):
    """A cab with a roof and glazed front, sides and back; its origin is the cab's centre."""
    w, h, d = size
    c = b.mesh("Cab", parent, "box", size, color, pos)
    b.mesh("CabRoof", c, "box", [w + 0.08, 0.08, d + 0.08], color, [0, h / 2 + 0.04, 0])
    if glass_front:
        b.mesh("WindowFront", c, "box", [w * 0.86, h * 0.45, 0.04], GLASS, [0, h * 0.15, d / 2 + 0.01])
    b.mesh("WindowBack", c, "box", [w * 0.7, h * 0.3, 0.04], GLASS, [0, h * 0.2, -d / 2 - 0.01])
    for side in (-1, 1):
        b.mesh("WindowSide", c, "box", [0.04, h * 0.42, d * 0.7], GLASS, [side * (w / 2 + 0.01), h * 0.15, 0])
    b.mesh("Mirror", c, "box", [0.06, 0.25, 0.15], BLACK, [door_side * (w / 2 + 0.18), h * 0.05, d / 2 - 0.1])
    return c


def ram(b, holder_parent, holder_pos, shaft_parent, shaft_pos, length, radius=0.16):
    """A hydraulic cylinder between two parts; CraneHydraulics6 keeps both halves on one line."""
    holder = b.add("RamCylinder", holder_parent, holder_pos)
    b.mesh("RamBarrel", holder, "cylinder", [radius, length, radius], STEEL, rot=[90, 0, 0], pos=[0, 0, length / 2])
    shaft = b.add("RamRod", shaft_parent, shaft_pos)
    b.mesh("RamRodChrome", shaft, "cylinder", [radius * 0.55, length, radius * 0.55], CHROME, rot=[90, 0, 0],
           pos=[0, 0, length / 2])
    b.find(holder)["components"] = [{"type": "CraneHydraulics6",
                                     "fields": {"HydraulicHolder": {"ref": holder}, "HydraulicShaft": {"ref": shaft}}}]
    return holder, shaft


# ---- bars on the controls camera ------------------------------------------------------------

def reach(size):
    """The collider behind a thumb reaches half as far again as the bar on each side, so a
    finger (or a key's drag) that overshoots the bar's end still pulls the thumb to it."""
    return [size[0] * 1.5, size[1] * 1.5, size[2]]


def slider(b, parent, name, label, low, high, vertical):
    """A slider bar: a track with a collider behind the thumb (so the thumb follows a finger
    anywhere along it, and a press on the thumb takes the thumb), its thumb first, a title and the two ends' words. The part of the bar's name after
    "_" names its thumb and words ("<key>Thumb", "<key>Low", "<key>High")."""
    key = name.split("_", 1)[1]
    size = [0.6, 3.2, 0.1] if vertical else [3.2, 0.6, 0.1]
    bar = b.add(name, parent, [0, 0, 0], layer=5,
                comps=[ui_mesh(size, [0.16, 0.16, 0.2]),
                       {"type": "BoxCollider", "fields": {"isTrigger": True, "size": reach(size), "center": [0, 0, 0.1]}}])
    b.add(key + "Thumb", bar, [0, 0, 0], layer=5,
          comps=[ui_mesh([0.85, 0.85, 0.1], [0.95, 0.72, 0.1]),
                 {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.85, 0.85, 0.1]}}])
    if vertical:
        b.add(key + "Title", bar, [0, 2.0, -0.05], layer=5, comps=[text(label, 0.26)])
        b.add(key + "High", bar, [0, 1.3, -0.05], layer=5, comps=[text(high, 0.2, (0.7, 0.9, 1))])
        b.add(key + "Low", bar, [0, -1.3, -0.05], layer=5, comps=[text(low, 0.2, (0.7, 0.9, 1))])
    else:
        b.add(key + "Title", bar, [0, 0.65, -0.05], layer=5, comps=[text(label, 0.26)])
        b.add(key + "Low", bar, [-1.15, 0, -0.05], layer=5, comps=[text(low, 0.2, (0.7, 0.9, 1))])
        b.add(key + "High", bar, [1.15, 0, -0.05], layer=5, comps=[text(high, 0.2, (0.7, 0.9, 1))])
    return bar


def four_way(b, parent, name, label, across, up):
    """A four-way bar: the horizontal deflection works one part, the vertical the next."""
    size = [2.8, 2.8, 0.1]
    bar = b.add(name, parent, [0, 0, 0], layer=5,
                comps=[ui_mesh(size, [0.16, 0.16, 0.2]),
                       {"type": "BoxCollider", "fields": {"isTrigger": True, "size": reach(size), "center": [0, 0, 0.1]}}])
    b.add(label + "Thumb", bar, [0, 0, 0], layer=5,
          comps=[ui_mesh([0.9, 0.9, 0.1], [0.95, 0.72, 0.1]),
                 {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.9, 0.9, 0.1]}}])
    b.add(label + "Cross", bar, [0, 0, -0.03], layer=5, comps=[ui_mesh([2.4, 0.08, 0.02], [0.35, 0.35, 0.4])])
    b.add(label + "CrossV", bar, [0, 0, -0.03], layer=5, comps=[ui_mesh([0.08, 2.4, 0.02], [0.35, 0.35, 0.4])])
    b.add(label + "Title", bar, [0, 1.75, -0.05], layer=5, comps=[text(across[0] + " / " + up[0], 0.26)])
    b.add(label + "Up", bar, [0, 1.15, -0.05], layer=5, comps=[text(up[2], 0.2, (0.7, 0.9, 1))])
    b.add(label + "Down", bar, [0, -1.15, -0.05], layer=5, comps=[text(up[1], 0.2, (0.7, 0.9, 1))])
    b.add(label + "Left", bar, [-1.05, 0.3, -0.05], layer=5, comps=[text(across[1], 0.2, (0.7, 0.9, 1))])
    b.add(label + "Right", bar, [1.05, 0.3, -0.05], layer=5, comps=[text(across[2], 0.2, (0.7, 0.9, 1))])
    # The part after a four-way bar's own has no bar of its own: an unnamed placeholder keeps
    # the per-part arrays in step and is not laid out.
    pair = b.add("PairOf" + name, parent, [0, 0, 0], layer=5)
    return bar, pair


# ---- the rig --------------------------------------------------------------------------------

def base_rig(rig_name, vehicle_name):
    t = content.read("templates/Truck.json")
    objs = t["objects"]
    by_id = {o["id"]: o for o in objs}
    by_id[1]["name"] = rig_name
    by_id[VEHICLE]["name"] = vehicle_name
    # The truck's own body and cab give way to the machine's.
    objs[:] = [o for o in objs if o["id"] != 11]
    by_id[BODY]["components"] = []
    machine_controls(by_id)
    return t, objs, by_id


# The truck's words and key hints on its controls. A machine carries them after its own
# objects, so that a machine part under a truck control (the mixer's pump panel under the
# pedals) comes before them among that control's children.
TRUCK_LABELS = range(2000, 3000)


def machine_controls(by_id):
    """The truck's controls as the machines have them: the options button and its menu stay
    at the top right, where the truck had them before it moved them out of the mini-map's
    square on 4:3 screens; the machines' play-throughs and screenshots are taken with them
    there."""
    by_id[160]["position"][0] = 4.8
    by_id[161]["position"][0] = 2.4


def set_wheels(by_id, x, z_front, z_rear, radius, tyre, y=None):
    """Places the truck's four wheels (visible and physics) for this machine, gives them plain
    cylinder tyres of the machine's size (the truck's tyre model is the truck's), and yields a
    hub for each tyre."""
    y = radius + 0.3 if y is None else y
    for wid, vid, tid, sx, sz in ((51, 21, 25, -1, z_front), (52, 22, 26, 1, z_front), (53, 23, 27, -1, z_rear),
                                  (54, 24, 28, 1, z_rear)):
        by_id[wid]["position"] = [sx * x, y, sz]
        by_id[wid]["components"][0]["fields"]["radius"] = radius
        by_id[vid]["position"] = [sx * x, radius, sz]
        fields = by_id[tid]["components"][0]["fields"]
        del fields["model"]
        fields.update({"mesh": "cylinder", "size": tyre})
        components = by_id[tid].pop("components")
        by_id[tid].update({"rotation": [0, 0, 90], "components": components})
    for tid in (25, 26, 27, 28):
        hub = {"id": tid + 1000, "name": "Hub", "parent": tid, "position": [0, 0, 0],
               "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder",
                                                                  "size": [tyre[0] * 0.55, tyre[1] * 1.04, tyre[0] * 0.55],
                                                                  "color": STEEL}}]}
        yield hub


def finish(t, objs, b, arm_objects_first, name, comment):
    """Puts the arm object (first of arm_objects_first) at the vehicle's child 5, before the
    physics wheels, the rest after the truck's objects, and the truck's labels last."""
    at = next(i for i, o in enumerate(objs) if o["id"] == PHYSICS_WHEELS)
    objs[at:at] = arm_objects_first
    labels = sorted((o for o in objs if o["id"] in TRUCK_LABELS), key=lambda o: o["id"])
    objs[:] = [o for o in objs if o["id"] not in TRUCK_LABELS] + b.objects + labels
    t["comment"] = comment
    if arm_objects_first:
        ARM_IDS[name] = arm_objects_first[0]["id"]
    key_texts(objs, name)
    content.write("templates/%s.json" % name, t["comment"], objs)


def key_texts(objs, template):
    """Gives every worded text the strings-table key of its object's name, so that it shows in
    the run's language; a name already keyed to another text elsewhere (each machine's arm
    title) takes the template's name in front."""
    for o in objs:
        for c in o.get("components", []):
            fields = c["fields"] if c["type"] == "TextMesh" else {}
            if "key" in fields or not re.search("[A-Za-z]{2}", fields.get("text", "")):
                continue
            key = o["name"]
            if TEXT_KEYS.setdefault(key, fields["text"]) != fields["text"]:
                key = template + key
                TEXT_KEYS[key] = fields["text"]
            fields["key"] = key


def key_level_texts(objs, file_name):
    """Keys a level's worded texts whose key, if any, is not the table's for that text (a text
    copied from Level1 and reworded keeps no Level1 key): a text the strings table already has
    under its object's name keeps that key (the menus copied from Level1); any other takes the
    file's name in front, and the object's id after when that file words the name twice."""
    table = content.read("resources/Strings/en.json")
    taken = {}
    for o in objs:
        for c in o.get("components", []):
            fields = c["fields"] if c["type"] == "TextMesh" else {}
            if not re.search("[A-Za-z]{2}", fields.get("text", "")) or table.get(fields.get("key")) == fields["text"]:
                continue
            key = o["name"] if table.get(o["name"]) == fields["text"] else file_name + o["name"]
            if taken.setdefault(key, fields["text"]) != fields["text"]:
                key += str(o["id"])
            fields["key"] = key


def arm_object(b, name, pos, comps):
    """The vehicle's child 5: written first into its own list so that it precedes the
    physics wheels in the file (child indices follow the file's order)."""
    oid = b.next_id
    b.next_id += 1
    return oid, {"id": oid, "name": name, "parent": VEHICLE, "position": pos, "components": comps}


def controls(b, vehicle_label):
    root = b.add("CraneControls", CONTROLS_CAM, [0, 0, 5], layer=5, active=False)
    b.add("ArmModeLabel", root, [0, 2.9, 0], layer=5, comps=[text(vehicle_label + " ARM", 0.26, (1, 1, 1))])
    return root


def multi_fields(parts, bars, sounds, modes, axes, mins, maxs, reversed_, top, target, distance, controls_root,
                 now_play, **extra):
    f = {"VariableHolderScript": {"ref": 3}, "ControlsCam": {"ref": CONTROLS_CAM},
         "NowPlay": {"ref": now_play}, "HydraulicStartSound": "HydraulicStart", "HydraulicEndSound": "HydraulicStop",
         "CranePartsSound": [{"ref": s} for s in sounds], "CraneParts": [{"ref": p} for p in parts],
         "CraneControlsObject": {"ref": controls_root}, "Bars": [{"ref": x} for x in bars], "RotMovRop": modes,
         "CranePartAxis": axes, "ItsMinLimit": mins, "ItsMaxLimit": maxs, "ChangeBarAxis": reversed_,
         "CraneTopPosInArray": top, "CameraTargetCrane": {"ref": target}, "CameraDistanceCrane": distance}
    f.update(extra)
    return f


def cabin_view(by_id, interior_pos, simple_size, head_pos, beacon_pos):
    by_id[40]["position"] = interior_pos
    by_id[47]["position"] = [interior_pos[0], interior_pos[1] - 0.1, interior_pos[2]]
    by_id[47]["components"][0]["fields"]["size"] = simple_size
    by_id[31]["position"] = head_pos
    by_id[34]["position"] = beacon_pos


# ---- the machines ---------------------------------------------------------------------------

def excavator():
    t, objs, by_id = base_rig("ExcavatorRig", "ExcavatorMDM")
    b = Builder()
    hubs = list(set_wheels(by_id, 1.15, 1.4, -1.4, 0.5, [0.75, 0.66, 0.75]))
    # Tracks: a frame on each side with its idler and sprocket, the road wheels inside.
    for side in (-1, 1):
        tr = b.mesh("Track", BODY, "box", [0.72, 0.72, 3.4], BLACK, [side * 1.15, 0.5, 0])
        for z in (-1.7, 1.7):
            b.mesh("TrackEnd", tr, "cylinder", [0.72, 0.72, 0.72], BLACK, [0, 0, z], rot=[0, 0, 90])
            b.mesh("Sprocket", tr, "cylinder", [0.5, 0.76, 0.5], DARK, [0, 0, z], rot=[0, 0, 90])
        b.mesh("TrackGuard", tr, "box", [0.5, 0.12, 3.0], YELLOW, [0, 0.38, 0])
    b.mesh("Undercarriage", BODY, "box", [1.7, 0.45, 2.6], DARK, [0, 0.7, 0])
    by_id[VEHICLE]["components"][1]["fields"].update({"size": [3.0, 1.2, 3.8], "center": [0, 1.0, 0]})
    cabin_view(by_id, [-0.7, 3.1, 0.6], [0.8, 0.8, 0.9], [-0.7, 3.6, 1.3], [-0.7, 3.85, 0.3])

    arm_id, arm = arm_object(b, "ExcavatorArm", [0, 1.05, 0], [sound_source("HydraulicStart", False, 1)])
    upper = b.add("UpperBody", arm_id, [0, 0, 0], comps=[sound_source()])
    b.mesh("Turntable", upper, "cylinder", [2.0, 0.2, 2.0], DARK, [0, 0.1, 0])
    b.mesh("House", upper, "box", [2.5, 0.95, 2.9], YELLOW, [0, 0.7, -0.35])
    b.mesh("Counterweight", upper, "box", [2.5, 0.85, 0.75], DARK, [0, 0.7, -2.1])
    b.mesh("EngineHood", upper, "box", [1.2, 0.3, 1.7], YELLOW, [0.6, 1.3, -0.9])
    b.mesh("ExhaustPipe", upper, "cylinder", [0.1, 0.5, 0.1], BLACK, [1.0, 1.6, -1.2])
    cab(b, upper, [-0.7, 1.95, 0.55], [1.0, 1.5, 1.3], YELLOW)
    boom = b.add("Boom", upper, [0.35, 1.25, 1.0], [325, 0, 0], comps=[sound_source()])
    b.mesh("BoomFoot", boom, "box", [0.5, 0.65, 2.4], YELLOW, [0, 0, 1.2])
    knee = b.add("BoomKnee", boom, [0, 0, 2.4], [20, 0, 0])
    b.mesh("BoomHead", knee, "box", [0.45, 0.55, 2.2], YELLOW, [0, 0, 1.1])
    ram(b, upper, [0.35, 0.75, 1.2], boom, [0, -0.35, 1.9], 1.1)
    stick = b.add("Stick", knee, [0, 0, 2.2], [50, 0, 0], comps=[sound_source()])
    b.mesh("StickBeam", stick, "box", [0.36, 0.5, 2.5], YELLOW, [0, 0, 1.25])
    b.mesh("StickPin", stick, "cylinder", [0.25, 0.6, 0.25], STEEL, [0, 0, 0], rot=[0, 0, 90])
    ram(b, knee, [0, 0.4, 0.2], stick, [0, 0.35, -0.4], 1.2, 0.13)
    bucket = b.add("Bucket", stick, [0, 0, 2.5], [40, 0, 0], comps=[sound_source()])
    b.mesh("BucketBack", bucket, "box", [1.0, 0.12, 0.9], DARK, [0, 0, 0.35])
    b.mesh("BucketFloor", bucket, "box", [1.0, 0.7, 0.12], DARK, [0, -0.35, 0.8])
    for side in (-1, 1):
        b.mesh("BucketSide", bucket, "box", [0.08, 0.72, 0.9], DARK, [side * 0.5, -0.33, 0.4])
    for x in (-0.36, -0.12, 0.12, 0.36):
        b.mesh("Tooth", bucket, "box", [0.1, 0.22, 0.08], STEEL, [x, -0.8, 0.8])
    b.mesh("BucketPin", bucket, "cylinder", [0.2, 0.5, 0.2], STEEL, [0, 0, 0], rot=[0, 0, 90])
    # Digging: the bucket's own collider meets "Deform" ground; the load grows from the floor
    # towards the back (its pivot's local z), dust rises as digging starts.
    load = b.add("BucketLoad", bucket, [0, -0.3, 0.74], [0, 180, 0], scale=[1, 1, 0])
    b.mesh("BucketLoadHeap", load, "box", [0.84, 0.55, 0.38], EARTH, [0, 0, 0.19])
    dust = b.add("BucketDust", bucket, [0, -0.6, 0.8], comps=[{"type": "ParticleEffect", "fields": {
        "preset": "dust", "playOnCreate": False, "looping": False, "duration": 1}}])
    dig = {"type": "FillBucketDeform6", "fields": {"ObjToScale": {"ref": load}, "DustEffect": {"ref": dust}}}
    b.find(bucket)["components"] += [{"type": "BoxCollider", "fields": {"size": [1.0, 0.75, 0.5], "center": [0, -0.4, 0.6]}},
                                     dig]

    root = controls(b, "EXCAVATOR")
    full = b.add("BucketFullNotice", root, [0, 2.4, 0], layer=5, active=False,
                 comps=[text("BUCKET FULL", 0.26, (1, 0.84, 0.1))])
    dig["fields"]["BucketFullNotice"] = {"ref": full}
    left, left_pair = four_way(b, root, "FourBL_SlewBoom", "SlewBoom", ("SLEW", "LEFT", "RIGHT"), ("BOOM", "DOWN", "UP"))
    right, right_pair = four_way(b, root, "FourBR_StickBucket", "StickBucket", ("STICK", "IN", "OUT"),
                                 ("BUCKET", "CURL", "OPEN"))
    arm["components"].append({"type": "CraneMulti6", "fields": multi_fields(
        [upper, boom, stick, bucket], [left, left_pair, right, right_pair], [upper, boom, stick, bucket],
        [0, 0, 0, 0], [1, 0, 0, 0], [0, 290, 10, 0], [359.9, 350, 110, 150], [True, False, False, False],
        1, stick, 14, root, arm_id)})
    finish(t, objs + hubs, b, [arm], "Excavator",
           "A tracked excavator: slew, boom, stick and bucket on two four-way bars; docs/machines.md.")


def wheel_loader():
    t, objs, by_id = base_rig("LoaderRig", "LoaderMDM")
    b = Builder()
    hubs = list(set_wheels(by_id, 1.2, 1.5, -1.5, 0.8, [1.6, 0.6, 1.6], y=1.1))
    b.mesh("RearFrame", BODY, "box", [1.8, 0.9, 2.6], YELLOW, [0, 1.55, -1.1])
    b.mesh("EngineCover", BODY, "box", [1.6, 0.6, 1.8], YELLOW, [0, 2.2, -1.5])
    b.mesh("Grille", BODY, "box", [1.5, 0.5, 0.06], DARK, [0, 2.0, -2.43])
    b.mesh("FrontFrame", BODY, "box", [1.3, 0.7, 1.8], YELLOW, [0, 1.45, 1.3])
    b.mesh("Hinge", BODY, "cylinder", [0.5, 0.9, 0.5], DARK, [0, 1.45, 0.25])
    for side in (-1, 1):
        for z in (1.5, -1.5):
            b.mesh("Fender", BODY, "box", [0.7, 0.1, 1.3], YELLOW, [side * 1.2, 2.0, z])
    cab(b, BODY, [0, 2.8, -0.2], [1.4, 1.5, 1.4], YELLOW)
    b.mesh("ExhaustPipe", BODY, "cylinder", [0.12, 0.6, 0.12], BLACK, [0.5, 2.8, -2.0])
    by_id[VEHICLE]["components"][1]["fields"].update({"size": [2.6, 1.4, 5.0], "center": [0, 1.7, 0]})
    cabin_view(by_id, [0, 3.0, 0.0], [1.0, 0.8, 1.0], [0, 3.3, 0.52], [0, 3.7, -0.2])

    arm_id, arm = arm_object(b, "LoaderArm", [0, 2.0, 0.7], [sound_source("HydraulicStart", False, 1)])
    # The joints turn about x with positive angles raising, so their frames face the rear.
    mount = b.add("ArmMount", arm_id, [0, 0, 0], [0, 180, 0])
    arms = b.add("LiftArms", mount, [0, 0, 0], comps=[sound_source()])
    tilt = b.add("ArmTilt", arms, [0, 0, 0], [-28, 0, 0])
    for side in (-1, 1):
        b.mesh("LiftArm", tilt, "box", [0.2, 0.4, 2.9], YELLOW, [side * 0.75, 0, -1.45])
    b.mesh("CrossTube", tilt, "cylinder", [0.22, 1.5, 0.22], YELLOW, [0, 0, -1.3], rot=[0, 0, 90])
    bucket = b.add("LoaderBucket", tilt, [0, 0, -2.9], comps=[sound_source()])
    level = b.add("BucketLevel", bucket, [0, 0, 0], [28, 0, 0])
    b.mesh("BucketBack", level, "box", [2.6, 1.0, 0.1], DARK, [0, 0.1, 0])
    b.mesh("BucketFloor", level, "box", [2.6, 0.1, 1.1], DARK, [0, -0.38, -0.55])
    b.mesh("BucketLip", level, "box", [2.6, 0.08, 0.12], STEEL, [0, -0.38, -1.12])
    for side in (-1, 1):
        b.mesh("BucketSide", level, "box", [0.08, 1.0, 1.1], DARK, [side * 1.3, 0.1, -0.55])
    ram(b, BODY, [0, 1.2, 0.9], tilt, [0, -0.3, -1.0], 1.0)

    root = controls(b, "WHEEL LOADER")
    arms_bar = slider(b, root, "VertBL_LoaderArms", "ARMS", "DOWN", "UP", True)
    bucket_bar = slider(b, root, "VertBR_LoaderBucket", "BUCKET", "DUMP", "CURL", True)
    arm["components"].append({"type": "CraneMulti6", "fields": multi_fields(
        [arms, bucket], [arms_bar, bucket_bar], [arms, bucket], [0, 0], [0, 0], [0, 0], [75, 70], [True, True],
        0, bucket, 13, root, arm_id)})
    finish(t, objs + hubs, b, [arm], "WheelLoader",
           "A wheel loader: lift arms and bucket on two vertical bars; docs/machines.md.")


def truck_chassis(b, color, cab_z, length=7.0):
    b.mesh("Chassis", BODY, "box", [2.2, 0.45, length], DARK, [0, 0.95, 0])
    cab(b, BODY, [0, 2.05, cab_z], [2.3, 1.7, 1.7], color)
    b.mesh("Bumper", BODY, "box", [2.4, 0.3, 0.15], STEEL, [0, 0.8, cab_z + 0.9])
    b.mesh("Grille", BODY, "box", [1.6, 0.6, 0.05], DARK, [0, 1.5, cab_z + 0.87])
    for side in (-1, 1):
        b.mesh("Headlamp", BODY, "box", [0.35, 0.2, 0.05], [1, 1, 0.85], [side * 0.85, 1.35, cab_z + 0.88],
               emission=[0.4, 0.4, 0.3])
        b.mesh("Tank", BODY, "cylinder", [0.5, 0.9, 0.5], STEEL, [side * 1.0, 1.0, cab_z - 1.4], rot=[0, 0, 90])


def crane_truck():
    t, objs, by_id = base_rig("CraneTruckRig", "CraneTruckMDM")
    b = Builder()
    hubs = list(set_wheels(by_id, 1.1, 2.4, -2.2, 0.5, [1.0, 0.45, 1.0]))
    truck_chassis(b, RED, 2.55)
    b.mesh("Bed", BODY, "box", [2.4, 0.2, 4.2], STEEL, [0, 1.3, -1.3])
    for side in (-1, 1):
        b.mesh("BedRail", BODY, "box", [0.08, 0.35, 4.2], RED, [side * 1.16, 1.55, -1.3])
    b.mesh("BoomRest", BODY, "box", [0.4, 0.9, 0.3], DARK, [0, 1.85, -2.0])
    # The body collider stays under the bed, so that the hook block hangs clear of it.
    by_id[VEHICLE]["components"][1]["fields"].update({"size": [2.4, 0.8, 7.0], "center": [0, 1.0, 0]})
    cabin_view(by_id, [-0.5, 2.2, 2.6], [2.0, 1.0, 1.2], [0, 1.35, 3.5], [0, 3.0, 2.5])

    arm_id, arm = arm_object(b, "TruckCrane", [0, 1.45, 1.1], [sound_source("HydraulicStart", False, 1)])
    supports = b.add("Outriggers", arm_id, [0, -0.3, 0], comps=[{"type": "CraneSupport6"}])
    for side, name in ((-1, "Left"), (1, "Right")):
        # The support component takes each arm's first child as its leg.
        beam = b.add("Outrigger" + name, supports, [0, 0, 0])
        leg = b.add("OutriggerLeg" + name, beam, [side * 1.2, 0, 0])
        b.mesh("LegTube", leg, "box", [0.24, 0.8, 0.24], ORANGE, [0, -0.1, 0])
        b.mesh("LegFoot", leg, "cylinder", [0.6, 0.08, 0.6], DARK, [0, -0.48, 0])
        b.mesh("OutriggerBeam", beam, "box", [1.9, 0.28, 0.32], ORANGE, [side * 0.3, 0, 0])
    base = b.add("CraneBase", arm_id, [0, 0, 0], comps=[sound_source()])
    b.mesh("Slewing", base, "cylinder", [1.5, 0.35, 1.5], DARK, [0, 0.15, 0])
    b.mesh("Turret", base, "box", [1.1, 0.9, 1.1], RED, [0, 0.75, 0])
    b.mesh("OperatorSeat", base, "box", [0.5, 0.5, 0.5], DARK, [0.8, 0.6, 0.2])
    # The boom lies over the bed toward the rear. Its holder sits in a frame turned 180° about
    # y, so that the boom runs along the holder's +z and luffing up is a turn toward negative
    # angles about its local x: a level that sets the holder to (−80, 0, 0) raises the boom
    # nearly upright. The sections telescope out along +z. The mount takes the template's
    # last id, so that the ids of everything else stay as they were.
    holder = b.add("BoomHolder", None, [0, 0, 0], comps=[sound_source()])
    b.mesh("BoomBase", holder, "box", [0.62, 0.62, 4.0], RED, [0, 0, 1.8])
    b.mesh("BoomPin", holder, "cylinder", [0.35, 0.8, 0.35], STEEL, rot=[0, 0, 90])
    ram(b, base, [0, 0.45, 0.3], holder, [0, -0.35, 1.6], 1.4, 0.2)
    s1 = b.add("BoomSection1", holder, [0, 0, 0], comps=[sound_source()])
    b.mesh("Section1Box", s1, "box", [0.5, 0.5, 4.0], YELLOW, [0, 0, 2.0])
    s2 = b.add("BoomSection2", s1, [0, 0, 0])
    b.mesh("Section2Box", s2, "box", [0.38, 0.38, 4.0], YELLOW, [0, 0, 2.25])
    tip = b.add("BoomTip", s2, [0, -0.1, 4.3])
    b.mesh("Sheave", tip, "cylinder", [0.45, 0.2, 0.45], DARK, rot=[0, 0, 90])
    # The hook block hangs on the rope, a sibling of the vehicle so that the rig stays still
    # and the hook's local height is its height over the rig.
    hook = b.add("HookBlock", 1, [0, 1.75, -3.2], comps=[
        {"type": "Rigidbody", "fields": {"mass": 60, "drag": 0.5, "angularDrag": 2}},
        {"type": "BoxCollider", "fields": {"size": [0.45, 0.5, 0.3]}}])
    b.mesh("HookBody", hook, "box", [0.45, 0.5, 0.3], YELLOW)
    b.mesh("HookShank", hook, "cylinder", [0.1, 0.3, 0.1], STEEL, [0, -0.38, 0])
    b.mesh("HookCurve", hook, "capsule", [0.12, 0.35, 0.12], STEEL, [0.08, -0.6, 0], rot=[0, 0, 40])
    hook_top = b.add("HookTop", hook, [0, 0.25, 0])
    hoist = b.add("Hoist", 1, [0, 0, 0], comps=[
        {"type": "Rope", "fields": {"startPoint": {"ref": hook_top}, "endPoint": {"ref": tip}, "resizable": True,
                                    "minLinkCount": 3, "maxLinkCount": 40, "linkLength": 0.4, "radius": 0.04,
                                    "linkMass": 2.0}},
        {"type": "RopeController", "fields": {"minJointCount": 3}}, sound_source()])

    root = controls(b, "CRANE TRUCK")
    slew_luff, pair = four_way(b, root, "FourBL_CraneSlewLuff", "CraneSlewLuff", ("SLEW", "LEFT", "RIGHT"),
                               ("BOOM", "DOWN", "UP"))
    tele = slider(b, root, "HoriBR_CraneTelescope", "TELESCOPE", "IN", "OUT", False)
    hoist_bar = slider(b, root, "VertMR_CraneHoist", "HOOK", "DOWN", "UP", True)
    # The luff runs from −80° (raised) to 0 (on its rest): the holder is read back only while
    # it lies on its rest (at start and after winding up), where it reads 0.
    arm["components"].append({"type": "CraneMulti6", "fields": multi_fields(
        [base, holder, s1, holder], [slew_luff, pair, tele, hoist_bar], [base, holder, s1, hoist],
        [0, 0, 1, 2], [1, 0, 2, 1], [0, -80, 0, 0], [359.9, 0, 3, 0], [True, False, True, False],
        1, hook, 16, root, arm_id, RopeScript={"ref": hoist}, IsThisCraneTruck=True,
        ArmBars=[{"ref": s1}, {"ref": s2}], ArmBarsMin=[0, 0], ArmBarsMax=[3, 3],
        CraneBase={"ref": base}, CraneArmHolder={"ref": holder})})
    mount = b.add("BoomMount", base, [0, 1.15, 0], [0, 180, 0])
    b.find(holder)["parent"] = mount
    b.objects.insert(b.objects.index(b.find(holder)), b.objects.pop())
    finish(t, objs + hubs, b, [arm], "CraneTruck",
           "A crane truck: outriggers, slewing base, luffing boom, two telescoping sections and a hoist rope; "
           "docs/machines.md.")


def single_fields(bar, part, mode, axis, lo, hi, reversed_, target, distance, root, now_play, **extra):
    f = {"VariableHolderScript": {"ref": 3}, "ControlsCam": {"ref": CONTROLS_CAM}, "NowPlay": {"ref": now_play},
         "SoundClip": "HydraulicWhine", "Bar": {"ref": bar}, "CranePart": {"ref": part},
         "CraneControlsObject": {"ref": root}, "RotMovRop": mode, "CranePartAxis": axis, "ItsMinLimit": lo,
         "ItsMaxLimit": hi, "ChangeBarAxis": reversed_, "CameraTargetCrane": {"ref": target},
         "CameraDistanceCrane": distance}
    f.update(extra)
    return f


def recovery_truck():
    t, objs, by_id = base_rig("RecoveryTruckRig", "RecoveryTruckSDM")
    b = Builder()
    hubs = list(set_wheels(by_id, 1.1, 2.0, -1.9, 0.5, [1.0, 0.45, 1.0]))
    truck_chassis(b, BLUE, 2.2, 6.4)
    b.mesh("Deck", BODY, "box", [2.3, 0.5, 3.4], DARK, [0, 1.35, -1.4])
    for side in (-1, 1):
        b.mesh("ToolBox", BODY, "box", [0.3, 0.6, 2.0], BLUE, [side * 1.0, 1.9, -1.1])
    b.mesh("LightBar", BODY, "box", [1.8, 0.15, 0.3], ORANGE, [0, 3.0, 2.2], emission=[0.5, 0.25, 0])
    by_id[VEHICLE]["components"][1]["fields"].update({"size": [2.4, 1.2, 6.4], "center": [0, 1.3, 0]})
    cabin_view(by_id, [-0.5, 2.2, 2.3], [2.0, 1.0, 1.2], [0, 1.35, 3.15], [0, 3.1, 2.2])

    arm_id, arm = arm_object(b, "RecoveryArm", [0, 1.7, -0.4], [sound_source(volume=0.6)])
    boom = b.add("RecoveryBoom", arm_id, [0, 0.2, 0])
    geom = b.add("BoomRise", boom, [0, 0, 0], [18, 0, 0])
    b.mesh("BoomBeam", geom, "box", [0.4, 0.45, 3.2], YELLOW, [0, 0, -1.6])
    b.mesh("BoomHead", geom, "cylinder", [0.4, 0.5, 0.4], DARK, [0, 0, -3.2], rot=[0, 0, 90])
    b.mesh("WinchCable", geom, "cylinder", [0.04, 0.9, 0.04], BLACK, [0, -0.45, -3.3])
    b.mesh("TowHook", geom, "capsule", [0.14, 0.3, 0.14], STEEL, [0, -0.95, -3.3])
    b.mesh("BoomWinch", arm_id, "cylinder", [0.5, 0.9, 0.5], DARK, [0, 0.1, 0.5], rot=[0, 0, 90])
    ram(b, arm_id, [0, -0.3, 0.3], geom, [0, -0.3, -1.5], 1.3)
    # The wheel lift hangs folded under the rear and swings out as the boom comes down.
    lift = b.add("WheelLift", 2, [0, 1.0, -3.1])
    b.mesh("LiftArm", lift, "box", [0.3, 1.0, 0.3], DARK, [0, -0.45, 0])
    b.mesh("LiftCross", lift, "box", [2.0, 0.2, 0.35], YELLOW, [0, -0.95, 0])
    for side in (-1, 1):
        b.mesh("WheelCradle", lift, "box", [0.2, 0.35, 0.6], YELLOW, [side * 0.9, -0.85, -0.2])

    root = controls(b, "RECOVERY TRUCK")
    bar = slider(b, root, "VertBR_RecoveryBoom", "BOOM", "DOWN", "UP", True)
    arm["components"].append({"type": "CraneSingle6", "fields": single_fields(
        bar, boom, 0, 0, 0, 40, True, boom, 13, root, arm_id, SecondCranePart={"ref": lift}, RecoveryTruck=True)})
    finish(t, objs + hubs, b, [arm], "RecoveryTruck",
           "A recovery truck: a rear boom with a wheel lift that follows it, on one vertical bar; docs/machines.md.")


def dumper_truck():
    t, objs, by_id = base_rig("DumperTruckRig", "DumperTruckSDM")
    b = Builder()
    hubs = list(set_wheels(by_id, 1.1, 2.2, -1.9, 0.55, [1.1, 0.5, 1.1]))
    truck_chassis(b, GREEN, 2.45)
    by_id[VEHICLE]["components"][1]["fields"].update({"size": [2.4, 1.2, 7.0], "center": [0, 1.3, 0]})
    cabin_view(by_id, [-0.5, 2.2, 2.5], [2.0, 1.0, 1.2], [0, 1.35, 3.4], [0, 3.0, 2.45])

    arm_id, arm = arm_object(b, "DumpBodyArm", [0, 1.25, -3.2], [sound_source(volume=0.6)])
    # The body tips about its rear edge; its frame faces the rear so that tipping is positive.
    mount = b.add("DumpMount", arm_id, [0, 0, 0], [0, 180, 0])
    body = b.add("DumpBody", mount, [0, 0, 0])
    b.mesh("DumpFloor", body, "box", [2.4, 0.15, 4.6], ORANGE, [0, 0.1, -2.3])
    for side in (-1, 1):
        b.mesh("DumpSide", body, "box", [0.1, 1.1, 4.6], ORANGE, [side * 1.2, 0.65, -2.3])
        b.mesh("DumpRib", body, "box", [0.14, 1.1, 0.12], DARK, [side * 1.26, 0.65, -1.2])
        b.mesh("DumpRib", body, "box", [0.14, 1.1, 0.12], DARK, [side * 1.26, 0.65, -3.4])
    b.mesh("DumpFront", body, "box", [2.4, 1.4, 0.12], ORANGE, [0, 0.8, -4.6])
    b.mesh("CabGuard", body, "box", [2.4, 0.1, 0.7], ORANGE, [0, 1.5, -4.95])
    ram(b, arm_id, [0, -0.2, -1.2], body, [0, 0.0, -2.8], 1.2, 0.18)
    # The tailgate turns back as the body tips, so that it keeps hanging: it starts at the
    # top of its range and its shape undoes that angle.
    gate = b.add("Tailgate", body, [0, 1.2, 0.02], [50, 0, 0])
    hang = b.add("TailgateHang", gate, [0, 0, 0], [-50, 0, 0])
    b.mesh("TailgatePlate", hang, "box", [2.4, 1.05, 0.1], ORANGE, [0, -0.55, 0])
    # What a dumping zone watches: the body's own trigger (on the layer rays ignore, so that
    # the pour's particles pass it), the load (its pivot's local z, pointing up, is the fill
    # level) and the stream that falls from the tail.
    b.find(body)["components"] = [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.4, 1.2, 4.6],
                                                                      "center": [0, 0.6, -2.3]}}]
    b.find(body)["layer"] = 2
    load = b.add("DumpLoad", body, [0, 0.17, -2.3], [-90, 0, 0])
    b.mesh("DumpLoadHeap", load, "box", [2.2, 4.4, 0.9], EARTH, [0, 0, 0.45])
    # Aimed so that with the body fully tipped (50°) the stream falls steeply behind the truck.
    b.add("DumpPour", body, [0, 0.8, 0.4], [10, 0, 0], comps=[pour_stream("pour", EARTH)])

    root = controls(b, "DUMPER TRUCK")
    bar = slider(b, root, "VertBR_DumperBody", "TIP BODY", "DOWN", "UP", True)
    arm["components"].append({"type": "CraneSingle6", "fields": single_fields(
        bar, body, 0, 0, 0, 50, True, body, 14, root, arm_id, SecondCranePart={"ref": gate}, DumperTruck=True)})
    finish(t, objs + hubs, b, [arm], "DumperTruck",
           "A dumper truck: a tipping body whose tailgate hangs as it tips, on one vertical bar; docs/machines.md.")


def cement_mixer():
    """A mixer truck with a folding boom pump over the cab and a chute at the rear; two buttons
    choose the pump and start or stop its stream (CementTruckPump6)."""
    t, objs, by_id = base_rig("CementMixerRig", "CementMixer")
    b = Builder()
    hubs = list(set_wheels(by_id, 1.1, 2.3, -1.9, 0.55, [1.1, 0.5, 1.1]))
    truck_chassis(b, BLUE, 2.45)
    by_id[VEHICLE]["components"][1]["fields"].update({"size": [2.4, 1.2, 7.0], "center": [0, 1.3, 0]})
    cabin_view(by_id, [-0.5, 2.2, 2.5], [2.0, 1.0, 1.2], [0, 1.35, 3.4], [0, 3.0, 2.45])
    drum = b.add("MixerDrum", BODY, [0, 2.3, -1.2], [0, 0, 0])
    b.mesh("DrumShell", drum, "cylinder", [2.0, 3.6, 2.0], CONCRETE_DRUM, rot=[90, 0, 0])
    b.mesh("DrumStripe", drum, "cylinder", [2.04, 0.35, 2.04], ORANGE, [0, 0, 0.6], rot=[90, 0, 0])
    b.mesh("DrumStripe", drum, "cylinder", [2.04, 0.35, 2.04], ORANGE, [0, 0, -0.6], rot=[90, 0, 0])
    b.mesh("DrumMouth", drum, "cylinder", [1.0, 0.4, 1.0], DARK, [0, 0.3, -1.9], rot=[70, 0, 0])
    # The boom pump: a turret behind the cab, two sections reaching out to the right, a hose.
    turret = b.add("PumpTurret", BODY, [0, 1.35, 0.9])
    b.mesh("TurretBase", turret, "cylinder", [0.9, 0.5, 0.9], DARK, [0, 0.25, 0])
    boom = b.add("PumpBoom", turret, [0, 0.6, 0], [-20, 90, 0])
    b.mesh("BoomSection1", boom, "box", [0.3, 0.35, 5.0], YELLOW, [0, 0, 2.5])
    tip = b.add("PumpBoomTip", boom, [0, 0, 5.0], [40, 0, 0])
    b.mesh("BoomSection2", tip, "box", [0.25, 0.3, 4.0], YELLOW, [0, 0, 2.0])
    nozzle = b.add("PumpNozzle", tip, [0, 0, 4.0], [-20, 0, 0])  # level again: the hose hangs straight
    b.mesh("PumpHose", nozzle, "cylinder", [0.16, 1.2, 0.16], BLACK, [0, -0.6, 0])
    b.add("CementBoomStream", nozzle, [0, -1.2, 0], [90, 0, 0], comps=[pour_stream("cement", CONCRETE_WET)])
    # The tray chute at the rear, sloping down and back.
    chute = b.add("TrayChute", BODY, [0, 1.6, -3.3], [-25, 0, 0])
    b.mesh("ChuteTrough", chute, "box", [0.6, 0.12, 1.8], STEEL, [0, 0, -0.9])
    b.add("CementTrayStream", chute, [0, 0, -1.8], [90, 0, 0], comps=[pour_stream("cement", CONCRETE_WET)])
    b.add("BoomCameraTarget", BODY, [4.0, 1.0, 0.9])
    b.add("TrayCameraTarget", BODY, [0, 0.5, -5.0])

    # The pump's buttons are driving controls: under the pedals, they show while the mixer is
    # driven and hide with the pedals (another vehicle driven, a pause, a menu), which stops
    # the streams. Left, above the look buttons and below the fuel gauge: the selection slides
    # between BOOM and CHUTE, the pour button beside it. Each shows its key (C, V).
    root = b.add("PumpControls", PEDALS, [-5.6, 2.45, 0], layer=5)
    b.add("PumpTitle", root, [1.1, 1.0, -0.05], layer=5, comps=[text("CEMENT PUMP", 0.24)])
    b.add("PumpTrack", root, [0, 0, 0], layer=5, comps=[ui_mesh([0.7, 1.5, 0.1], [0.16, 0.16, 0.2])])
    pour = b.add("PourButton", root, [2.25, 0, 0], layer=5,
                 comps=[ui_mesh([1.4, 0.8, 0.1], [0.3, 0.75, 0.3]),
                        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.4, 0.8, 0.1]}}])
    b.add("PourButtonLabel", pour, [0, 0.12, -0.06], layer=5, comps=[text("POUR", 0.24, (0.05, 0.08, 0.05))])
    select = b.add("PumpSelect", root, [0, 0, 0], layer=5)
    select_button = b.add("SelectPumpButton", select, [0, 0.42, -0.02], layer=5,
                          comps=[ui_mesh([0.6, 0.6, 0.1], [0.95, 0.72, 0.1]),
                                 {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.6, 0.6, 0.1]}}])
    # The markers stand as far in front of the track as the button, which moves onto them.
    b.add("BoomMarker", select, [0, 0.42, -0.02], layer=5)
    b.add("TrayMarker", select, [0, -0.42, -0.02], layer=5)
    b.add("BoomLabel", select, [0.85, 0.42, -0.05], layer=5, comps=[text("BOOM", 0.2, (0.7, 0.9, 1))])
    b.add("TrayLabel", select, [0.85, -0.42, -0.05], layer=5, comps=[text("CHUTE", 0.2, (0.7, 0.9, 1))])
    b.add("PourButtonKey", pour, [0, -0.22, -0.06], layer=5, comps=[text("V", 0.2, (0.05, 0.08, 0.05))])
    b.add("SelectPumpButtonKey", select_button, [0, 0, -0.06], layer=5, comps=[text("C", 0.2, (0.1, 0.08, 0.05))])
    ids = {o["name"]: o["id"] for o in b.objects}
    b.find(select)["components"] = [{"type": "CementTruckPump6", "fields": {
        "ControlsCam": {"ref": CONTROLS_CAM}, "CementPumpBoom": {"ref": ids["CementBoomStream"]},
        "CementPumpTray": {"ref": ids["CementTrayStream"]}, "MainCamTargetBoomT": {"ref": ids["BoomCameraTarget"]},
        "MainCamTargetTrayT": {"ref": ids["TrayCameraTarget"]}}}]
    finish(t, objs + hubs, b, [], "CementMixer",
           "A cement mixer truck: the drum, a boom pump over the cab and a tray chute at the rear, chosen and "
           "started with two buttons (CementTruckPump6); docs/material.md.")


def broken_car():
    """A broken-down car to tow: a body on four braked wheels with its bonnet up and smoke
    rising, its two "Parking" colliders for the drop-off trigger, and a tow point at the
    front. It has no driver: the recovery task pushes it while the winch pulls."""
    objs = [{"id": 1, "name": "BrokenCar", "tag": "Vehicle", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1100, "angularDrag": 0.5}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 0.9, 4.2], "center": [0, 0.8, 0]}}]}]
    b = Builder()
    b.next_id = 10
    faded = [0.55, 0.2, 0.18]
    b.mesh("CarBody", 1, "box", [1.8, 0.7, 4.2], faded, [0, 0.75, 0])
    b.mesh("CarCabin", 1, "box", [1.6, 0.6, 2.0], faded, [0, 1.4, -0.3])
    b.mesh("CarWindscreen", 1, "box", [1.5, 0.5, 0.04], GLASS, [0, 1.4, 0.72], rot=[-20, 0, 0])
    b.mesh("CarRearWindow", 1, "box", [1.5, 0.45, 0.04], GLASS, [0, 1.4, -1.32])
    b.mesh("Bonnet", 1, "box", [1.6, 0.06, 1.2], faded, [0, 1.45, 1.4], rot=[-50, 0, 0])
    b.mesh("Engine", 1, "box", [1.0, 0.4, 0.8], DARK, [0, 1.1, 1.5])
    b.add("EngineSmoke", 1, [0, 1.4, 1.5], [-90, 0, 0], comps=[{"type": "ParticleEffect", "fields": {"preset": "smoke"}}])
    b.mesh("HazardLights", 1, "box", [1.7, 0.12, 0.05], ORANGE, [0, 0.9, -2.12], emission=[0.9, 0.45, 0])
    for name, z in (("ParkingFront", 1.9), ("ParkingRear", -1.9)):
        b.add(name, 1, [0, 0.6, z], comps=[{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.3]}}])
        b.find(b.next_id - 1)["tag"] = "Parking"
    b.add("TowPoint", 1, [0, 0.5, 2.15])
    physics = b.add("PhysicsWheels", 1)
    visuals = b.add("VisualWheels", 1)
    for name, x, z in (("FL", -0.8, 1.3), ("FR", 0.8, 1.3), ("RL", -0.8, -1.3), ("RR", 0.8, -1.3)):
        b.add("WheelCollider" + name, physics, [x, 0.65, z], comps=[{"type": "WheelCollider", "fields": {
            "radius": 0.35, "suspensionDistance": 0.2, "spring": 25000, "damper": 3000}}])
        wheel = b.add("Wheel" + name, visuals, [x, 0.35, z])
        b.mesh("Tyre" + name, wheel, "cylinder", [0.7, 0.25, 0.7], BLACK, rot=[0, 0, 90])
    objs.extend(b.objects)
    content.write("templates/BrokenCar.json", "A broken-down car for the recovery truck to tow; docs/material.md.", objs)


def forklift():
    t, objs, by_id = base_rig("ForkliftRig", "ForkliftSDM")
    b = Builder()
    hubs = list(set_wheels(by_id, 0.62, 0.75, -0.8, 0.35, [0.7, 0.3, 0.7]))
    b.mesh("Chassis", BODY, "box", [1.25, 0.7, 2.1], ORANGE, [0, 0.75, -0.15])
    b.mesh("Counterweight", BODY, "box", [1.3, 0.8, 0.5], DARK, [0, 0.95, -1.2])
    b.mesh("Seat", BODY, "box", [0.5, 0.5, 0.45], BLACK, [0, 1.35, -0.5])
    b.mesh("Dashboard", BODY, "box", [0.8, 0.35, 0.3], DARK, [0, 1.25, 0.45])
    for x in (-0.55, 0.55):
        for z in (0.55, -0.9):
            b.mesh("GuardPost", BODY, "box", [0.07, 1.35, 0.07], BLACK, [x, 1.75, z])
    b.mesh("GuardRoof", BODY, "box", [1.2, 0.06, 1.55], BLACK, [0, 2.45, -0.17])
    for x in (-0.38, 0.38):
        b.mesh("MastUpright", BODY, "box", [0.12, 2.6, 0.16], DARK, [x, 1.45, 0.95])
    b.mesh("MastTop", BODY, "box", [0.9, 0.1, 0.16], DARK, [0, 2.75, 0.95])
    for wid in (21, 22, 23, 24):
        by_id[wid]["position"][1] = 0.35
    by_id[VEHICLE]["components"][1]["fields"].update({"size": [1.3, 1.0, 2.4], "center": [0, 0.9, -0.1]})
    by_id[VEHICLE]["components"][0]["fields"]["mass"] = 1500
    cabin_view(by_id, [0, 1.8, -0.4], [0.5, 0.5, 0.5], [0, 2.3, 0.6], [0, 2.55, -0.3])

    arm_id, arm = arm_object(b, "ForkliftMast", [0, 0.2, 1.1], [sound_source(volume=0.6)])
    carriage = b.add("ForkCarriage", arm_id, [0, 0, 0])
    b.mesh("CarriagePlate", carriage, "box", [0.95, 0.6, 0.06], DARK, [0, 0.35, 0])
    b.mesh("LoadGuard", carriage, "box", [0.95, 0.5, 0.04], BLACK, [0, 0.9, 0])
    for x in (-0.26, 0.26):
        b.mesh("Fork", carriage, "box", [0.12, 0.05, 1.1], STEEL, [x, 0.03, 0.55])
        b.mesh("ForkHeel", carriage, "box", [0.12, 0.45, 0.05], STEEL, [x, 0.25, 0.03])

    root = controls(b, "FORKLIFT")
    bar = slider(b, root, "VertBR_ForkliftLift", "FORKS", "DOWN", "UP", True)
    arm["components"].append({"type": "CraneSingle6", "fields": single_fields(
        bar, carriage, 1, 1, 0, 2.0, True, carriage, 9, root, arm_id, ForkLift=True)})
    finish(t, objs + hubs, b, [arm], "Forklift", "A forklift: forks that rise and lower on one vertical bar; "
                                                  "docs/machines.md.")


# ---- the yard ---------------------------------------------------------------------------------

YARD = [("Excavator", "ExcavatorMDM", "EXCAVATOR", "CraneMulti6"), ("WheelLoader", "LoaderMDM", "WHEEL LOADER", "CraneMulti6"),
        ("CraneTruck", "CraneTruckMDM", "CRANE TRUCK", "CraneMulti6"),
        ("RecoveryTruck", "RecoveryTruckSDM", "RECOVERY TRUCK", "CraneSingle6"),
        ("DumperTruck", "DumperTruckSDM", "DUMPER TRUCK", "CraneSingle6"), ("Forklift", "ForkliftSDM", "FORKLIFT", "CraneSingle6")]
# Metres between rigs: each rig's controls camera must see only its own controls, up to
# 21:9 screens (half a view is 5 × 2.33 units across).
SPACING = 25


def yard():
    objs = []

    def add(o):
        objs.append(o)
        return o["id"]

    add({"id": 1, "name": "MachineYard"})
    add({"id": 2, "name": "Sun", "parent": 1, "rotation": [50, -30, 0], "components": [
        {"type": "Light", "fields": {"type": "directional", "color": [1, 0.96, 0.88], "intensity": 1, "shadows": True}}]})
    add({"id": 3, "name": "MainCamera", "parent": 1, "position": [0, 8, -20], "rotation": [15, 0, 0], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000, "cullingMask": 1,
                                      "depth": 0, "clearFlags": "color", "backgroundColor": [0.53, 0.71, 0.88]}},
        {"type": "MainCamera6", "fields": {"VariableHolderScript": {"ref": "10/3"}}}]})
    add({"id": 4, "name": "Ground", "parent": 1, "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [240, 1, 160]}},
        {"type": "MeshRenderer", "fields": {"mesh": "box", "size": [240, 1, 160], "color": [0.55, 0.53, 0.48]}}]})
    # Props: each machine has something to work near it.
    props = [("GravelPile", "sphere", [7, 3, 7], [0.5, 0.45, 0.38], [-62.5, 0, 12], None),
             ("SandPile", "sphere", [8, 3.2, 8], [0.78, 0.66, 0.42], [-37.5, 0, 13], None),
             ("Container", "box", [2.4, 2.6, 6], [0.15, 0.4, 0.65], [-12.5, 1.3, 13], [0, 90, 0]),
             ("BrokenCar", "box", [1.8, 1.2, 4.2], [0.7, 0.2, 0.2], [12.5, 0.6, 12], None),
             ("DumpZone", "box", [8, 0.04, 8], [0.85, 0.7, 0.15], [37.5, 0.02, 13], None),
             ("Pallet", "box", [1.2, 0.15, 1.2], [0.6, 0.42, 0.22], [62.5, 0.08, 6], None),
             ("PalletLoad", "box", [1.1, 1.0, 1.1], [0.75, 0.6, 0.4], [62.5, 0.65, 6], None)]
    pid = 80
    for name, kind, size, color, pos, rot in props:
        o = {"id": pid, "name": name, "parent": 1, "position": pos,
             "components": [{"type": "MeshRenderer", "fields": {"mesh": kind, "size": size, "color": color}}]}
        if rot:
            o["rotation"] = rot
        if kind == "box" and size[1] > 0.1:  # solid things to work against; flat markings are not
            o["components"].append({"type": "BoxCollider", "fields": {"size": size}})
        add(o)
        pid += 1
    for i in range(7):
        x = SPACING * (i - 3)
        add({"id": 30 + i, "name": "BayLine", "parent": 1, "position": [x, 0.02, 0], "components": [
            {"type": "MeshRenderer", "fields": {"mesh": "box", "size": [0.2, 0.02, 12], "color": [0.95, 0.95, 0.9],
                                                "castShadows": False}}]})
    machines = []
    for i, (template, vehicle, title, arm_type) in enumerate(YARD):
        rid = 10 + i
        x = SPACING * (i - 2.5)
        arm = ARM_IDS[template]
        add({"id": rid, "template": template, "name": template + "Rig", "parent": 1, "position": [x, 0, 0],
             "overrides": [{"object": 2, "components": {"PlayerCar6": {"MainCamScript": {"ref": 3}},
                                                         "PlayerCarOptions6": {"MainCam": {"ref": 3}}}},
                           {"object": arm, "components": {arm_type: {"MainCamScript": {"ref": 3}}}}]})
        add({"id": 40 + i, "name": template + "Sign", "parent": 1, "position": [x, 0.05, -6], "rotation": [90, 0, 0],
             "components": [{"type": "TextMesh", "fields": {"text": title, "fontSize": 100, "characterSize": 0.5,
                                                            "color": [1, 0.84, 0.1], "anchor": "middleCenter",
                                                            "alignment": "center"}}]})
        machines.append({"ref": str(rid) + "/2"})
    # The yard's own buttons, on a controls camera of their own.
    add({"id": 60, "name": "YardControlsCamera", "parent": 1, "position": [0, -900, -5], "components": [
        {"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 5, "nearClipPlane": 0.1,
                                      "farClipPlane": 10, "cullingMask": 32, "depth": 11, "clearFlags": "depth"}}]})
    add({"id": 61, "name": "YardButtons", "parent": 60, "layer": 5, "position": [0, 0, 5]})
    label_names = {"DriveOrWorkButton": "YardDriveLabel"}
    buttons = [(62, "NextMachineButton", -1.7, "NEXT MACHINE", [0.3, 0.55, 0.9]),
               (63, "DriveOrWorkButton", 1.7, "DRIVE", [0.3, 0.75, 0.3])]
    for bid, name, x, label, emission in buttons:
        add({"id": bid, "name": name, "parent": 61, "layer": 5, "position": [x, 4.35, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3.0, 0.8, 0.1]}}, ui_mesh([3.0, 0.8, 0.1], emission)]})
        add({"id": bid + 10, "name": label_names.get(name, name + "Label"), "parent": bid, "layer": 5,
             "position": [0, 0, -0.06], "components": [text(label, 0.32, (0.05, 0.05, 0.08))]})
    # The mode button's second word, shown instead of the first while the machine drives.
    add({"id": 74, "name": "YardWorkArmLabel", "parent": 63, "layer": 5, "position": [0, 0, -0.06], "active": False,
         "components": [text("WORK ARM", 0.32, (0.05, 0.05, 0.08))]})
    add({"id": 64, "name": "MachineInUse", "parent": 61, "layer": 5, "position": [0, 3.55, 0],
         "components": [text("", 0.34, (1, 0.84, 0.1))]})
    add({"id": 65, "name": "Yard", "parent": 1, "components": [{"type": "MachineYard6", "fields": {
        "Machines": machines, "MainCamScript": {"ref": 3}, "ControlsCam": {"ref": 60}, "NextMachineButton": {"ref": 62},
        "DriveOrWorkButton": {"ref": 63}, "MachineName": {"ref": 64}, "DriveLabel": {"ref": 73},
        "WorkLabel": {"ref": 74}, "Signs": [{"ref": 40 + i} for i in range(len(YARD))]}}]})
    key_texts(objs, "MachineYard")
    content.write("scenes/MachineYard.json", "Every machine ready to try, one at a time; docs/machines.md.", objs)


if __name__ == "__main__":
    content.parse_args("Writes the machine templates, the broken-down car and the machine yard.")
    for make in (excavator, wheel_loader, crane_truck, recovery_truck, dumper_truck, forklift, cement_mixer, broken_car):
        make()
    yard()
