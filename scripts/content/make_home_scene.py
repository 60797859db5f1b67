#!/usr/bin/env python3
"""Writes the home scene and the templates of its economy objects.

Outputs (all committed):
  content/Assets/Scenes/Pack/Home.scene
  content/Assets/PackResources/Prefab/Home/*.prefab      (buildings, pads, machine, coin spots)
  content/Assets/ParkourScenes/Assets/Prefabs/Money.prefab (the coin)
  content/Assets/PackResources/Effect/PlayerFX/MAX.prefab

World units, x right, y up, z forward. The character arrives at the origin facing +z and walks
up the path along x = 0; area a (the table's nAreaID) spans z 30a-4 .. 30a+26. The layout is
described in content/README.md ("Home layout"); change it here and regenerate.
"""
import csv
import json
import os
from scene_parts import mesh, node, table, write

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
HOME = "Assets/PackResources/Prefab/Home/"
MONEY = "Assets/ParkourScenes/Assets/Prefabs/Money.prefab"
MAX_FX = "Assets/PackResources/Effect/PlayerFX/MAX.prefab"
MASK_PICTURE = "Assets/PackResources/Texture/Home/pad_mask.png"

# Nested at the scene root; the travel objects (stations, door, arrival) come in through here.
EXTRA_PREFABS = [
    "Assets/PackResources/Prefab/Home/HomeTravel.prefab",
]

GOLD, RIM = "#ffc300", "#d49b00"
CREAM, GRASS = "#f3e3c3", "#9be08f"
CHARCOAL, ORANGE, TEAL, CORAL = "#3d405b", "#ff9f1c", "#2ec4b6", "#ff5a5f"


# ---------------------------------------------------------------- building blocks

# The home camera looks down at 44 degrees; texts turned this far face it square on.
FACE_CAMERA = (44, 0, 0)


def text(name, pos, size, color="#ffffff", rot=(55, 0, 0), value="", font_size=64):
    # `size` is the em height in world units; texts lean back toward the following camera.
    return node(name, pos, rot, None, [{"type": "TextMesh", "text": value, "fontSize": font_size,
                                        "characterSize": round(size * 10 / font_size, 4), "color": color}])


def solid(size, center):
    return {"type": "BoxCollider", "size": list(size), "center": list(center)}


