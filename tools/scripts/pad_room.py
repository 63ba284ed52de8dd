#!/usr/bin/env python3
"""pad_room.py ROOM...: gives each room the margin places.py's MARGINS sets.

Rewrites content/maps/room<k>.map with the room framed by its margin and
moves everything the room's level files place by the change of the margin's
left and top, so the room keeps its shape inside the larger map:
- room<k>.lvl: every record's x= and y=, a zone's outer= corner (box=,
  foot=, inner= and a spawner's trigger= are relative and stay), where a
  door puts the hero (p4= p5=, unless both are 0);
- room<k>.evs: cameraAt, cameraCentre, place (a negative value keeps what
  is there and stays), placeExact, moveTo (-1 stays) and an effect's world x.
The map's "; margin" line says which margin the level files count in, so a
second run moves nothing. Run from the repository root.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import places  # noqa: E402

MAPS = "content/maps"
LEVELS = "content/levels"
TILE = 32


def margin_of(map_text):
    found = re.search(r"^; margin (\d+) (\d+) (\d+) (\d+)$", map_text, re.M)
    return tuple(int(v) for v in found.groups()) if found else (0, 0, 0, 0)


def shift_level(text, dx, dy):
    """The .lvl text with its absolute positions moved."""
    def word(match):
        name, value = match.group(1), match.group(2)
        if name in ("x", "y"):
            return f"{name}={int(value) + (dx if name == 'x' else dy)}"
        parts = value.split(",")
        parts[0], parts[1] = str(int(parts[0]) + dx), str(int(parts[1]) + dy)
        return f"{name}={','.join(parts)}"

    def door_target(match):
        # Where a door puts the focus character; 0, 0 is nowhere.
        x, y = int(match.group(1)), int(match.group(2))
        return f"p4={x + dx} p5={y + dy}" if x >= 1 or y >= 1 else match.group(0)

    out, record = [], ""
    for line in text.split("\n"):
        if line.lstrip().startswith("#"):
            out.append(line)
            continue
        if line and not line[0].isspace():
            record = line.split()[0]
        if record == "effect":
            raise SystemExit("a level effect record: its world x is not known to this script")
        line = re.sub(r"(?<![\w.])(x|y|outer)=(-?\d+(?:,-?\d+)*)\b", word, line)
        if record == "door":
            line = re.sub(r"\bp4=(-?\d+) p5=(-?\d+)\b", door_target, line)
        out.append(line)
    return "\n".join(out)


# Operand positions (after the command's name) that are world positions, and
# whether a negative value there means "keep" and stays.
SCRIPT_POSITIONS = {
    "cameraAt": {"x": (0, "x", True), "y": (1, "y", True)},
    "cameraCentre": {"x": (0, "x", True), "y": (1, "y", True)},
    "place": {"x": (0, "x", True), "y": (1, "y", True)},
    "placeExact": {"x": (0, "x", False), "y": (1, "y", False)},
    "moveTo": {"x": (1, "x", True), "y": (2, "y", True)},
    "effect": {"b": (3, "x", False)},
}
SCRIPT_OPERANDS = {
    "cameraAt": ["x", "y"], "cameraCentre": ["x", "y"], "place": ["x", "y"], "placeExact": ["x", "y"],
    "moveTo": ["actor", "x", "y", "speedX", "speedY"], "effect": ["sprite", "anim", "a", "b", "top"],
}


def shift_command(command, dx, dy):
    words = command.split()
    if not words or words[0] not in SCRIPT_POSITIONS:
        return command
    name, operands, positions = words[0], SCRIPT_OPERANDS[words[0]], SCRIPT_POSITIONS[words[0]]
    # Operands by position, then by name (name=value or name value).
    values, i, k = {}, 1, 0
    while i < len(words):
        w = words[i]
        if "=" in w:
            values[w.split("=")[0]] = i
        elif w in operands and i + 1 < len(words):
            i += 1
            values[w] = i
        else:
            values[operands[k]] = i
            k += 1
        i += 1
    for operand, (_, axis, keep_negative) in positions.items():
        if operand not in values:
            continue
        at = values[operand]
        prefix, _, value = words[at].rpartition("=")
        number = int(value, 0)
        if keep_negative and number < 0:
            continue
        number += dx if axis == "x" else dy
        words[at] = (prefix + "=" if prefix else "") + str(number)
    # The command's own spacing is plain single spaces in our scripts.
    return " ".join(words)


def shift_script(text, dx, dy):
    out = []
    for line in text.split("\n"):
        keyframe = re.match(r"(\s*at\s+[\d.]+:\s*)(.*)$", line)
        if not keyframe or line.lstrip().startswith("#"):
            out.append(line)
            continue
        commands = [shift_command(c.strip(), dx, dy) for c in keyframe.group(2).split(";")]
        out.append(keyframe.group(1) + "; ".join(commands))
    return "\n".join(out)


def pad(k):
    map_path = f"{MAPS}/room{k}.map"
    with open(map_path, encoding="utf-8") as f:
        old = margin_of(f.read())
    tiles, grid = places.build(k)
    new = getattr(grid, "margin", (0, 0, 0, 0))
    dx, dy = (new[0] - old[0]) * TILE, (new[1] - old[1]) * TILE
    with open(map_path, "w", encoding="utf-8") as f:
        f.write(grid.text(f"{k + 1}: {places.PLACES[k]}", tiles.number))
    for suffix, shift in (("lvl", shift_level), ("evs", shift_script)):
        path = f"{LEVELS}/room{k}.{suffix}"
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(shift(text, dx, dy))
    print(f"room {k}: margin {old} -> {new}: level files moved by {dx}, {dy} px")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    for room in sys.argv[1:]:
        pad(int(room))
