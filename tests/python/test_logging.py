import re
import textwrap
import weakref
from pathlib import Path

import pytest

import _Math
import _MathTestSibling as sib
from fresh_interpreter import run_code

SIBLING_DIR = str(Path(sib.__file__).resolve().parent)
LEVELS = ["debug", "info", "warning", "error", "critical"]
RECORD = re.compile(r"^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[(?P<name>[^\]]+)\] \[(?P<level>\w+)\] (?P<msg>.*)\n\Z")

_counter = [0]


def fresh_name(prefix="log"):
    # The registry is one per process: every test works on loggers of its own.
    _counter[0] += 1
    return f"{prefix}-{_counter[0]}"


class Recorder:
    def __init__(self):
        self.records = []

    def __call__(self, text, colour):
        self.records.append((text, colour))

    def messages(self):
        return [RECORD.match(text).group("msg") for text, _ in self.records]


def run_python(*parts, timeout=60):
    """Runs the code parts in a fresh interpreter that finds both modules."""
    prologue = f"import sys\nsys.path.insert(0, {SIBLING_DIR!r})\n"
    code = "\n".join(textwrap.dedent(part) for part in parts)
    return run_code(prologue + code, cwd=None, timeout=timeout)


@pytest.mark.parametrize(
    "level, passed",
    [
        (0, []),
        (10, LEVELS),
        (20, LEVELS[1:]),
        (25, LEVELS[1:]),
        (-1, LEVELS[1:]),
        (30, LEVELS[2:]),
        (40, LEVELS[3:]),
        (50, LEVELS[4:]),
    ],
)
def test_levels_filter_records(level, passed):
    name = fresh_name()
    recorder = Recorder()
    _Math.add_logger_callback(recorder, name)
    _Math.set_logger_level(level, name)
    for lvl in ["trace"] + LEVELS:
        sib.log(name, lvl, lvl)
    assert recorder.messages() == passed


@pytest.mark.parametrize(
    "level, colour",
    [("debug", "green"), ("info", "black"), ("warning", "orange"), ("error", "red"), ("critical", "blue")],
)
def test_record_text_and_colour_word(level, colour):
    name = fresh_name()
    recorder = Recorder()
    _Math.set_logger_level(10, name)
    _Math.add_logger_callback(recorder, name)
    sib.log(name, level, "the message: é")
    [(text, word)] = recorder.records
    match = RECORD.match(text)
    assert match, text
    assert (match["name"], match["level"], match["msg"]) == (name, level, "the message: é")
    assert word == colour


def test_logger_created_by_sibling_reaches_python_callback():
    # One registry for the process: the sibling's logger is found by name here, and the
    # sibling writes to the sink attached from _Math.
    name = fresh_name("sibling")
    sib.create_logger(name)
    sinks_before = sib.logger_sink_count(name)
    recorder = Recorder()
    _Math.add_logger_callback(recorder, name)
    assert sib.logger_sink_count(name) == sinks_before + 1
    sib.log(name, "info", "from the sibling")
    assert recorder.messages() == ["from the sibling"]


def test_logger_created_here_is_found_by_sibling():
    name = fresh_name()
    _Math.set_logger_level(30, name)
    recorder = Recorder()
    _Math.add_logger_callback(recorder, name)
    sib.log(name, "info", "filtered")
    sib.log(name, "warning", "kept")
    assert recorder.messages() == ["kept"]


def test_callbacks_accumulate_in_order_and_per_logger():
    first, second = fresh_name(), fresh_name()
    calls = []
    a = lambda text, colour: calls.append(("a", RECORD.match(text)["name"]))  # noqa: E731
    b = lambda text, colour: calls.append(("b", RECORD.match(text)["name"]))  # noqa: E731
    _Math.add_logger_callback(a, first)
    _Math.add_logger_callback(b, first)
    _Math.add_logger_callback(a, first)
    _Math.add_logger_callback(a, second)
    # One dispatching sink per logger, whatever the number of callables.
    assert sib.logger_sink_count(first) == 2
    sib.log(first, "info", "x")
    sib.log(second, "info", "y")
    assert calls == [("a", first), ("b", first), ("a", first), ("a", second)]


