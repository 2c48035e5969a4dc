"""Every header of the extension compiles on its own: included alone (twice, so
that its include guard is tested too) in a translation unit compiled with the
language standard, warnings and include folders of the module's build
(CMakeLists.txt), warnings as errors."""

import os
import subprocess
import sysconfig
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from toolchain import build_environment, compiler

SOURCES = Path(__file__).resolve().parent.parent / "src" / "vornik"

FLAGS = ["-std=c++20", "-ffp-contract=off", "-fno-fast-math", "-Wall", "-Wextra", "-Wno-missing-field-initializers",
         "-Werror"]


def include_flags():
    paths = sysconfig.get_paths()
    return [f"-I{folder}" for folder in dict.fromkeys([paths["include"], paths["platinclude"], str(SOURCES)])]


def compile_alone(cxx, header, folder):
    """(name, exit status, diagnostics) of the header `header` compiled alone."""
    name = header.relative_to(SOURCES).as_posix()
    unit = folder / f"{name.replace('/', '__')}.cpp"
    unit.write_text(f'#include "{name}"\n#include "{name}"\n')
    proc = subprocess.run([cxx, *FLAGS, *include_flags(), "-fsyntax-only", str(unit)], capture_output=True,
                          text=True, env=build_environment(), timeout=300)
    return name, proc.returncode, proc.stdout + proc.stderr


def test_every_header_compiles_alone(tmp_path):
    cxx = compiler("CXX", "c++")
    assert cxx, "no C++ compiler found"
    headers = sorted(SOURCES.rglob("*.hpp"))
    assert headers, f"no headers under {SOURCES}"
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        results = list(pool.map(lambda header: compile_alone(cxx, header, tmp_path), headers))
    failures = [f"--- {name} (exit status {status})\n{output}" for name, status, output in results if status != 0]
    assert not failures, "headers that do not compile alone:\n" + "\n".join(failures)
