"""Traceback entries that the extension adds to the exceptions it raises."""

import traceback

SOURCE = "src/vornik/_vornik"


def entries(exc):
    """Names of the extension's own frames in the traceback of `exc`, outermost first.

    The extension's frames always come last; the assertion keeps that honest.
    """
    frames = traceback.extract_tb(exc.__traceback__)
    own = [f for f in frames if f.filename == SOURCE]
    assert frames[len(frames) - len(own):] == own, "extension frames must be the innermost ones"
    return [f.name for f in own]
