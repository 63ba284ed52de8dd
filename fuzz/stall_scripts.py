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
"""
import struct
from pathlib import Path

CORPUS = Path(__file__).resolve().parent / "corpus"
FARTHEST = 32767  # tenths
TRACKS = 127
PLAY = 64  # cutscene id s16, tenths s16, background, loop


def keyframe(tenths, commands=b"", count=0):
    return struct.pack("<hB", tenths, count) + commands


def script(loop):
    tracks = b""
    for t in range(TRACKS):
        first = keyframe(0, struct.pack("<BhhBB", PLAY, 1, FARTHEST, 0, loop), 1) if t == 0 else keyframe(0)
        tracks += struct.pack("<bbh", 0, 0, 2) + first + keyframe(FARTHEST)
    return struct.pack("<BhB", 1, 1, TRACKS) + tracks


def main():
    records = (CORPUS / "level_records" / "data_bar_room0").read_bytes()
    for name, loop in (("stall_chain", 0), ("stall_chain_looping", 1)):
        block = script(loop)
        (CORPUS / "event_script" / name).write_bytes(block)
        (CORPUS / "room" / name).write_bytes(struct.pack("<H", len(records)) + records + block)
        print("%s: %d bytes" % (name, len(block)))


if __name__ == "__main__":
    main()