def test_raising_and_empty_callbacks_do_not_fail_the_logging_call():
    name = fresh_name()
    seen, raised = Recorder(), []

    def raiser(text, colour):
        raised.append(text)
        raise ValueError("callback failure")

    _Math.add_logger_callback(raiser, name)
    _Math.add_logger_callback(None, name)
    _Math.add_logger_callback(seen, name)
    for i in range(3):
        sib.log(name, "error", f"record {i}")
    assert len(raised) == 3
    assert seen.messages() == ["record 0", "record 1", "record 2"]


def test_callback_errors_reported_on_standard_error():
    result = run_python(
        """
        import _Math, _MathTestSibling as sib
        def raiser(text, colour):
            raise ValueError("callback failure")
        _Math.add_logger_callback(raiser, "failing")
        sib.log("failing", "info", "one")
        print("returned normally")
        """
    )
    assert result.returncode == 0, result.stderr
    assert "returned normally" in result.stdout
    assert "LOG ERROR" in result.stderr and "ValueError: callback failure" in result.stderr


def test_empty_name_addresses_default_logger():
    _Math.set_logger_level(20, "")


# The interpreter keeps a copy of the module's dictionary for modules of its kind, so deleting
# the attribute alone does not destroy the capsule; the copy's entry goes too.
DESTROY_CLEANUP_CAPSULE = """
def destroy_cleanup_capsule():
    import gc
    capsule = _Math.__dict__["__cleanup_logger"]
    holders = [d for d in gc.get_referrers(capsule) if isinstance(d, dict) and d.get("__cleanup_logger") is capsule]
    del capsule
    for holder in holders:
        del holder["__cleanup_logger"]
"""


