"""Level1's menus and scene as the later career levels (2 to 6) carry them.

Levels 2 to 6 copy Level1's level, task, pause and settings menus and its sun, cameras and
clouds, with Level1's menus as they are now (the pause icon with its key hint, the ENTER
hints on OK and CONTINUE, the raised briefing, the titles over the money), so that every
level's menus look and answer alike.
"""
import copy

import content


def career_objects():
    """Level1Tasks' objects, for a later level to carry."""
    return [copy.deepcopy(o) for o in content.read("templates/Level1Tasks.json")["objects"]]


def scene_objects():
    """Level1's scene objects as the later levels carry them: the chase camera keeps the
    defaults it was framed with (its aim at the vehicle's origin, 10 degrees down), which the
    machines' views and their screenshot checks are laid out for; Level1's own is higher and
    steeper."""
    objs = [copy.deepcopy(o) for o in content.read("scenes/Level1.json")["objects"]]
    camera = next(o for o in objs if o["id"] == 4)["components"][1]["fields"]
    del camera["TargetHeight"]
    del camera["StartPitch"]
    return objs
