"""The benchmark script runs and fills its table; it asserts no speed."""

import json
import subprocess
import sys
from pathlib import Path

import pytest

BENCH = Path(__file__).resolve().parent.parent / "bench" / "run.py"


def test_bench_runs_and_times_vornik(tmp_path):
    out = tmp_path / "figures.json"
    proc = subprocess.run(
        [sys.executable, str(BENCH), "--repeat", "1", "--target-ms", "0.2", "--unroll", "1",
         "-g", "Vec3", "-g", "Vec4i", "-g", "Transform3D", "-k", "a + b", "-k", "repr",
         "-k", "identity", "-k", "from", "-k", "list of", "--memory-count", "100",
         "--json", str(out)],
        capture_output=True, text=True, timeout=300,
    )
    assert proc.returncode == 0, proc.stderr
    for text in ("a + b", "repr", "identity T()", "Memory"):
        assert text in proc.stdout
    figures = json.loads(out.read_text())
    timed = {(t["group"], t["operation"], t["column"]) for t in figures["times"]}
    # vornik's and Python's own cells are always there; peers only when installed.
    assert {("Vec3", "a + b", "vornik"), ("Vec3", "a + b", "complex"), ("Vec3", "repr", "tuple")} <= timed
    # A statement that raises leaves its cell empty: every constructor form and
    # the rows on a list of many objects time vornik.
    for group, operation in [
        ("Vec3", "new from scalars"), ("Vec3", "new from one scalar"), ("Vec3", "new from vector"),
        ("Vec3", "new from other kind"), ("Vec4i", "new from other kind"),
        ("Vec3", "new from xy + scalars"), ("Vec4i", "new from xy + scalars"),
        ("Vec4i", "new from xyz + w"), ("Transform3D", "from numbers T(xx, ...)"),
        ("Transform3D", "from columns T(x, y, ...)"),
        ("Vec3", "pickle round trip, list of 10000"), ("Transform3D", "copy.deepcopy, list of 10000"),
    ]:
        assert (group, operation, "vornik") in timed, operation
    assert ("Vec4i", "pickle round trip, list of 10000", "tuple") in timed
    assert any(m["group"] == "Vec3" and m["column"] == "vornik" for m in figures["memory"])


def test_bench_checks_and_times_the_whole_programs(tmp_path):
    out = tmp_path / "figures.json"
    proc = subprocess.run(
        [sys.executable, str(BENCH), "--repeat", "1", "--target-ms", "0.2", "--no-memory",
         "-k", "particles", "-k", "bounding box", "-k", "life", "-k", "polygon", "-k", "mesh",
         "--json", str(out)],
        capture_output=True, text=True, timeout=300,
    )
    # Every program compares each column's result with plain Python's before timing it.
    assert proc.returncode == 0, proc.stderr
    assert "Whole programs" in proc.stdout
    figures = json.loads(out.read_text())
    assert figures["times"] == []  # no operation row matches these names
    timed = {(p["program"], p["column"]) for p in figures["programs"]}
    names = ("particles", "bounding box", "Life step", "polygon", "mesh")
    assert {(name, "tuple") for name in names} <= timed
    assert {(name, "vornik") for name in names} <= timed


@pytest.mark.parametrize("name, spoil", [
    ("particles", lambda ref: (ref[0] * (1 + 1e-7), ref[1])),  # beyond the float tolerance
    ("Life step", lambda ref: ref - {min(ref)}),                # one cell missing
])
def test_programs_refuse_a_result_that_differs(monkeypatch, name, spoil):
    monkeypatch.syspath_prepend(str(BENCH.parent))
    import programs

    program = next(p for p in programs.PROGRAMS if p.name == name)
    reference = programs.reference_result(program)
    assert programs.checked(program, "tuple", reference)
    with pytest.raises(programs.WrongResult):
        programs.checked(program, "tuple", spoil(reference))
