"""Every public callable of _Math and its submodules, called with a small table of hostile
arguments: each call must end with a result or a Python exception.

The callables are found by walking the modules, so classes registered later are swept too. The
signatures come from the binding layer's docstrings: each parameter gets a plausible value of
its type, and one parameter at a time gets each hostile value instead. Methods are also called
with a hostile object: None, an instance whose __init__ never ran, an instance of another
class and, for an analytical class, an instance whose formula is a long chain of operations.
Run as a script in a fresh interpreter, one batch of the callables per run; the label of the
call under way is kept in a file, so that the caller can name a call that never returned.
"""
import json
import math
import os
import re
import sys
import types

import numpy as np

import conftest  # noqa: F401 - finds the sibling module (and the build tree under test)
import _Math
from fresh_interpreter import SANITIZED

try:  # Objects of another extension module (systems, observers) to hand in.
    import _MathTestSibling
except ImportError:  # pragma: no cover - the sibling is always built beside the tests
    _MathTestSibling = None

VARIABLES = "xyzuv"
LARGE_COUNT = 100_000
# Terms of the chain formula: more than the main thread's stack has room for, were one level
# taken per operation (fewer under the sanitizers, which take far longer per operation).
CHAIN_TERMS = 10_000 if SANITIZED else 100_000


def _raising(*args):
    raise ValueError("hostile callable")


def _modules():
    """_Math and every submodule reachable from it, by name."""
    found, pending = {}, [_Math]
    while pending:
        module = pending.pop()
        found[module.__name__] = module
        for value in vars(module).values():
            if isinstance(value, types.ModuleType) and value.__name__.startswith("_Math.") \
                    and value.__name__ not in found:
                pending.append(value)
    return [found[name] for name in sorted(found)]


def _is_bound_function(value):
    # The binding layer's functions carry their records in a capsule; a method is wrapped once
    # more, as an instance method.
    value = getattr(value, "__func__", value)
    return isinstance(value, types.BuiltinFunctionType) and type(value.__self__).__name__ == "PyCapsule"


def _is_bound_class(value):
    return isinstance(value, type) and type(value).__name__ == "pybind11_type"


def _split_top_level(text):
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "[(":
            depth += 1
        elif c in "])":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
    if text[start:].strip():
        parts.append(text[start:].strip())
    return parts


def _overloads(function, name):
    """The parameter types of each overload, from the docstring's signature lines."""
    signature = re.compile(r"^(?:\d+\. )?" + re.escape(name) + r"\((.*)\) -> ")
    overloads = []
    for line in (function.__doc__ or "").splitlines():
        match = signature.match(line)
        if match:
            types_ = []
            for parameter in _split_top_level(match.group(1)):
                if parameter.startswith("*"):
                    break
                annotation = parameter.split(":", 1)[1] if ":" in parameter else "object"
                types_.append(annotation.split(" = ")[0].strip())
            overloads.append(types_)
    return overloads or [[]]


class Pool:
    """Objects of the bound classes, built from plausible arguments, to be handed in."""

    def __init__(self, classes):
        self.objects = []
        try:
            import functions_catalogue as catalogue
            self.objects += [catalogue.make(kind, n, m) for _, kind, n, m in catalogue.CONCRETE]
        except Exception:  # pragma: no cover - any class the catalogue cannot build is built below
            pass
        for cls in classes:
            members = getattr(cls, "__members__", None)
            if isinstance(members, dict):
                self.objects += list(members.values())[:1]
        # Twice: a constructor may take an object of a class met later.
        for _ in range(2):
            for cls in classes:
                if self.of_class(cls, exact=True) is None:
                    self._build(cls)

    def _build(self, cls):
        init = cls.__dict__.get("__init__")
        if not _is_bound_function(init):
            return
        for overload in _overloads(init, "__init__"):
            try:
                self.objects.append(cls(*[plausible(t, self, i) for i, t in enumerate(overload[1:])]))
                return
            except Exception:
                pass

    def of_class(self, cls, exact=False):
        for obj in self.objects:
            if type(obj) is cls or (not exact and isinstance(obj, cls)):
                return obj
        return None

    def of_type_text(self, text):
        text = text.strip()
        # A class not registered when the signature was written shows its C++ name.
        cpp = re.fullmatch(r"(?:\w+::)*(\w+)<(\d+)ul, (\d+)ul, double>", text)
        if cpp:
            text = f"_Math._Functions.R{cpp.group(2)}ToR{cpp.group(3)}{cpp.group(1)}"
        for obj in self.objects:
            cls = type(obj)
            for klass in cls.__mro__:
                if f"{klass.__module__}.{klass.__qualname__}" == text:
                    return obj
        return None