def test_cleanup_releases_callables_and_empties_registry():
    result = run_python(
        """
        import weakref
        import _Math, _MathTestSibling as sib
        """,
        DESTROY_CLEANUP_CAPSULE,
        """
        class Callback:
            calls = 0
            def __call__(self, text, colour):
                Callback.calls += 1

        callback = Callback()
        alive = weakref.ref(callback)
        _Math.add_logger_callback(callback, "kept")
        sib.keep_logger("kept")
        sib.log("kept", "info", "before")
        del callback
        assert alive() is not None
        destroy_cleanup_capsule()
        # The sibling still holds the logger, yet the callable is gone and its sink is silent.
        assert alive() is None
        sib.log_kept("kept", "info", "after")
        assert Callback.calls == 1, Callback.calls
        assert not sib.registry_has("kept")

        for call in (lambda: _Math.set_logger_level(20, ""), lambda: _Math.add_logger_callback(print, "")):
            try:
                call()
            except RuntimeError as e:
                assert "default logger is gone" in str(e), e
            else:
                raise AssertionError("no error for the empty name")

        # A name used before gives a fresh logger with its console sink only.
        _Math.set_logger_level(20, "kept")
        assert sib.logger_sink_count("kept") == 1
        print("ok")
        """
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip().endswith("ok")


@pytest.mark.parametrize("explicit_cleanup", [False, True])
def test_logger_kept_by_sibling_until_exit_ends_cleanly(explicit_cleanup):
    # The sibling holds the logger, with its callback sink, past the interpreter's end.
    result = run_python(
        """
        import os
        import _Math, _MathTestSibling as sib
        """,
        DESTROY_CLEANUP_CAPSULE,
        f"""
        class Callback:
            def __call__(self, text, colour):
                pass
            def __del__(self, write=os.write):
                write(2, b"callable released\\n")

        _Math.add_logger_callback(Callback(), "held-to-exit")
        sib.keep_logger("held-to-exit")
        sib.log("held-to-exit", "info", "a record")
        if {explicit_cleanup}:
            destroy_cleanup_capsule()
        """
    )
    assert result.returncode == 0, (result.returncode, result.stderr)
    assert result.stderr.count("callable released") == 1


def test_threads_and_python_log_together_without_deadlock():
    # C++ threads write through the callback sink while the main thread, holding the
    # interpreter lock, writes through the same logger; every record must arrive.
    result = run_python(
        """
        import collections, _Math, _MathTestSibling as sib
        counts = collections.Counter()
        def callback(text, colour):
            counts["thread" if "] thread " in text else "python"] += 1
        _Math.set_logger_level(30, "busy")
        _Math.add_logger_callback(callback, "busy")
        _Math.set_logger_level(20, "busy")
        writer = sib.ThreadedWriter("busy", 4, 2000)
        for i in range(4000):
            sib.log("busy", "info", f"python record {i}")
        writer.join()
        print(counts["thread"], counts["python"])
        """,
        timeout=60,
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.split()[-2:] == ["8000", "4000"]


def test_python_threads_add_callbacks_while_cpp_threads_write():
    # Adding callables goes to the sink's own list, which writers only read.
    result = run_python(
        """
        import threading, _Math, _MathTestSibling as sib
        total = [0]
        def callback(text, colour):
            total[0] += 1
        _Math.add_logger_callback(callback, "growing")
        writer = sib.ThreadedWriter("growing", 3, 2000)
        for _ in range(20):
            _Math.add_logger_callback(lambda t, c: None, "growing")
        writer.join()
        print(total[0], sib.logger_sink_count("growing"))
        """,
        timeout=60,
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.split()[-2:] == ["6000", "2"]


def test_threads_still_writing_at_exit_end_cleanly():
    # The interpreter ends each writer that asks for its lock while it shuts down; that must
    # unwind through the sink instead of aborting the process.
    result = run_python(
        """
        import _Math, _MathTestSibling as sib
        _Math.add_logger_callback(lambda text, colour: None, "writing-at-exit")
        writer = sib.ThreadedWriter("writing-at-exit", 4, 100000)
        """,
        timeout=60,
    )
    assert result.returncode == 0, (result.returncode, result.stderr[-2000:])


def test_python_threads_still_writing_at_exit_end_cleanly():
    # Python threads wait for the callback sinks' lock with the interpreter lock given up; one
    # that gets the sinks' lock as the interpreter shuts down is ended there, and must not
    # keep it from the clean-up at exit.
    result = run_python(
        """
        import threading, time, _Math, _MathTestSibling as sib
        for name in ("python-writing-at-exit-1", "python-writing-at-exit-2"):
            _Math.add_logger_callback(lambda text, colour: None, name)
        def write(name):
            while True:
                sib.log(name, "info", "record")
        for i in range(4):
            threading.Thread(target=write, args=(f"python-writing-at-exit-{i % 2 + 1}",), daemon=True).start()
        time.sleep(0.05)
        """,
        timeout=60,
    )
    assert result.returncode == 0, (result.returncode, result.stderr[-2000:])

def test_callback_writing_to_its_own_logger_reaches_the_other_sinks_only():
    # Apart, with a watchdog: a sink waiting for its own lock never returns. The record written
    # from inside the callables reaches the console sink, but none of the callables of the
    # sink that is delivering: one level of records, no recursion.
    result = run_python(
        """
        import _Math, _MathTestSibling as sib
        seen = []
        def first(text, colour):
            seen.append(("first", text.split("] ")[-1].strip()))
            sib.log("own", "warning", "from first")
        def second(text, colour):
            seen.append(("second", text.split("] ")[-1].strip()))
        _Math.add_logger_callback(first, "own")
        _Math.add_logger_callback(second, "own")
        sib.log("own", "info", "outer")
        sib.log("own", "info", "again")
        print(seen)
        """,
        timeout=30,
    )
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert [line.split("] ")[-1] for line in lines[:-1]] == ["outer", "from first", "again", "from first"]
    assert lines[-1] == str([("first", "outer"), ("second", "outer"), ("first", "again"), ("second", "again")])


def test_callbacks_writing_to_each_others_logger_from_two_threads():
    # Each logger's callable writes to the other logger; one thread writes to each. A lock per
    # sink would have each thread hold one and wait for the other's.
    result = run_python(
        """
        import collections, threading, _Math, _MathTestSibling as sib
        counts = collections.Counter()
        def relay(own, other):
            def callback(text, colour):
                counts[own] += 1
                sib.log(other, "info", "relayed")
            return callback
        _Math.add_logger_callback(relay("ping", "pong"), "ping")
        _Math.add_logger_callback(relay("pong", "ping"), "pong")
        def write(name):
            for i in range(300):
                sib.log(name, "info", f"record {i}")
        threads = [threading.Thread(target=write, args=(name,)) for name in ("ping", "pong")]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        print(counts["ping"], counts["pong"])
        """,
        timeout=60,
    )
    assert result.returncode == 0, result.stderr
    # Each callable sees the 300 records of its own logger and the 300 relayed to it; a record
    # relayed back to the logger being delivered stops there.
    assert result.stdout.split()[-2:] == ["600", "600"]
