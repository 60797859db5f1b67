#!/usr/bin/env python3
"""Writes the home's travel objects and the home windows.

Outputs (all committed):
  content/Assets/PackResources/Prefab/Home/HomeTravel.prefab   (arrival, stations, next-level door)
  content/Assets/PackResources/Prefab/Home/TransStation.prefab
  content/Assets/PackResources/Prefab/Home/NextLevelDoor.prefab
  content/Assets/PackResources/Prefab/Home/HomeArrival.prefab + HomeArrival.timeline
  content/Assets/PackResources/Animation/HomeGoButton.anim
  content/Assets/PackResources/Prefab/UI/Window/UIHome.prefab, UIGuide.prefab, UIPictureTip.prefab

The home scene nests HomeTravel.prefab (make_home_scene.py, EXTRA_PREFABS). World units, x right,
y up, z forward; area a spans z 30a-4 .. 30a+26; the path runs along x = 0.
"""
import csv
import json
import os
from scene_parts import mesh, node, table, write

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
HOME = "Assets/PackResources/Prefab/Home/"
WINDOWS = "Assets/PackResources/Prefab/UI/Window/"
STATION_MASK = "Assets/PackResources/Texture/Home/station_mask.png"
GO_ANIM = "Assets/PackResources/Animation/HomeGoButton.anim"
AUDIO = "Assets/PackResources/Audio/"

TEAL, TEAL_DARK, CREAM, ORANGE, CHARCOAL, WHITE = "#2ec4b6", "#1a8f85", "#f3e3c3", "#ff9f1c", "#3d405b", "#ffffff"
INK = "#2b2d42"

# Stations: the express pads beside the arrival plaza (one per area 1-4, shown once its first
# building is open) and a return pad at the start of each of those areas, back to the arrival.
EXPRESS = [(3.8, -1.2), (6.8, -1.2), (3.8, -4.2), (6.8, -4.2)]
ARRIVAL_TARGET = (0, 0, 1.0)
DOOR_PLACE = (3.2, 0, 27.5)  # before any door row applies: beside the path at the end of the first area



def world_text(name, pos, size, key, path, color=WHITE, rot=(55, 0, 0), font_size=64):
    """A world label filled from a text key; `path` is the label's path from its template's root."""
    return node(name, pos, rot, None, [
        {"type": "TextMesh", "text": "", "fontSize": font_size, "characterSize": round(size * 10 / font_size, 4),
         "color": color},
        {"type": "SetLanguageValue", "csvKey": key, "languageMesh": "@" + path}])


# ---------------------------------------------------------------- world objects
def make_station():
    """A round teal pad; standing on it fills it from the middle outward (ProgressMask on Mask)."""
    d = 2.2
    write(HOME + "TransStation.prefab", node("TransStation", None, None, None, [
        {"type": "TransStationModel", "progressMask": "@Mask", "waitTime": 0.5, "progressTime": 1.5},
        {"type": "BoxCollider", "isTrigger": True, "size": [1.8, 1.5, 1.8], "center": [0, 0.75, 0]},
    ], [
        # cylinders are two units tall: the rim's top is at 0.08, the base's at 0.12
        mesh("Rim", "Cylinder", (0, 0.04, 0), (d + 0.3, 0.04, d + 0.3), TEAL_DARK),
        mesh("Base", "Cylinder", (0, 0.06, 0), (d, 0.06, d), TEAL),
        node("FillBack", (0, 0.13, 0), (90, 0, 0), None,
             [{"type": "SpriteRenderer", "sprite": STATION_MASK, "color": "#e6fffbcc", "size": [d - 0.2, d - 0.2],
               "sortingOrder": 1}]),
        node("Mask", (0, 0.132, 0), (90, 0, 0), None,
             [{"type": "SpriteMask", "sprite": STATION_MASK, "size": [d - 0.2, d - 0.2], "alphaCutoff": 1},
              {"type": "ProgressMask", "isReverse": True, "mask": "@Mask"}]),
        node("Fill", (0, 0.134, 0), (90, 0, 0), None,
             [{"type": "SpriteRenderer", "color": ORANGE, "size": [d - 0.2, d - 0.2], "sortingOrder": 2,
               "maskInteraction": "VisibleInsideMask"}]),
        # posts and a floating ring: it reads as a portal from the camera's height
        mesh("PostL", "Cylinder", (-1.2, 0.9, 0.2), (0.14, 0.9, 0.14), TEAL_DARK),
        mesh("PostR", "Cylinder", (1.2, 0.9, 0.2), (0.14, 0.9, 0.14), TEAL_DARK),
        mesh("Beam", "Cube", (0, 1.85, 0.2), (2.6, 0.18, 0.18), TEAL_DARK),
        mesh("Glow", "Sphere", (0, 1.85, 0.2), (0.42, 0.42, 0.42), "#e6fffb"),
    ]))


