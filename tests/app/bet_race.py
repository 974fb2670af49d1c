#!/usr/bin/env python3
"""Bet races (mode 4) ridden headless to the end and checked on their run reports: the
autopilot beating the opponent, a player who only brakes losing to it, the opponent's name and
country as the search stored them, and the run-only mode leaving the stored selection alone.

Usage: bet_race.py STUNTBIKE WORK_DIR
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys

exe, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)


def ride(name, *args, stored=None):
    data = os.path.join(work, name)
    os.makedirs(data)
    if stored:  # what the opponent search leaves in the preference store (the game's schema)
        db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
        db.executescript(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
            "PRAGMA application_id = 1396853584; PRAGMA user_version = 1;")
        for key, value in stored.items():
            row = (key, 1, value) if isinstance(value, int) else (key, 3, value.encode())
            db.execute("INSERT INTO prefs VALUES (?, ?, ?)", row)
        db.commit()
        db.close()
    report = data + ".json"
    subprocess.run([exe, "--headless", "--frame-time", "0.02", "--data-dir", data,
                    "--report", report, *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)
    with open(report) as f:
        return json.load(f), data


def events(r):
    return [e["name"] for e in r["analytics"]]


def check_track(o):
    track = o["track"]
    assert len(track) >= 5, track
    assert track[0]["time"] == 0, track[0]
    assert all(b["time"] > a["time"] for a, b in zip(track, track[1:])), track
    assert all(s["distance"] >= 0 for s in track), track


# The autopilot against the slowest rival on desert level 3: the player crosses first.
r, data = ride("won", "--level", "desert:3", "--mode", "4", "--autopilot", "--seed", "5",
               "--frames", "3600", stored={"AIName": "Kestrel", "AICountryIndex": 7})
o = r["opponent"]
assert r["selection"]["mode"] == 4, r["selection"]
assert r["won"], r["won"]
assert o["race_decided"] and o["player_won"], o
assert o["name"] == "Kestrel" and o["country"] == 7, o
assert o["template"]["number"] in range(4), o["template"]
assert not o["finished"] or o["finish_time"] > r["play_time"], (o["finish_time"], r["play_time"])
assert "player_win" in events(r) and "player_lose" not in events(r), events(r)
check_track(o)
# The mode was for this run only: the stored selection is still the easy mode's.
shown = subprocess.run([exe, "--data-dir", data, "--print-pref", "prefsData"], check=True,
                       capture_output=True, text=True, timeout=60).stdout
assert json.loads(shown)["lastSelectedMode"] == 1, shown[:200]

# A player who holds the brake from the start: the opponent rides to the finish and wins, is
# ahead in every figure after the start, and is switched off after its finish.
r, _ = ride("braked", "--level", "desert:1", "--mode", "4", "--frames", "3600",
            "--input", os.path.join(os.path.dirname(os.path.abspath(__file__)), "data",
                                    "brake_only.txt"))
o = r["opponent"]
assert not r["won"], r["won"]
assert o["finished"] and o["finish_time"] > 20, o
assert o["race_decided"] and not o["player_won"], o
assert o["name"] == "RIVAL", o["name"]
assert all(s["leading"] for s in o["track"][1:]), o["track"]
assert o["track"][-1]["distance"] > 100, o["track"][-1]
check_track(o)

# Another mode has no opponent and no section for it.
r, _ = ride("easy", "--level", "desert:1", "--frames", "200")
assert "opponent" not in r, r.get("opponent")
assert r["selection"]["mode"] == 1, r["selection"]
print("bet races ok")
