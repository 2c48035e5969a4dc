"""Traceback entries that the extension adds to the exceptions it raises."""

import traceback

SOURCE = "src/vornik/_vornik"


def entries(exc):
    """Names of the extension's own frames in the traceback of `exc`, outermost first."""
    return [f.name for f in traceback.extract_tb(exc.__traceback__) if f.filename == SOURCE]
