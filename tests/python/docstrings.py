"""Docstrings and signatures as the binding layer composes them, for the tests that check them whole."""
import re


def doc(*lines):
    """A docstring: a line break, then the lines, each (indentation, text), joined by line breaks."""
    return "\n" + "\n".join(" " * indent + text for indent, text in lines)


E = (0, "")  # an empty line


def overloads(func):
    """(signature, docstring or None) of each overload, from the text the binding layer composes."""
    name, text = func.__name__, func.__doc__
    header = f"{name}(*args, **kwargs)\nOverloaded function.\n\n"
    if text.startswith(header):
        parts = [re.sub(r"^\d+\. ", "", p) for p in re.split(rf"\n(?=\d+\. {re.escape(name)}\()", text[len(header):])]
    else:
        parts = [text]
    result = []
    for part in parts:
        signature, _, rest = part.partition("\n")
        result.append((signature[len(name):], rest[1:-1] if rest else None))
    return result


def docs(func):
    return [d for _, d in overloads(func)]


def signatures(func):
    return [s for s, _ in overloads(func)]