def plausible(text, pool, index=0):
    """A value of the type a signature names, good enough to get past the conversion."""
    text = text.strip()
    if text == "float":
        return 0.5
    if text in ("int", "typing.SupportsInt", "SupportsInt"):
        return 1
    if text == "bool":
        return True
    if text == "str":
        return VARIABLES[index % len(VARIABLES)]
    array = re.fullmatch(r"numpy\.ndarray\[numpy\.float64(?:\[(\w+)(?:, (\w+))?\])?.*\]", text)
    if array or text == "numpy.ndarray":
        rows = array.group(1) if array else None
        cols = array.group(2) if array else None
        rows = int(rows) if rows and rows.isdigit() else 3
        if cols is None or cols == "1":
            return np.linspace(0.1, 0.9, rows)
        cols = int(cols) if cols.isdigit() else 2
        return np.linspace(0.1, 0.9, rows * cols).reshape(rows, cols)
    fixed = re.fullmatch(r"Annotated\[list\[(.*)\], FixedSize\((\d+)\)\]", text)
    if fixed:
        return [plausible(fixed.group(1), pool, i) for i in range(int(fixed.group(2)))]
    listed = re.fullmatch(r"(?:list|List|typing\.List|Sequence)\[(.*)\]", text)
    if listed:
        return [plausible(listed.group(1), pool, i) for i in range(2)]
    if text.startswith(("Callable", "typing.Callable", "collections.abc.Callable")):
        return lambda *args: 0.0
    return pool.of_type_text(text)


def hostile_values(pool):
    """(label, value): the table every parameter meets in turn."""
    other_function = _Math._Functions.R2ToR2Zero()
    unconstructed = _Math._Functions.R1ToR1Analytical.__new__(_Math._Functions.R1ToR1Analytical)
    return [
        ("None", None),
        ("text", "not a number"),
        ("object", object()),
        ("empty list", []),
        ("empty array", np.empty(0)),
        ("empty matrix", np.empty((0, 3))),
        ("3-d array", np.zeros((2, 2, 2))),
        ("long array", np.linspace(0.0, 1.0, 7)),
        ("int array", np.arange(3)),
        ("nan", math.nan),
        ("inf", math.inf),
        ("-inf", -math.inf),
        ("nan array", np.full(3, math.nan)),
        ("-1", -1),
        ("0", 0),
        ("large count", LARGE_COUNT),
        ("2**31", 2 ** 31),
        ("2**64", 2 ** 64),
        ("1e300", 1e300),
        ("empty str", ""),
        ("non-ASCII str", "\u00e9\u00ff"),
        ("raising callable", _raising),
        ("None-returning callable", lambda *args: None),
        ("unconstructed", unconstructed),
        ("other instance", other_function),
    ]


_chains = {}


def chain_instance(cls):
    """For an analytical class, an instance whose first formula is a chain of CHAIN_TERMS terms
    "v*2-1/3" over all its variables; made once, since each new one compiles it again."""
    shape = re.fullmatch(r"R(\d)ToR(\d)Analytical", cls.__name__)
    if shape is None:
        return None
    if cls not in _chains:
        inputs, outputs = int(shape.group(1)), int(shape.group(2))
        names = list(VARIABLES[:inputs])
        formula = "+".join(f"{names[k % inputs]}*2-1/3" for k in range(CHAIN_TERMS))
        formulas = formula if outputs == 1 else [formula] + names[:1] * (outputs - 1)
        _chains[cls] = cls(formulas, names[0] if inputs == 1 else names)
    return _chains[cls]


def hostile_objects(cls):
    """(label, object) passed as the object of a method of cls."""
    others = [_Math.DspFilters.Params(), _Math._Functions.R2ToR2Zero()]
    chain = chain_instance(cls)
    return [("None", None), ("unconstructed", cls.__new__(cls)), ("object", object())] + \
        [(f"other instance {i}", other) for i, other in enumerate(others) if not isinstance(other, cls)] + \
        ([("long chain", chain)] if chain is not None else [])


