"""Code run in an interpreter of its own, so that a crash there fails one test instead of ending
the test run, and so that the module is imported afresh."""
import subprocess
import sys


def run_code(code, cwd="/", check=False, timeout=None):
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, cwd=cwd,
                          check=check, timeout=timeout)
