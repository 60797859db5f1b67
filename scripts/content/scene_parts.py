"""Object builders shared by the home content generators: a scene/prefab node and a coloured primitive."""

import csv
import json
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, tag=None):
    o = {"name": name}
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale] if isinstance(scale, (list, tuple)) else scale
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(name, shape, pos, scale, color, rot=None):
    return node(name, pos, rot, scale, [{"type": "MeshRenderer", "mesh": shape, "material": {"color": color}}])


def write(address, obj):
    """Writes a content file by its address below content/."""
    path = os.path.join(CONTENT, address)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def table(name):
    with open(os.path.join(CONTENT, "tables", name + ".csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    head = rows[3]
    return [dict(zip(head, r)) for r in rows[4:] if r]
