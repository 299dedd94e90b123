"""Code run in an interpreter of its own, so that a crash there fails one test instead of ending
the test run, and so that the module is imported afresh."""
import os
import subprocess
import sys
import textwrap


def run_code(code, cwd="/", check=False, timeout=None):
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, cwd=cwd,
                          check=check, timeout=timeout)


def run_checked(code, cwd="/", timeout=None):
    """run_code, failing the test with what the interpreter wrote unless it ended normally."""
    out = run_code(code, cwd=cwd, timeout=timeout)
    assert out.returncode == 0, out.stderr + out.stdout
    return out


# The smallest thread stack the module is made for: every limit it sets on names, chains and
# nesting holds on a thread started after threading.stack_size(MINIMUM_STACK). A Debug build
# under AddressSanitizer takes some twenty times the stack for the same work, so the tests
# give its threads more: what they check there is that nothing recurses without a bound.
MINIMUM_STACK = 256 * 1024
SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
TEST_STACK = 64 * MINIMUM_STACK if SANITIZED else MINIMUM_STACK


def run_on_small_stack(body, timeout=300):
    """Runs the code of body, a function body that may return a value, on a thread of
    TEST_STACK bytes in a fresh interpreter; gives back the completed process, whose stdout
    holds repr of the value or of the exception raised."""
    code = "\n".join([
        "import threading",
        "def body():",
        textwrap.indent(textwrap.dedent(body), "    "),
        "out = []",
        "def run():",
        "    try:",
        "        out.append(repr(body()))",
        "    except Exception as error:",
        "        out.append(repr(error))",
        f"threading.stack_size({TEST_STACK})",
        "thread = threading.Thread(target=run)",
        "thread.start()",
        "thread.join()",
        "print(out[0])",
    ])
    return run_code(code, timeout=timeout)
