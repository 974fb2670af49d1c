"""SIGINT, SIGTERM and SIGHUP end a run as a quit does: exit code 0, progress saved.

Usage: signals_save.py STUNTBIKE WORK_DIR
"""
import os
import shutil
import signal
import subprocess
import sys
import time

exe, work = sys.argv[1], sys.argv[2]
failed = False
for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    data = os.path.join(work, sig.name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    log = os.path.join(data, "run.log")
    game = subprocess.Popen([exe, "--headless", "--frames", "100000000", "--data-dir", data,
                             "--log", log], stderr=subprocess.DEVNULL)
    # Wait until the run is under way, then a few frames more.
    deadline = time.time() + 60
    while time.time() < deadline and not (
            os.path.exists(log) and "Starting" in open(log, errors="replace").read()):
        time.sleep(0.05)
    time.sleep(0.5)
    game.send_signal(sig)
    try:
        code = game.wait(timeout=60)
    except subprocess.TimeoutExpired:
        game.kill()
        code = "no end"
    stored = subprocess.run([exe, "--data-dir", data, "--print-pref", "prefsData"],
                            capture_output=True, text=True).stdout
    # The launch was counted in memory at the first frame; only a save at the end stores it.
    saved = '"session_Count":1,' in stored
    if code != 0 or not saved:
        print(f"{sig.name}: exit {code}, launch count saved: {saved}")
        failed = True
sys.exit(1 if failed else 0)
