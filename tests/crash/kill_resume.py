#!/usr/bin/env python3
"""Plays levels through `orbix drive` and SIGKILLs the process at random moments, then
relaunches on the same data folder and checks what survived: progress never goes back,
coins and rockets are neither lost nor gained beyond what the interrupted command could
have given, and every relaunch reaches a board with a cube that can leave.

Usage: kill_resume.py --orbix build/app/orbix --resources build/resources [--kills 40] [--seed 1]
"""

import argparse
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

RESULT = "PanelPopGameComplete"
NEXT = "PanelPopGameComplete/PanelBase/ImgBaseUI/ImgPopBg/CompleteHolder/BtnNext"
# Pop-ups that can cover the board, and the button that answers each (None: closes itself).
POPUPS = {
    RESULT: NEXT,
    "PanelPopTutorialStep": "PanelPopTutorialStep/PanelBase/ImgBaseUI/BtnTap",
    "PanelPopDailySginin": "PanelPopDailySginin/PanelBase/ImgBaseUI/ImgPopBg/BtnClaim",
    "PanelPopGetCoin": None,
}
ANSWER_TIMEOUT = 20.0


class Failure(Exception):
    pass


class Driver:
    """One `orbix drive` process; commands answered one JSON line each."""

    def __init__(self, orbix, data_dir, resources):
        self.proc = subprocess.Popen(
            [orbix, "drive", "--data-dir", data_dir, "--resources", resources],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.buffer = b""

    def send(self, command):
        self.proc.stdin.write((json.dumps(command) + "\n").encode())
        self.proc.stdin.flush()

    def read_answer(self, timeout=ANSWER_TIMEOUT):
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no answer within %.0f s" % timeout)
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def cmd(self, command):
        self.send(command)
        answer = self.read_answer()
        if answer is None:
            raise Failure("driver exited on %s" % json.dumps(command))
        return answer

    def must(self, command):
        answer = self.cmd(command)
        if not answer.get("ok"):
            raise Failure("%s failed: %s" % (json.dumps(command), answer))
        return answer

    def kill(self):
        """SIGKILL; answers are the commands that completed before the kill."""
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        rest = self.buffer + self.proc.stdout.read()
        self.proc.stdin.close()
        self.proc.stdout.close()
        return [json.loads(line) for line in rest.split(b"\n") if line.strip()]

    def close(self):
        if self.proc.poll() is None:
            self.kill()


def top_popup(state):
    for panel in reversed(state.get("panels") or []):
        if panel in POPUPS:
            return panel
    return None


def next_action(driver, state, rng):
    """The command a player would give next, or None when only time helps."""
    popup = top_popup(state)
    if popup:
        button = POPUPS[popup]
        return {"cmd": "click", "path": button} if button else None
    if state.get("mode") == "Level" and state.get("state") == "Playing":
        cells = driver.must({"cmd": "movable"})["cells"]
        if cells:
            return {"cmd": "tap", "cell": rng.choice(cells)}
    return None


def counters(state):
    return {k: state[k] for k in ("TotalNowLevel", "TotalHighestLevel", "coins", "rockets")}


def reach_playable(driver, life):
    """Steps and answers pop-ups until a cube can leave; the state then."""
    for _ in range(60):
        state = driver.must({"cmd": "state"})
        popup = top_popup(state)
        if popup and POPUPS[popup]:
            driver.cmd({"cmd": "click", "path": POPUPS[popup]})
        elif state.get("mode") == "Level" and state.get("state") == "Playing":
            if driver.must({"cmd": "movable"})["cells"]:
                return state
        driver.must({"cmd": "step", "seconds": 0.25})
    raise Failure("relaunch %d never reached a board with a movable cube; last state %s" % (life, counters(state)))


def status_value(driver, key):
    return driver.must({"cmd": "status", "key": key})["value"]


def run(args):
    rng = random.Random(args.seed)
    data_dir = tempfile.mkdtemp(prefix="orbix-crash-")
    started = time.monotonic()
    # The largest gain one completed command was seen to give; an interrupted command may
    # have given as much, never more.
    max_gain = {"coins": 0, "rockets": 0}
    best = {"TotalNowLevel": 1, "TotalHighestLevel": 1}
    last = None
    pending = None
    kills = unanswered = 0
    try:
        life = 0
        while kills < args.kills:
            driver = Driver(args.orbix, data_dir, args.resources)
            try:
                # The status store is read from the folder before the app starts.
                for key in best:
                    value = status_value(driver, key)
                    if value < best[key]:
                        raise Failure("relaunch %d: %s went back from %d to %d" % (life, key, best[key], value))
                driver.must({"cmd": "launch"})
                state = reach_playable(driver, life)
                now = counters(state)
                if last is not None:
                    for key in ("coins", "rockets"):
                        gain = now[key] - last[key]
                        allowed = max_gain[key] if pending else 0
                        if gain < 0 or gain > allowed:
                            raise Failure("relaunch %d: %s %d -> %d across a kill during %s (a completed command "
                                          "gave at most %d)" % (life, key, last[key], now[key],
                                                                json.dumps(pending), max_gain[key]))
                last = now
                # The first lives play without kills so the gain bound has seen a win.
                calibrating = best["TotalHighestLevel"] < args.warmup_levels
                actions = 10**6 if calibrating else rng.randint(1, 25)
                pending = None
                for _ in range(actions):
                    if calibrating and state["TotalHighestLevel"] >= args.warmup_levels:
                        break
                    action = next_action(driver, state, rng) or {"cmd": "step", "seconds": rng.choice((0.1, 0.3, 0.6))}
                    # A click or tap the game refuses (a pop-up still fading in) is answered, not fatal.
                    answer = driver.cmd(action)
                    if action["cmd"] == "step" and not answer.get("ok"):
                        raise Failure("%s failed: %s" % (json.dumps(action), answer))
                    state = driver.must({"cmd": "state"})
                    now = counters(state)
                    for key in max_gain:
                        max_gain[key] = max(max_gain[key], now[key] - last[key])
                    for key in best:
                        if now[key] < best[key]:
                            raise Failure("%s went back from %d to %d after %s" % (key, best[key], now[key], action))
                        best[key] = now[key]
                    last = now
                if calibrating:
                    driver.close()
                    life += 1
                    continue
                # The kill lands while a command that changes the game may be running.
                pending = next_action(driver, state, rng) or {"cmd": "step", "seconds": rng.choice((0.3, 1.0, 2.0))}
                driver.send(pending)
                time.sleep(rng.uniform(0.0, 0.012))
                answers = driver.kill()
                kills += 1
                if answers:
                    pending = None if answers[-1].get("ok") is False else pending
                else:
                    unanswered += 1
                life += 1
            finally:
                driver.close()
        elapsed = time.monotonic() - started
        print("kill_resume: %d kills (%d mid-command), levels %d -> %d, coins %d, rockets %d, max gain per command "
              "%s, %.1f s" % (kills, unanswered, 1, best["TotalHighestLevel"], last["coins"], last["rockets"],
                              max_gain, elapsed))
        if best["TotalHighestLevel"] <= args.warmup_levels:
            raise Failure("no level was won after the warm-up: the run checked nothing about progress")
        return 0
    except Failure as e:
        print("kill_resume FAILED (seed %d, data folder kept at %s): %s" % (args.seed, data_dir, e), file=sys.stderr)
        data_dir = None
        return 1
    finally:
        if data_dir:
            shutil.rmtree(data_dir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--orbix", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--kills", type=int, default=40)
    parser.add_argument("--seed", type=int, default=int(os.environ.get("ORBIX_CRASH_SEED", "1")))
    parser.add_argument("--warmup-levels", type=int, default=3,
                        help="levels played without kills first, so a win's reward is known")
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