def station(name, pos, target, label_key, show_building=None):
    s = {"prefab": HOME + "TransStation.prefab", "name": "Pad", "position": [0, 0, 0],
         "overrides": {"TransStationModel": {"target": "@%s/Target" % name}}}
    label = world_text("Label", (0, 2.35, 0.2), 0.55, label_key, "Stations/%s/Show/Label" % name)
    target_node = node("Target", [target[i] - pos[i] for i in range(3)])
    children = [node("Show", None, None, None, None, [s, label]), target_node]
    comps = None
    if show_building is not None:
        comps = [{"type": "BuildingUnlockShow", "buildingID": show_building, "target": "@%s/Show" % name}]
    return node(name, pos, None, None, comps, children)


def make_door():
    """The next-level door: an orange arch with a sky-blue portal; walking in starts the next level."""
    write(HOME + "NextLevelDoor.prefab", node("NextLevelDoor", None, None, None, [
        {"type": "NextLevel"},
        {"type": "BoxCollider", "isTrigger": True, "size": [2.0, 2.6, 0.8], "center": [0, 1.3, 0]},
    ], [
        mesh("Step", "Cube", (0, 0.06, 0), (3.4, 0.12, 1.6), CREAM),
        mesh("PillarL", "Cube", (-1.35, 1.5, 0), (0.5, 3.0, 0.6), ORANGE),
        mesh("PillarR", "Cube", (1.35, 1.5, 0), (0.5, 3.0, 0.6), ORANGE),
        mesh("Top", "Cube", (0, 3.15, 0), (3.3, 0.5, 0.7), "#e8890c"),
        mesh("Portal", "Cube", (0, 1.45, 0.05), (2.2, 2.8, 0.08), "#8fd3ff"),
        mesh("Sun", "Sphere", (0, 2.1, -0.02), (0.7, 0.7, 0.1), "#ffd166"),
        mesh("Track", "Cube", (0, 0.75, -0.02), (0.9, 1.2, 0.1), "#f5e6c8"),
        mesh("Chevron", "Cube", (0, 4.0, 0), (0.5, 0.5, 0.14), WHITE, (0, 0, 45)),
        world_text("Label", (0, 4.9, 0), 0.7, "UI_Home_Go", "Label"),
    ]))


def make_arrival():
    """The arrival cut-scene: the worn skin and a big popcorn heap hop onto the plaza with a cheer.

    The heap stands one unit ahead of the skin; the skin ends facing away from the camera, so the
    heap towers up behind it."""
    hop = {"name": "ArrivalHop", "length": 2.0, "curves": [
        {"path": "", "property": "localPosition", "keys": [
            {"t": 0, "v": [0, 6, 4]}, {"t": 0.45, "v": [0, 0, 3]}, {"t": 0.7, "v": [0, 0.9, 3]},
            {"t": 0.95, "v": [0, 0, 3]}, {"t": 1.2, "v": [0, 0.5, 3]}, {"t": 1.4, "v": [0, 0, 3]}]},
        {"path": "", "property": "localEulerAngles", "keys": [
            {"t": 0, "v": [0, 0, 0]}, {"t": 1.4, "v": [0, 360, 0]}, {"t": 2.0, "v": [0, 360, 0]}]}]}
    burst = {"name": "ArrivalBurst", "length": 1.0, "curves": [
        {"path": "", "property": "localScale", "keys": [
            {"t": 0, "v": [0.01, 0.01, 0.01]}, {"t": 0.3, "v": [1.2, 1.2, 1.2]}, {"t": 1.0, "v": [0.01, 0.01, 0.01]}]}]}
    write(HOME + "HomeArrival.timeline", {"duration": 2.2, "tracks": [
        {"name": "Hop", "type": "animation", "target": "Stage", "start": 0, "clip": hop},
        {"name": "Burst", "type": "animation", "target": "Burst", "start": 0.45, "clip": burst},
        {"name": "Sounds", "type": "events", "target": ".", "events": [
            {"time": 0.45, "method": "PlayAudio", "argument": AUDIO + "sfx_coin_get.ogg"},
            {"time": 0.7, "method": "PlayAudio", "argument": AUDIO + "sfx_cheer.ogg"}]}]})
    puffs = [mesh("Puff%d" % i, "Sphere", (x, 0.4 + abs(x) * 0.2, 0.8), (0.5, 0.5, 0.5), c)
             for i, (x, c) in enumerate([(-1.6, "#fff3c4"), (-0.8, "#ffd166"), (0.8, "#fff3c4"), (1.6, "#ffd166")])]
    write(HOME + "HomeArrival.prefab", node("HomeArrival", None, None, None, [
        {"type": "PlayableDirector", "playableAsset": HOME + "HomeArrival.timeline"},
        {"type": "EnterHomeReaction", "director": "@.", "root": "@Stage"},
    ], [node("Stage", (0, 6, 4)), node("Burst", (0, 0, 3), None, 0.01, None, puffs)]))


