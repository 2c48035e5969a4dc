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


def test_several_runs_combine_into_one_table(tmp_path):
    out = tmp_path / "figures.json"
    proc = subprocess.run(
        [sys.executable, str(BENCH), "--runs", "3", "--repeat", "2", "--target-ms", "0.2", "--unroll", "1",
         "-g", "Vec3", "-g", "Transform2D", "-k", "a + b", "-k", "list", "-k", "polygon", "--no-memory",
         "--json", str(out)],
        capture_output=True, text=True, timeout=300,
    )
    assert proc.returncode == 0, proc.stderr
    assert "harness: 3 runs of 2 repeats" in proc.stdout
    assert proc.stdout.count("vs peer, runs") == 2  # the operations' table and the programs'
    figures = json.loads(out.read_text())
    assert figures["runs"] == 3
    cells = [(t, "ns") for t in figures["times"]] + [(p, "ms") for p in figures["programs"]]
    assert {t["operation"] for t, _ in cells if "operation" in t} >= {"a + b", "pickle round trip, list of 10000"}
    assert {p["program"] for p, _ in cells if "program" in p} == {"polygon"}
    for cell, unit in cells:
        runs = cell[f"run_medians_{unit}"]
        # A cell is the median of the runs' medians (per object in the rows on
        # a list) and the least minimum of all 3 x 2 repeats.
        assert len(runs) == 3 and cell["repeats"] == 6, cell
        assert cell[f"median_{unit}"] == pytest.approx(sorted(runs)[1]), cell
        assert cell[f"min_{unit}"] <= min(runs), cell


def test_runs_must_be_positive():
    proc = subprocess.run([sys.executable, str(BENCH), "--runs", "0", "--list"], capture_output=True, text=True)
    assert proc.returncode == 2
    assert "--runs must be at least 1" in proc.stderr


@pytest.fixture
def bench(monkeypatch):
    """The bench's modules, importable."""
    monkeypatch.syspath_prepend(str(BENCH.parent))


def test_combined_timings_take_the_median_of_the_medians_and_the_least_minimum(bench):
    import harness

    Timing = harness.Timing
    runs = [Timing(30.0, 20.0, 100, 7), Timing(50.0, 12.0, 100, 7), Timing(40.0, 35.0, 100, 7)]
    assert harness.combine(runs) == Timing(40.0, 12.0, 100, 21)
    assert harness.combine(runs[:1]) == runs[0]


def test_a_timed_row_shows_each_columns_fastest_statement_of_the_runs_combined(bench):
    import harness
    import run

    Timing = harness.Timing
    row = harness.TimedRow(
        base={"vornik": {}, "pyglm": {}, "numpy": {"reason": "a(b): TypeError"}, "pygame": {}},
        owners=["vornik", "pyglm", "pyglm"], labels=["a + b", "a + b", "add(a, b)"],
        loops=[None, None, None], per=10,
    )
    # "a + b" of pyglm is the faster in the first run only, "add(a, b)" over all runs.
    row.runs = [[Timing(100.0, 90.0, 5, 2), Timing(200.0, 150.0, 5, 2), Timing(300.0, 250.0, 5, 2)],
                [Timing(120.0, 80.0, 5, 2), Timing(400.0, 390.0, 5, 2), Timing(250.0, 240.0, 5, 2)],
                [Timing(110.0, 95.0, 5, 2), Timing(500.0, 100.0, 5, 2), Timing(260.0, 255.0, 5, 2)]]
    cells = row.cells()
    assert cells["vornik"] == {"stmt": "a + b", "timing": Timing(11.0, 8.0, 5, 6)}
    assert cells["pyglm"] == {"stmt": "add(a, b)", "timing": Timing(26.0, 24.0, 5, 6)}
    assert cells["numpy"] == {"reason": "a(b): TypeError"}
    assert cells["pygame"] == {}
    assert [c["pyglm"]["stmt"] for c in row.run_cells()] == ["a + b", "add(a, b)", "add(a, b)"]
    assert row.run_cells()[0]["vornik"]["timing"] == Timing(10.0, 9.0, 5, 2)
    # The range of the runs' own ratios: 10 / 20, 12 / 25 and 11 / 26.
    assert run.run_range(row) == (pytest.approx(11 / 26), pytest.approx(0.5))
    assert run.fmt_range(run.run_range(row)) == "0.42-0.50"


def test_the_rows_where_vornik_is_behind_are_named(bench):
    import run

    ranges = [("length", "Vec3", (1.1, 1.2)), ("a + b", "Vec3", (0.4, 0.5)), ("length", "Vec2", (1.3, 1.4)),
              ("hash", "Vec2", (0.95, 1.05)), ("hash", "Vec3", (1.0, 1.0)), ("cross", "Vec3i", None)]
    assert run.standings(ranges, 3) == [
        "", "Slower than the best peer in every run (vs peer above 1.00):",
        "- length: Vec3 1.10-1.20, Vec2 1.30-1.40",
        "", "Faster in some runs, slower in others:",
        "- hash: Vec2 0.95-1.05",
    ]
    assert run.standings(ranges[1:2], 1) == []
    assert run.standings(ranges[:1], 1)[1] == "Slower than the best peer in this run (vs peer above 1.00):"