def targets():
    """(label, callable, overloads, owner class or None), in a fixed order."""
    found = []
    for module in _modules():
        for name in sorted(vars(module)):
            value = getattr(module, name)
            if name.startswith("_") and not (isinstance(value, type) and name.startswith("_R")):
                continue
            label = f"{module.__name__}.{name}"
            if _is_bound_function(value):
                found.append((label, value, _overloads(value, name), None))
            elif _is_bound_class(value) and value.__module__ == module.__name__:
                init = value.__dict__.get("__init__")
                if _is_bound_function(init):
                    found.append((label, value, [o[1:] for o in _overloads(init, "__init__")], None))
                for attribute in sorted(dir(value)):
                    if attribute == "__init__" or (attribute.startswith("_") and not attribute.startswith("__")):
                        continue
                    member = getattr(value, attribute, None)
                    if _is_bound_function(member):
                        overloads = [o[1:] if o else o for o in _overloads(member, attribute)]
                        found.append((f"{label}.{attribute}", member, overloads, value))
                    # Only the properties of the classes' own making: the binding layer's static
                    # ones (an enumeration's __doc__ and __members__) expect the class itself.
                    static = next((k.__dict__[attribute] for k in value.__mro__ if attribute in k.__dict__), None)
                    if type(static) is property:
                        for part in ("fget", "fset"):
                            accessor = getattr(static, part)
                            if _is_bound_function(accessor):
                                overloads = [o[1:] for o in _overloads(accessor, "")]
                                found.append((f"{label}.{attribute}.{part}", accessor, overloads, value))
    return found


def calls(target, pool, hostile):
    """(label, callable, arguments) for one target."""
    label, function, overloads, owner = target
    objects = []
    if owner is not None:
        valid = pool.of_class(owner, exact=True) or pool.of_class(owner)
        if valid is not None:
            objects.append(("self", valid))
    seen = set()
    for number, overload in enumerate(overloads, 1):
        base = [plausible(t, pool, i) for i, t in enumerate(overload)]
        tag = f"{label}#{number}" if len(overloads) > 1 else label
        variants = [("~",) * len(base) + (None,)]
        variants += [tuple(h if j == i else "~" for j in range(len(base))) + (i,)
                     for i in range(len(base)) for h, _ in hostile]
        values = dict(hostile)
        for variant in variants:
            position = variant[-1]
            args = [values[variant[position]] if position is not None and j == position else base[j]
                    for j in range(len(base))]
            shown = ", ".join(variant[:-1])
            if owner is None:
                key = f"{tag}({shown})"
                if key not in seen:
                    seen.add(key)
                    yield key, function, args
            else:
                for name, obj in objects:
                    key = f"{tag}({name}{', ' if shown else ''}{shown})"
                    if key not in seen:
                        seen.add(key)
                        yield key, function, [obj] + args
        if owner is not None:
            for name, obj in hostile_objects(owner):
                shown = ", ".join("~" for _ in base)
                key = f"{tag}(self={name}{', ' if shown else ''}{shown})"
                if key not in seen:
                    seen.add(key)
                    yield key, function, [obj] + base


def all_classes():
    classes = []
    for module in _modules() + ([_MathTestSibling] if _MathTestSibling else []):
        classes += [v for _, v in sorted(vars(module).items()) if _is_bound_class(v)]
    return classes


def sweep(batch, batches, progress, skipped=(), start=0):
    """Runs the calls of one batch from the start-th on, but those whose labels match a
    pattern of skipped; returns their number."""
    skipped = [re.compile(pattern) for pattern in skipped]
    pool = Pool(all_classes())
    hostile = hostile_values(pool)
    # Each call's label, written before the call, overwrites the previous one.
    fd = os.open(progress, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    done = 0
    for number, target in enumerate(targets()):
        if number % batches != batch:
            continue
        for label, function, args in calls(target, pool, hostile):
            done += 1
            if done <= start or any(pattern.search(label) for pattern in skipped):
                continue
            record = f"{done}\t{label}".encode()
            os.ftruncate(fd, 0)
            os.pwrite(fd, record, 0)
            try:
                function(*args)
            except Exception:
                pass
    os.close(fd)
    return done


if __name__ == "__main__":
    batch_, batches_, progress_, skipped_, start_ = sys.argv[1:6]
    print(f"swept {sweep(int(batch_), int(batches_), progress_, json.loads(skipped_), int(start_))} calls")