def trigger(size, center=(0, 0.5, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": list(center)}


def flat_sprite(name, pos, size, color, order, mask=None, sprite=""):
    c = {"type": "SpriteRenderer", "color": color, "size": list(size), "sortingOrder": order}
    if sprite:
        c["sprite"] = sprite
    if mask:
        c["maskInteraction"] = mask
    return node(name, pos, (90, 0, 0), None, [c])


def progress_fill(y, width, depth, back="#3d405b99", fill=GOLD):
    """A flat fill bar: a dark back, the fill shown inside a gradient mask (ProgressMask on 'Mask')."""
    return [
        flat_sprite("FillBack", (0, y, 0), (width, depth), back, 1),
        node("Mask", (0, y + 0.002, 0), (90, 0, 0), None,
             [{"type": "SpriteMask", "sprite": MASK_PICTURE, "size": [width, depth], "alphaCutoff": 1},
              {"type": "ProgressMask", "isReverse": True, "mask": "@Mask"}]),
        flat_sprite("Fill", (0, y + 0.004, 0), (width, depth), fill, 2, "VisibleInsideMask"),
    ]


def coin_shape(name="Coin", pos=(0, 0, 0)):
    return node(name, pos, None, None, None, [
        mesh("Rim", "Cylinder", (0, 0.08, 0), (0.8, 0.08, 0.8), RIM),
        mesh("Face", "Cylinder", (0, 0.1, 0), (0.62, 0.085, 0.62), GOLD),
    ])


def stack(root_name, pos, cols, rows):
    """A coin stack node: TroopMatrix laying coins out on a grid centred on `pos`."""
    off = (0.85, 0.2, 0.85)
    start = (-(cols - 1) * off[0] / 2, 0, (rows - 1) * off[2] / 2)
    return node(root_name, pos, None, None, None, [node("Cells", start)]), \
        {"type": "TroopMatrix", "root": None, "offset": list(off), "maxCol": cols, "maxRow": rows}


# ---------------------------------------------------------------- templates
def make_money():
    write(MONEY, node("Money", None, None, None,
                      [{"type": "MoneyModel", "moveSpeed": 220, "height": 2.2}],
                      [coin_shape("Shape")]))


def make_max_fx():
    write(MAX_FX, node("MAX", (0, 3.2, 0), None, None,
                       [{"type": "EffectModel", "time": 1.2},
                        {"type": "ParticleSystem", "duration": 0.4, "startLifetime": 0.8, "startSpeed": 4,
                         "startSize": 0.25, "startColor": GOLD, "bursts": [[0, 16]], "coneAngle": 50,
                         "gravityModifier": 0.6, "seed": 11}],
                       [text("Label", (0, 0.8, 0), 1.1, CORAL, (40, 0, 0), "MAX", 96)]))


def make_unlock_effect():
    write(HOME + "UnlockEffect.prefab", node("UnlockEffect", (0, 1, 0), None, None, [
        {"type": "ParticleSystem", "duration": 0.6, "startLifetime": 1.4, "startSpeed": 9, "startSize": 0.35,
         "startColor": CORAL, "bursts": [[0, 40], [0.25, 30]], "coneAngle": 40, "gravityModifier": 1.2, "seed": 5}
    ], [node("Sparkle", (0, 0.5, 0), None, None, [
        {"type": "ParticleSystem", "duration": 0.6, "startLifetime": 1.0, "startSpeed": 6, "startSize": 0.25,
         "startColor": "#ffffff", "bursts": [[0.1, 30]], "coneAngle": 70, "gravityModifier": 0.8, "seed": 9}])]))


def pad_base(w, d, color, border="#ffffff"):
    return [
        mesh("Border", "Cube", (0, 0.03, 0), (w + 0.3, 0.06, d + 0.3), border),
        mesh("Base", "Cube", (0, 0.05, 0), (w, 0.06, d), color),
    ]


def unlock_pad_address(side):
    """The unlock pad of a lot on `side` of the path (left is -1)."""
    return HOME + ("UnlockPadLeft.prefab" if side < 0 else "UnlockPad.prefab")


def make_unlock_pad(side):
    w, d = 4.4, 3.4
    children = pad_base(w, d, "#1d3557") + progress_fill(0.09, w - 0.4, d - 0.4, "#1d3557", "#ffb703") + [
        node("CoinIcon", (0, 0.1, 0.95), None, 1.1, None, [coin_shape()]),
        # Read from the path two areas ahead, so it stands up and is large; it leans toward the path,
        # clear of its building.
        text("Notice", (-side * 0.6, 0.9, -0.35), 0.9, "#ffffff", FACE_CAMERA, "", 72),
    ]
    write(unlock_pad_address(side), node("UnlockPad", None, None, None, [
        {"type": "UnlockBuildingArea", "buildID": 1, "progressMask": "@Mask", "notice": "@Notice"},
        trigger((w, 1.5, d), (0, 0.75, 0)),
    ], children))


UPGRADE_TEXTS = {"Name": 0.72, "CurValue": 0.6, "NextValue": 0.6, "Cost": 0.7}  # em heights on the nearest pad


def upgrade_text_overrides(index):
    """The farther pads of the row get larger texts, so all of them read about the same size on screen."""
    grow = 1 + 0.07 * index
    # the values row stays: grown, it would run into the price on the far pads
    return {name + ":TextMesh": {"characterSize": round(UPGRADE_TEXTS[name] * grow * 10 / 64, 4)}
            for name in ("Name", "Cost")}


def make_upgrade_pad():
    w, d = 3.4, 3.2
    children = pad_base(w, d, "#2a9d8f") + progress_fill(0.09, w - 0.4, 0.5, "#1d3557aa", GOLD) + [
        node("Arrow", (0, 0.1, 0.55), None, None, None, [
            mesh("Head", "Cube", (0, 0, 0.25), (0.9, 0.05, 0.9), "#ffffff", (0, 45, 0)),
            mesh("Stem", "Cube", (0, 0.01, -0.25), (0.45, 0.06, 0.9), "#ffffff"),
        ]),
        # The name fills the gap to the next pad, facing the camera; the pads stand at the screen's
        # left edge, so it leans toward the path.
        text("Name", (0.9, 0.3, 2.2), UPGRADE_TEXTS["Name"], "#ffffff", FACE_CAMERA, "", 64),
        # sized for six digits side by side (a carry limit of 300000) and a price like "$ 240k/270k"
        text("CurValue", (-0.95, 0.3, 0.2), UPGRADE_TEXTS["CurValue"], "#ffffff", (60, 0, 0), "", 64),
        text("NextValue", (0.95, 0.3, 0.2), UPGRADE_TEXTS["NextValue"], "#ffd166", (60, 0, 0), "", 64),
        text("Cost", (0.2, 0.3, -0.95), UPGRADE_TEXTS["Cost"], "#ffffff", (60, 0, 0), "", 64),
    ]
    # the fill bar sits between the values and the price
    for c in children:
        if c["name"] in ("FillBack", "Mask", "Fill"):
            c["position"][2] = -0.5
    write(HOME + "UpgradePad.prefab", node("UpgradePad", None, None, None, [
        {"type": "UpgradeAreaModel", "abilityType": 1, "textName": "@Name", "textNextValue": "@NextValue",
         "textCurValue": "@CurValue", "textCost": "@Cost", "progressMask": "@Mask"},
        trigger((w, 1.5, d), (0, 0.75, 0)),
    ], children))


def make_skin_pad():
    w, d = 2.6, 2.6
    children = [
        node("Pedestal", (2.6, 0, 0), None, None, [solid((2.4, 2, 2.4), (0, 1, 0))], [
            mesh("Plinth", "Cylinder", (0, 0.3, 0), (2.2, 0.3, 2.2), "#e9ecef"),
            mesh("Top", "Cylinder", (0, 0.62, 0), (1.9, 0.04, 1.9), "#ff9f1c"),
            node("SkinRoot", (0, 0.66, 0), (0, 180, 0)),
        ]),
    ] + pad_base(w, d, "#6d597a") + progress_fill(0.09, w - 0.4, 0.5, "#1d3557aa", "#90e0ef") + [
        node("Lock", (0, 0, 0), None, None, None, [
            mesh("Shackle", "Cylinder", (0, 0.12, 0.45), (0.7, 0.05, 0.7), "#adb5bd"),
            mesh("Body", "Cube", (0, 0.14, 0.1), (0.9, 0.08, 0.7), "#ffd166"),
        ]),
        node("Unlocked", (0, 0, 0), None, None, None, [
            mesh("Ring", "Cylinder", (0, 0.1, 0.3), (1.2, 0.04, 1.2), "#80ed99"),
        ]),
        node("AD", (0.85, 0, 0.85), None, None, None, [
            mesh("Screen", "Cube", (0, 0.15, 0), (0.6, 0.1, 0.45), "#90e0ef"),
            mesh("Play", "Cube", (0, 0.21, 0), (0.2, 0.06, 0.2), "#ffffff", (0, 45, 0)),
        ]),
        text("Cost", (0, 0.3, -0.75), 0.6, "#ffffff", (65, 0, 0), "", 64),
        text("Desc", (0, 0.3, -0.75), 0.5, "#ffffff", (65, 0, 0), "", 64),
        node("ProgressBar", None, None, None, [{"type": "Progress", "progressMask": "@Mask"}]),
    ]
    for c in children:
        if c["name"] in ("FillBack", "Mask", "Fill"):
            c["position"][2] = -0.05
    write(HOME + "SkinPad.prefab", node("SkinPad", None, None, None, [
        {"type": "UnlockSkinAreaModel", "skinID": 1, "goUnlock": "@Unlocked", "goLock": "@Lock", "goAD": "@AD",
         "textCost": "@Cost", "textDesc": "@Desc", "skinRoot": "@Pedestal/SkinRoot", "progress": "@ProgressBar",
         "progressSpeed": 1, "changeSkinTime": 1, "waitTime": 2},
        trigger((w, 1.5, d), (0, 0.75, 0)),
    ], children))


def make_popcorn_machine():
    cells, tm = stack("Stack", (0, 0.1, 0), 5, 5)
    tm["root"] = "@Stack/Cells"
    walls = [
        mesh("Front", "Cube", (0, 0.6, -2.0), (4.1, 1.2, 0.12), "#bde0fecc"),
        mesh("Left", "Cube", (-2.0, 0.6, 0), (0.12, 1.2, 4.1), "#bde0fecc"),
        mesh("Right", "Cube", (2.0, 0.6, 0), (0.12, 1.2, 4.1), "#bde0fecc"),
        mesh("Rail", "Cube", (0, 1.22, -2.0), (4.1, 0.08, 0.16), "#ffffff"),
    ]
    machine = node("Machine", (3.6, 0, 0.2), (0, 90, 0), None, [solid((3.4, 4, 2.8), (0, 2, 0))], [
        mesh("Base", "Cube", (0, 0.8, 0), (3.0, 1.6, 2.4), "#e63946"),
        mesh("Stripe", "Cube", (0, 0.8, -1.21), (3.02, 0.3, 0.02), "#ffffff"),
        mesh("Glass", "Cube", (0, 2.5, 0), (2.8, 1.8, 2.2), "#e6f7ffcc"),
        mesh("Corn", "Sphere", (0, 2.2, 0), (2.3, 1.1, 1.8), "#ffd166"),
        mesh("Corn2", "Sphere", (0.5, 2.6, -0.2), (0.9, 0.7, 0.9), "#fff3c4"),
        mesh("Roof", "Cylinder", (0, 3.55, 0), (3.3, 0.25, 3.3), "#e63946"),
        mesh("Knob", "Sphere", (0, 3.85, 0), (0.5, 0.5, 0.5), "#ffd166"),
        mesh("Chute", "Cube", (0, 0.9, -1.6), (1.2, 0.3, 1.0), "#c1121f", (-20, 0, 0)),
    ])
    write(HOME + "PopcornMachine.prefab", node("PopcornMachine", None, None, None, [
        {"type": "PopcornMachine", "wall": "@Wall", "makeMoneyArea": "@Stack/Cells", "gainTime": 2,
         "makeMoneyInterval": 0.1, "troopMatrix": "@"},
        tm,
        trigger((4.0, 1.5, 4.0), (0, 0.75, 0)),
    ], pad_base(3.8, 3.8, "#ffd166", "#e63946") + [cells, node("Wall", None, None, None, None, walls), machine]))


def make_coin_spot():
    cells, tm = stack("Money", (0, 0.05, 0), 3, 3)
    tm["root"] = "@Money/Cells"
    write(HOME + "RandomCoinSpot.prefab", node("RandomCoinSpot", None, None, None, [
        {"type": "RandomCoinAreaModel", "coin": "@Marker", "troopMatrix": "@", "money": "@Money"},
        tm,
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.2, "center": [0, 0.5, 0]},
    ], [
        node("Marker", None, None, None, None, [
            mesh("Glow", "Cylinder", (0, 0.03, 0), (1.8, 0.02, 1.8), "#fff3c4"),
            node("Float", (0, 1.0, 0), (90, 0, 0), 1.5, None, [coin_shape()]),
        ]),
        cells,
    ]))


# ---------------------------------------------------------------- buildings
# Colours and a roof shape per building; locked buildings stand as scaffolds.
LOOKS = {
    1: ("#ffd166", "#e63946", "Cylinder"), 2: ("#fff3b0", "#ffb703", "Cube"), 3: ("#ffc8dd", "#cdb4db", "Sphere"),
    4: ("#a7c957", "#386641", "Cube"), 5: ("#bde0fe", "#ff8fab", "Sphere"), 6: ("#ffe8d6", "#219ebc", "Cube"),
    7: ("#8ecae6", "#fb8500", "Cylinder"), 8: ("#caffbf", "#ff595e", "Sphere"), 9: ("#ffadad", "#6a4c93", "Cube"),
    10: ("#fdffb6", "#ff70a6", "Cylinder"), 11: ("#d0d1ff", "#3a0ca3", "Cube"), 12: ("#ffd166", "#e63946", "Cylinder"),
}


def house(bid, w, h, d):
    wall, roof, shape = LOOKS[bid]
    roof_scale = (w + 0.6, 1.2, d + 0.6) if shape == "Cube" else (w + 0.4, 1.6, d + 0.4)
    roof_y = h + (0.6 if shape == "Cube" else 0.3)
    return [
        mesh("Walls", "Cube", (0, h / 2, 0), (w, h, d), wall),
        mesh("Roof", shape, (0, roof_y, 0), roof_scale, roof),
        mesh("Door", "Cube", (0, 0.9, -d / 2 - 0.01), (1.2, 1.8, 0.05), "#8d5524"),
        mesh("WindowL", "Cube", (-w / 3, h * 0.62, -d / 2 - 0.01), (0.8, 0.8, 0.05), "#e6f7ff"),
        mesh("WindowR", "Cube", (w / 3, h * 0.62, -d / 2 - 0.01), (0.8, 0.8, 0.05), "#e6f7ff"),
        mesh("Awning", "Cube", (0, 2.05, -d / 2 - 0.4), (w * 0.8, 0.12, 0.8), roof, (-15, 0, 0)),
    ]


def scaffold(w, h, d):
    parts = [mesh("Slab", "Cube", (0, 0.1, 0), (w, 0.2, d), "#ced4da")]
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        parts.append(mesh("Post%d" % i, "Cube", (x * (w / 2 - 0.2), h * 0.4, z * (d / 2 - 0.2)),
                          (0.25, h * 0.8, 0.25), "#b08968"))
    parts.append(mesh("Beam", "Cube", (0, h * 0.8, 0), (w, 0.2, d), "#b08968"))
    parts.append(mesh("Sheet", "Cube", (0, h * 0.45, 0), (w - 0.6, h * 0.7, d - 0.6), "#adb5bd88"))
    return parts


def make_building(row, side, z):
    """One building lot: the view (locked/unlocked models), its unlock pad and its money producer."""
    bid = int(row["nID"])
    w, h, d = (4.6, 3.2, 4.0) if int(row["nlevelLimitNum"]) != -1 else (4.0, 2.8, 3.6)
    face = 90 if side < 0 else -90  # the door faces the path
    cells, tm = stack("Stack", (0, 0.1, 0), 4, 4)
    tm["root"] = "@Unlocked/Producer/Stack/Cells"  # references start at the template's root
    producer = node("Producer", (side * -2.6, 0, -3.2), None, None, [
        {"type": "MakeMoneyBuild", "buildingID": bid, "troopMatrix": "@Unlocked/Producer"},
        tm,
        trigger((3.0, 1.5, 3.0), (0, 0.75, 0)),
    ], pad_base(2.9, 2.9, CREAM, RIM) + [cells])
    unlocked = node("Unlocked", None, None, None, None, [
        node("Model", None, (0, face, 0), None, [solid((w, h, d), (0, h / 2, 0))], house(bid, w, h, d)),
        producer,
    ])
    locked = node("Locked", None, None, None, None, [
        node("Model", None, (0, face, 0), None, [solid((w, h, d), (0, h / 2, 0))], scaffold(w, h, d)),
        {"prefab": unlock_pad_address(side), "name": "UnlockPad", "position": [side * -4.9, 0, 0],
         "overrides": {"UnlockBuildingArea": {"buildID": bid}}},
    ])
    write(HOME + "Building_%d.prefab" % bid, node("Building_%d" % bid, None, None, None, [
        {"type": "BuildingModel", "buildingID": bid, "unlockGo": "@Unlocked", "lockGo": "@Locked",
         "effect": "@UnlockEffect"},
    ], [unlocked, locked, {"prefab": HOME + "UnlockEffect.prefab", "name": "UnlockEffect", "position": [0, h + 0.8, 0]}]))
    return {"prefab": HOME + "Building_%d.prefab" % bid, "name": "Building_%d" % bid,
            "position": [side * 9.5, 0, z]}


# ---------------------------------------------------------------- layout
# Building places: (side, z). Left is -1. Area a spans z 30a-4 .. 30a+26.
PLACES = {1: (1, 15), 2: (-1, 26), 3: (1, 24),
          4: (-1, 33), 5: (1, 46),
          6: (1, 60), 7: (-1, 75), 8: (1, 79),
          9: (-1, 93), 10: (1, 106),
          11: (-1, 121), 12: (1, 138)}
ABILITY_PADS = [(-5.2, 0, 1.5 + 4.4 * i) for i in range(5)]       # kinds 1..5, nearest first
SKIN_PADS = [(-14.0 + 5.2 * i, 0, -8.5) for i in range(6)]        # skins 1..6 in a gallery behind the arrival
MACHINE = (5.2, 0, 4.0)
COIN_SPOTS = [(0, 0, 10), (2.5, 0, 19), (1.5, 0, 29), (6, 0, 31), (0, 0, 38), (-6, 0, 44), (1.5, 0, 52),
              (2, 0, 57), (5, 0, 68), (0, 0, 72), (-5.5, 0, 84), (1, 0, 88), (5.5, 0, 90), (-1.5, 0, 100),
              (0, 0, 112), (-5.5, 0, 114), (2, 0, 118), (5.5, 0, 126), (-2, 0, 132), (0, 0, 144)]
AREA_TINTS = ["#9be08f", "#a8e6a1", "#b5e8a0", "#95d5b2", "#b7e4c7"]


def trees():
    out, i = [], 0
    for z in range(-2, 150, 9):
        for x in (-15.3, 15.3):
            s = 0.8 + ((z * 7 + int(x)) % 5) * 0.1
            out.append(node("Tree%d" % i, (x, 0, z + (2 if x > 0 else 0)), None, None, None, [
                mesh("Trunk", "Cylinder", (0, 0.8 * s, 0), (0.4, 0.8 * s, 0.4), "#8d5524"),
                mesh("Crown", "Sphere", (0, 2.2 * s, 0), (2.0 * s, 2.0 * s, 2.0 * s), "#57cc99" if i % 2 else "#38a3a5"),
            ]))
            i += 1
    return out


def ground():
    parts = [node("Floor", (0, -0.5, 72), None, None, [solid((34, 1, 170), (0, 0, 0))], [])]
    parts.append(mesh("Grass", "Cube", (0, -0.06, 72), (60, 0.04, 200), GRASS))
    for a in range(5):
        parts.append(mesh("Area%d" % a, "Cube", (0, -0.02, 30 * a + 11), (32, 0.04, 30), AREA_TINTS[a]))
    parts.append(mesh("Path", "Cube", (0, 0.005, 70), (4, 0.02, 160), CREAM))
    parts.append(mesh("Gallery", "Cube", (0, 0.004, -8.5), (32, 0.02, 4.2), CREAM))
    parts.append(mesh("Plaza", "Cylinder", (0, 0.008, 2), (10, 0.02, 10), CREAM))
    # fences keep the character in the park
    for name, pos, size in [("FenceL", (-16.5, 0.6, 72), (0.3, 1.2, 170)), ("FenceR", (16.5, 0.6, 72), (0.3, 1.2, 170)),
                            ("FenceBack", (0, 0.6, -12.5), (33, 1.2, 0.3)), ("FenceEnd", (0, 0.6, 156.5), (33, 1.2, 0.3))]:
        parts.append(node(name, pos, None, None, [solid(size, (0, 0, 0))],
                          [mesh("Rail", "Cube", (0, 0, 0), size, "#ffffff")]))
    return node("Ground", None, None, None, None, parts)


def make_scene(buildings, abilities, skins):
    objects = [
        node("Main Camera", (0, 20, -15), (44, 0, 0), None, [
            {"type": "Camera", "fieldOfView": 55, "backgroundColor": "#bfe8ff"},
            {"type": "CameraFollow", "offset": [0, 20, -15]},
        ], tag="MainCamera"),
        ground(),
        {"prefab": HOME + "PopcornMachine.prefab", "name": "PopcornMachine", "position": list(MACHINE)},
    ]
    objects += [make_building(r, *PLACES[int(r["nID"])]) for r in buildings]
    kinds = sorted({int(r["nType"]) for r in abilities})
    for i, (kind, pos) in enumerate(zip(kinds, ABILITY_PADS)):
        overrides = {"UpgradeAreaModel": {"abilityType": kind}}
        if i:
            overrides.update(upgrade_text_overrides(i))
        objects.append({"prefab": HOME + "UpgradePad.prefab", "name": "UpgradePad_%d" % kind, "position": list(pos),
                        "overrides": overrides})
    for row, pos in zip(skins, SKIN_PADS):
        sid = int(row["nID"])
        objects.append({"prefab": HOME + "SkinPad.prefab", "name": "SkinPad_%d" % sid, "position": list(pos),
                        "overrides": {"UnlockSkinAreaModel": {"skinID": sid}}})
    spots = [{"prefab": HOME + "RandomCoinSpot.prefab", "name": "Spot%d" % i, "position": list(p)}
             for i, p in enumerate(COIN_SPOTS)]
    objects.append(node("RandomCoins", None, None, None, [
        {"type": "RandomCoinAreaMgr", "firstCoinInterval": 6, "makeCoinInterval": 12, "afterPickUpInterval": 8,
         "radius": 14, "maxCoinNum": 3}], spots))
    objects.append(node("Trees", None, None, None, None, trees()))
    objects += [{"prefab": p} for p in EXTRA_PREFABS]
    write("Assets/Scenes/Pack/Home.scene", {"name": "Home", "objects": objects})


def main():
    buildings = table("CSVBuildingUnlock")
    abilities = table("CSVAbilityLevel")
    skins = table("CSVSkinConfig")
    assert len(SKIN_PADS) >= len(skins) and all(int(r["nID"]) in PLACES for r in buildings)
    make_money()
    make_max_fx()
    make_unlock_effect()
    make_unlock_pad(1)
    make_unlock_pad(-1)
    make_upgrade_pad()
    make_skin_pad()
    make_popcorn_machine()
    make_coin_spot()
    make_scene(buildings, abilities, skins)


if __name__ == "__main__":
    main()
