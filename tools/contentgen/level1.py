"""Level1's menus and scene as the later career levels (2 to 6) carry them.

Levels 2 to 6 copy Level1's level, task, pause and settings menus and its sun, cameras and
clouds. Level1 has changed since they were written (its pause button became an icon with a key
hint, the ENTER hints on its OK and CONTINUE buttons, the briefing raised a metre, titles over
the level-complete and pause menus' money, the chase camera's height and pitch), and the
other levels have not taken those changes up: their play-throughs are pinned as they are.
The functions here hand a generator Level1's objects with those changes undone, so that the
levels it writes stay what is committed. Taking a change up is one line less here, a
regeneration and the levels' play-throughs run again.
"""
import copy

import content

LATER_LABELS = {2013, 2023, 2042, 2044, 2067}  # the pause key hint, the money and title labels, the cargo label


def career_objects():
    """Level1Tasks' objects as the later levels carry them."""
    objs = [copy.deepcopy(o) for o in content.read("templates/Level1Tasks.json")["objects"]
            if o["id"] not in LATER_LABELS]
    by_id = {o["id"]: o for o in objs}
    pause = by_id[13]["components"][1]["fields"]
    del pause["model"]
    pause.update({"mesh": "box", "emission": [0.95, 0.7, 0.1]})
    by_id[43]["position"][1] = 1.5   # LevelEarned
    by_id[44]["position"][1] = 0.5   # LevelTotal
    text(by_id[1045], "CONTINUE")
    for menu, close_label in ((50, 1052), (53, 1055), (56, 1058)):
        del by_id[menu]["position"]
        text(by_id[close_label], "OK")
    return objs


def scene_objects():
    """Level1's scene objects as the later levels carry them."""
    objs = [copy.deepcopy(o) for o in content.read("scenes/Level1.json")["objects"]]
    camera = next(o for o in objs if o["id"] == 4)["components"][1]["fields"]
    del camera["TargetHeight"]
    del camera["StartPitch"]
    return objs


def text(obj, value):
    """Rewords a Level1 text: its key then no longer names the wording, and the level's writer
    keys it afresh (machinegen.key_level_texts)."""
    obj["components"][0]["fields"]["text"] = value
