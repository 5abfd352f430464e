#!/usr/bin/env python3
"""Plays levels through `orbix drive` and SIGKILLs the process at random moments, then
relaunches on the same data folder and checks what survived: progress never goes back,
coins and rockets are neither lost nor gained beyond what the interrupted command could
have given, and every relaunch reaches a board with a cube that can leave (or a special
block to tap).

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
REWARD_TEXT = "PanelPopGameComplete/PanelBase/ImgBaseUI/ImgPopBg/CompleteHolder/ContentHolder/UIGoldHolder/TextCoinGet"
# Pop-ups that can cover the board, and the button that answers each (None: closes itself).
POPUPS = {
    RESULT: NEXT,
    "PanelPopTutorialStep": "PanelPopTutorialStep/PanelBase/ImgBaseUI/BtnTap",
    "PanelPopDailySginin": "PanelPopDailySginin/PanelBase/ImgBaseUI/ImgPopBg/BtnClaim",
    "PanelPopGetCoin": None,
    "PanelPopReward3D": "PanelPopReward3D/PanelBase/ImgBaseUI/ImgPopBg/ContinueGroup/ContinueBtnText",
}
# Glass blocks and the gift box: tapped, they open the reward panel instead of leaving.
SPECIAL_KINDS = (7, 8, 9, 10)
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
        cells = driver.must({"cmd": "movable"})["cells"] or specials(state)
        if cells:
            return {"cmd": "tap", "cell": rng.choice(cells)}
    return None


def specials(state):
    return [entry["p"] for entry in state.get("board") or [] if entry["t"] in SPECIAL_KINDS]


def shown_reward(driver, state):
    """The coins the open result panel offers for "next" (0 when none is open)."""
    if RESULT not in (state.get("panels") or []):
        return 0
    answer = driver.cmd({"cmd": "ui", "path": REWARD_TEXT})
    digits = "".join(c for c in (answer.get("text") or "") if c.isdigit())
    return int(digits) if answer.get("ok") and answer.get("active") and digits else 0


def with_focus_loss(action, rng):
    """Now and then the player leaves the app first, which saves the level in progress."""
    if rng.random() < 0.15:
        return [{"cmd": "focus", "value": False}, {"cmd": "focus", "value": True}, action]
    return [action]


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
            if driver.must({"cmd": "movable"})["cells"] or specials(state):
                return state
        driver.must({"cmd": "step", "seconds": 0.25})
    raise Failure("relaunch %d never reached a board with a movable cube or special block; last state %s, "
                  "board %s" % (life, counters(state), state.get("board")))


def status_value(driver, key):
    return driver.must({"cmd": "status", "key": key})["value"]


def run(args):
    rng = random.Random(args.seed)
    # A killed process leaves its writes in the page cache, so tmpfs loses nothing a disk
    # would keep here, and it spares the ~30 fsyncs of every launch.
    scratch = "/dev/shm" if os.path.isdir("/dev/shm") else None
    data_dir = tempfile.mkdtemp(prefix="orbix-crash-", dir=scratch)
    started = time.monotonic()
    # The largest gain one completed command gave outside the result panel's own grant; an
    # interrupted command may have given as much (plus the offered reward), never more.
    max_gain = {"coins": 0, "rockets": 0}
    offered = 0
    best = {"TotalNowLevel": 1, "TotalHighestLevel": 1}
    last = None
    pending = None
    kills = unanswered = 0
    # Seconds per command, so a kill's delay can fall anywhere inside its batch.
    round_trip = 0.0005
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
                # Compared before any pop-up is answered: a daily claim is a gain of its own.
                now = counters(driver.must({"cmd": "state"}))
                if last is not None:
                    for key in ("coins", "rockets"):
                        gain = now[key] - last[key]
                        if offered and key == "coins":
                            ok = gain in (0, offered)
                        else:
                            ok = 0 <= gain <= (max_gain[key] if pending else 0)
                        if not ok:
                            raise Failure("relaunch %d: %s %d -> %d across a kill during %s (the result panel "
                                          "offered %d; other commands gave at most %d)" % (
                                              life, key, last[key], now[key], json.dumps(pending), offered,
                                              max_gain[key]))
                state = reach_playable(driver, life)
                last = counters(state)
                # The first lives play without kills so the gain bound has seen a win.
                calibrating = best["TotalHighestLevel"] < args.warmup_levels
                actions = 10**6 if calibrating else rng.randint(5, 80)
                pending = None
                for _ in range(actions):
                    if calibrating and state["TotalHighestLevel"] >= args.warmup_levels:
                        break
                    offered = shown_reward(driver, state)
                    action = next_action(driver, state, rng) or {"cmd": "step", "seconds": rng.choice((0.1, 0.3, 0.6))}
                    # A click or tap the game refuses (a pop-up still fading in) is answered, not fatal.
                    sent = time.monotonic()
                    for command in with_focus_loss(action, rng)[:-1]:
                        driver.must(command)
                    answer = driver.cmd(action)
                    round_trip = 0.9 * round_trip + 0.1 * (time.monotonic() - sent)
                    if action["cmd"] == "step" and not answer.get("ok"):
                        raise Failure("%s failed: %s" % (json.dumps(action), answer))
                    if action["cmd"] != "step":
                        # Animations (coins flying in, cubes leaving) need time to finish.
                        driver.must({"cmd": "step", "seconds": rng.choice((0.05, 0.1, 0.2))})
                    state = driver.must({"cmd": "state"})
                    now = counters(state)
                    # A repeated "next" while the coins fly in is answered but grants nothing.
                    claimed = offered if action.get("path") == NEXT and now["coins"] - last["coins"] == offered else 0
                    for key in max_gain:
                        gain = now[key] - last[key] - (claimed if key == "coins" else 0)
                        max_gain[key] = max(max_gain[key], gain)
                    for key in best:
                        if now[key] < best[key]:
                            raise Failure("%s went back from %d to %d after %s" % (key, best[key], now[key], action))
                        best[key] = now[key]
                    last = now
                if calibrating:
                    driver.close()
                    life += 1
                    continue
                # The kill lands inside a batch of commands sent at once, so it can hit any
                # of them mid-way. With the result panel open the batch claims its reward:
                # afterwards the coins have grown by exactly that reward or not at all.
                offered = shown_reward(driver, state)
                if offered:
                    batch = [{"cmd": "click", "path": NEXT}]
                    batch += [{"cmd": "step", "seconds": 0.2} for _ in range(rng.randint(1, 20))]
                else:
                    cells = driver.must({"cmd": "movable"})["cells"] if state.get("state") == "Playing" else []
                    rng.shuffle(cells)
                    batch = []
                    for cell in cells[:rng.randint(1, 30)]:
                        batch += with_focus_loss({"cmd": "tap", "cell": cell}, rng)
                        batch.append({"cmd": "step", "seconds": rng.choice((0.05, 0.3))})
                    batch = batch or [{"cmd": "step", "seconds": 1.0}]
                for command in batch:
                    driver.send(command)
                time.sleep(rng.uniform(0.0, round_trip * len(batch)))
                answers = driver.kill()
                kills += 1
                pending = batch
                if len(answers) < len(batch):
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
        if unanswered == 0:
            raise Failure("every kill landed after its batch had finished: nothing was interrupted")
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
