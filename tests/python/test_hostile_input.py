"""Every public callable of _Math, with hostile arguments, ends with a result or a Python
exception: never a signal, never a hang. The calls run in batches, each in a fresh interpreter
(hostile_sweep.py); a batch that dies is resumed after the call that killed it, so one run
names every such call."""
import json
import pathlib
import subprocess
import sys

import pytest

TESTS = pathlib.Path(__file__).resolve().parent
BATCHES = 4
# Only catches a call that never returns; the whole sweep takes far less.
WATCHDOG_SECONDS = 300

# Calls that run for as long as they are asked to, left out of the batches: Integrate by stepper
# type binds a new stepper to the plausible system, and an end time of 2**31, 2**64 or 1e300
# with the plausible step asks for 4e9 steps or more, each recorded by the observer.
LONG_RUNS = [r"^_Math\.ODEIntegration\.Integrate#[12]\(~, ~, ~, (2\*\*31|2\*\*64|1e300), "]


def run_batch(progress, batch, start=0):
    """Runs one batch from the start-th call on: (completed, calls, crashed call or None)."""
    command = [sys.executable, "hostile_sweep.py", str(batch), str(BATCHES), str(progress), json.dumps(LONG_RUNS),
               str(start)]
    try:
        out = subprocess.run(command, cwd=TESTS, capture_output=True, text=True, timeout=WATCHDOG_SECONDS)
    except subprocess.TimeoutExpired:
        out = None
    if out is not None and out.returncode == 0 and "swept " in out.stdout:
        return True, int(out.stdout.rsplit("swept ", 1)[1].split()[0]), None
    number, label = progress.read_text().split("\t", 1)
    how = "no return" if out is None else f"exit {out.returncode}: {out.stderr[-400:]}"
    return False, int(number), f"{label} ({how})"


@pytest.mark.parametrize("batch", range(BATCHES))
def test_hostile_arguments_end_in_result_or_exception(batch, tmp_path):
    progress, crashes, start = tmp_path / "progress", [], 0
    while True:
        completed, number, crash = run_batch(progress, batch, start)
        if completed:
            break
        crashes.append(crash)
        start = number
    assert number > 0
    assert crashes == [], "\n".join(crashes)