def make_travel(areas):
    children = [
        node("EnterHome", None, None, None, [{"type": "EnterHome", "homeReact": "@Arrival"}]),
        {"prefab": HOME + "HomeArrival.prefab", "name": "Arrival"},
        {"prefab": HOME + "NextLevelDoor.prefab", "name": "NextLevelDoor", "position": list(DOOR_PLACE)},
    ]
    stations = []
    for i, (area, building) in enumerate(areas):
        x, z = EXPRESS[i]
        name = "Express_%d" % area
        stations.append(station(name, (x, 0, z), (0, 0, 30 * area + 1), "UI_Home_BuildData_%d" % (area + 1),
                                building))
        name = "Return_%d" % area
        stations.append(station(name, (-2.5, 0, 30 * area - 2), ARRIVAL_TARGET, "UI_Home_BuildData_1", building))
    children.append(node("Stations", None, None, None, None, stations))
    # references inside the nested stations are written from this template's root
    for s in stations:
        pad = s["children"][0]["children"][0]
        pad["overrides"]["TransStationModel"]["target"] = "@Stations/%s/Target" % s["name"]
        if "components" in s:
            s["components"][0]["target"] = "@Stations/%s/Show" % s["name"]
    write(HOME + "HomeTravel.prefab", node("HomeTravel", None, None, None, None, children))


