"""Rendering of the results: one table, as aligned text or as Markdown."""

from __future__ import annotations


def fmt_ns(value: float | None) -> str:
    if value is None:
        return "-"
    if value < 1:
        return f"{value:.3g}"  # a whole program's milliseconds: three digits
    if value < 10:
        return f"{value:.2f}"
    if value < 100:
        return f"{value:.1f}"
    return f"{value:.0f}"


def fmt_ratio(value: float | None) -> str:
    if value is None:
        return "-"
    return f"{value:.2f}" if value >= 0.1 else f"{value:.2g}"


def render_text(header: list[str], rows: list) -> str:
    """rows: lists of cells, or a str for a section heading spanning the table."""
    cells = [r for r in rows if not isinstance(r, str)]
    widths = [max(len(header[i]), *(len(r[i]) for r in cells)) if cells else len(header[i])
              for i in range(len(header))]

    def line(r):
        first = r[0].ljust(widths[0])
        rest = [c.rjust(w) for c, w in zip(r[1:], widths[1:])]
        return "  ".join([first, *rest]).rstrip()

    total = sum(widths) + 2 * (len(widths) - 1)
    out = [line(header), "-" * total]
    for r in rows:
        if isinstance(r, str):
            out.append("")
            out.append(r)
        else:
            out.append(line(r))
    return "\n".join(out)


def render_markdown(header: list[str], rows: list) -> str:
    def line(r):
        return "| " + " | ".join(c.replace("|", "\\|") for c in r) + " |"

    out = [line(header), "|" + "|".join([":---"] + ["---:"] * (len(header) - 1)) + "|"]
    for r in rows:
        if isinstance(r, str):
            out.append(line([f"**{r}**"] + [""] * (len(header) - 1)))
        else:
            out.append(line(r))
    return "\n".join(out)
