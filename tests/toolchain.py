"""The compilers of the interpreter under test, for the tests that build native code."""

import os
import shlex
import shutil
import sysconfig


def compiler(variable, fallback):
    """The compiler the interpreter was built with (its configuration
    variable `variable`, "CC" or "CXX"), else `fallback` from the PATH; None
    when there is neither."""
    configured = shlex.split(sysconfig.get_config_var(variable) or fallback)
    return shutil.which(configured[0]) or shutil.which(fallback)


def build_environment():
    """The environment to run a compiler in: this process's, without the
    LD_PRELOAD that the sanitizer run gives the tests (the ASan runtime)."""
    return {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