# ---------------------------------------------------------------- windows
def rect(amin, amax, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


FULL = ((0, 0), (1, 1), (0, 0), (0, 0))


def ui(name, r, comps=None, children=None, active=None):
    return node(name, None, None, None, [rect(*r)] + (comps or []), children, active)


def image(color, sprite=None, raycast=False, preserve=False):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    if preserve:
        c["preserveAspect"] = True
    return c


def label(size, color=INK, align="MiddleCenter", text=""):
    return {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": color}


def keyed(path, key):
    return {"type": "SetLanguageValue", "csvKey": key, "language": "@" + path}


PANEL = "Assets/PackResources/Texture/UI/round_panel.png"
BUTTON = "Assets/PackResources/Texture/UI/round_button.png"
GEAR = "Assets/PackResources/Texture/UI/gear.png"
PLAY = "Assets/PackResources/Texture/UI/play.png"


def sliced(color, sprite, ppu, raycast=False):
    """A rounded picture drawn nine-sliced, so its corners keep their radius at every size."""
    c = image(color, sprite, raycast)
    c.update({"m_Type": "Sliced", "border": [40, 40, 40, 40], "pixelsPerUnitMultiplier": ppu})
    return c


def panel(color):
    return [sliced(color, PANEL, 1.2)]


def button_face(color):
    return [sliced(color, BUTTON, 1.0, raycast=True), {"type": "Button"}]


def settings_button(pos):
    """The grey settings button of the top bars: a gear, then the word."""
    return ui("SettingButton", ((1, 0.5), (1, 0.5), pos, (320, 160)), button_face("#adb5bd"), [
        ui("Gear", ((0, 0.5), (0, 0.5), (58, 0), (88, 88)), [image(WHITE, GEAR)]),
        ui("Text", ((0, 0), (1, 1), (48, 0), (-120, 0)), [label(46, WHITE)])])


def go_button(name, r, color, size, key, path, extra=None):
    """A button that goes on: its word, then a play triangle at its right end."""
    return ui(name, r, button_face(color) + (extra or []), [
        ui("Text", ((0, 0), (1, 1), (-44, 0), (-150, 0)), [label(size, WHITE), keyed(path + "/Text", key)]),
        ui("Play", ((1, 0.5), (1, 0.5), (-76, 0), (84, 84)), [image(WHITE, PLAY)])])


def make_home_window():
    top = ((0.5, 1), (0.5, 1))
    write(WINDOWS + "UIHome.prefab", node("UIHome", None, None, None, [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "UIHome", "textCurMoney": "@TopBar/Money", "textBuildState": "@TopBar/BuildPanel/BuildState",
         "settingText": "@TopBar/SettingButton/Text", "settingButton": "@TopBar/SettingButton",
         "btnGoto": "@GoButton"},
    ], [
        # The areas' progress is a second row of the top bar, so no panel hangs over the world's labels.
        ui("TopBar", (*top, (0, -178), (984, 260)), panel("#ffffffeb"), [
            ui("Coin", ((0, 1), (0, 1), (100, -90), (120, 120)), [image(WHITE, "Assets/PackResources/Texture/UI/coin.png")]),
            ui("Money", ((0, 1), (0, 1), (410, -90), (460, 140)), [label(76, INK, "MiddleLeft")]),
            settings_button((-180, 40)),
            ui("BuildPanel", ((0, 0), (1, 0), (0, 48), (-60, 80)), None, [
                ui("BuildState", ((0, 0), (1, 1), (0, 0), (0, 0)), [label(34, INK)])]),
        ]),
        go_button("GoButton", ((0.5, 0), (0.5, 0), (0, 210), (640, 200)), ORANGE, 80, "UI_Home_Go", "GoButton",
                  [{"type": "Animation", "clip": GO_ANIM, "playAutomatically": False}]),
    ]))
    write(GO_ANIM, {"name": "HomeGoButton", "length": 1.2, "loop": True, "curves": [
        {"path": "", "property": "localScale", "keys": [
            {"t": 0, "v": [1, 1, 1]}, {"t": 0.6, "v": [1.07, 1.07, 1]}, {"t": 1.2, "v": [1, 1, 1]}]}]})


def make_guide_window():
    # A clear veil keeps the joystick and the home's buttons from taking touches while a guide runs.
    write(WINDOWS + "UIGuide.prefab", node("UIGuide", None, None, None, [
        {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "UIGuide", "hint": "@Hint", "hintText": "@Hint/Title"},
    ], [
        ui("Veil", FULL, [image("#00000000", raycast=True)]),
        # says what a camera step goes to show, above the go button and clear of the world's labels
        ui("Hint", ((0.5, 0), (0.5, 0), (0, 470), (760, 120)), panel("#141a26b3"), [
            ui("Title", FULL, [label(60, WHITE)])], active=False),
    ]))


def make_picture_tip_window():
    write(WINDOWS + "UIPictureTip.prefab", node("UIPictureTip", None, None, None, [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "UIPictureTip", "image": "@Panel/Picture", "words": "@Panel/Words",
         "housekeeperName": "@Panel/Housekeeper/Name", "nextBtn": "@Panel/NextButton"},
    ], [
        ui("Veil", FULL, [image("#141a26b8", raycast=True)]),
        ui("Panel", ((0.5, 0.5), (0.5, 0.5), (0, -20), (960, 1640)), panel("#ffffffeb"), [
            ui("Housekeeper", ((0.5, 1), (0.5, 1), (0, -110), (880, 170)), None, [
                ui("Portrait", ((0, 0.5), (0, 0.5), (85, 0), (170, 170)),
                   [image(WHITE, "Assets/PackResources/Texture/Guide/housekeeper.png")]),
                ui("Name", ((0, 0.5), (0, 0.5), (470, 0), (580, 120)), [label(72, "#e8890c", "MiddleLeft")]),
            ]),
            ui("Picture", ((0.5, 1), (0.5, 1), (0, -680), (720, 900)), [image(WHITE, preserve=True)]),
            ui("Words", ((0.5, 0), (0.5, 0), (0, 390), (860, 260)), [label(56, INK)]),
            go_button("NextButton", ((0.5, 0), (0.5, 0), (0, 150), (560, 180)), ORANGE, 72, "UI_Guide_Next",
                      "Panel/NextButton"),
        ]),
    ]))


def main():
    buildings = table("CSVBuildingUnlock")
    # the area gate buildings (they set a level limit) of areas 1 and on, in table order
    areas = [(int(r["nAreaID"]), int(r["nID"])) for r in buildings
             if int(r["nlevelLimitNum"]) != -1 and int(r["nAreaID"]) > 0]
    assert len(areas) <= len(EXPRESS)
    make_station()
    make_door()
    make_arrival()
    make_travel(areas)
    make_home_window()
    make_guide_window()
    make_picture_tip_window()


if __name__ == "__main__":
    main()
