#!/usr/bin/env python3
"""Writes the hand-made event scripts that once held the game for seconds,
as seeds of the event-script and room targets (CI replays them within the
per-input time-out):

    fuzz/stall_scripts.py

stall_chain: cutscene 1 of 127 tracks, each with a keyframe 3276.7 s away;
its first track starts cutscene 1 again fast-forwarded that far, so every
start of the chain (8 deep) fast-forwards every track up to 52,850 steps.
stall_chain_looping: the same start looping, so that it happens again
every frame. The room target's seeds put them behind room 0's level
records (fuzz/corpus/level_records/data_bar_room0), whose start action
plays cutscene 1.
stall_chain_triggers (room target only): room 0's level records and 1,900
area triggers whose box covers the whole room, each starting such a chain
(as cutscene 2, so that room 0's start action finds nothing to play and the
triggers are live): every one of them fires in the first frame.
"""
import struct
from pathlib import Path

CORPUS = Path(__file__).resolve().parent / "corpus"
FARTHEST = 32767  # tenths
TRACKS = 127
PLAY = 64  # cutscene id s16, tenths s16, background, loop
AREA_TRIGGER = 81
TRIGGERS = 1900
FIRST_TRIGGER_ID = 2000
NO_SPRITE = 100  # slot 116: past the sprite table, so nothing is drawn
ROOM_INPUT_CAP = 64 << 10  # room_fuzz ignores larger inputs


def keyframe(tenths, commands=b"", count=0):
    return struct.pack("<hB", tenths, count) + commands


def script(loop, cutscene=1):
    tracks = b""
    for t in range(TRACKS):
        first = keyframe(0, struct.pack("<BhhBB", PLAY, cutscene, FARTHEST, 0, loop), 1) if t == 0 else keyframe(0)
        tracks += struct.pack("<bbh", 0, 0, 2) + first + keyframe(FARTHEST)
    return struct.pack("<BhB", 1, cutscene, TRACKS) + tracks


def area_trigger(actor_id, cutscene):
    # id, x, y, active, p0, box.w, box.h, action, activate, deactivate, kill,
    # box.x, box.y, sprite, anim, repeat, cutscene (game/world/LevelRecordFormat.h)
    return struct.pack("<BHhhBBhhhhhhhhhhbh", AREA_TRIGGER, actor_id, 0, 0, 1, 0, 32000, 32000, 0, 0, 0, 0,
                       -16000, -16000, NO_SPRITE, 0, 0, cutscene)


def room_input(records, block):
    data = struct.pack("<H", len(records)) + records + block
    assert len(data) <= ROOM_INPUT_CAP, len(data)
    return data


def main():
    records = (CORPUS / "level_records" / "data_bar_room0").read_bytes()
    for name, loop in (("stall_chain", 0), ("stall_chain_looping", 1)):
        block = script(loop)
        (CORPUS / "event_script" / name).write_bytes(block)
        (CORPUS / "room" / name).write_bytes(room_input(records, block))
        print("%s: %d bytes" % (name, len(block)))
    triggers = b"".join(area_trigger(FIRST_TRIGGER_ID + k, 2) for k in range(TRIGGERS))
    seed = room_input(records + triggers, script(0, 2))
    (CORPUS / "room" / "stall_chain_triggers").write_bytes(seed)
    print("stall_chain_triggers: %d bytes" % len(seed))


if __name__ == "__main__":
    main()
