"""Object builders shared by the home content generators: a scene/prefab node and a coloured primitive."""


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
