#!/usr/bin/env python3
"""Fails when a source includes a header from a folder it must not include.

The folders of src/ stand on floors: a folder includes only itself and the folders listed before it
here, never one after it, so no two folders include each other. tools/ stands on top and may include
every folder. docs/architecture.md explains the order; change both together.
"""
import pathlib
import re
import sys

FLOORS = [
    "platform",
    "content",
    "screen",
    "attempt",
    "design",
    "text",
    "formats",
    "results",
    "session",
    "indicators",
    "show",
    "settings",
    "review",
    "exchange",
    "shell",
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    floor = {name: i for i, name in enumerate(FLOORS)}
    problems = []
    sources = sorted(p for p in (root / "src").rglob("*") if p.suffix in (".h", ".cpp"))
    sources += sorted(p for p in (root / "tools").rglob("*") if p.suffix in (".h", ".cpp"))
    for path in sources:
        rel = path.relative_to(root)
        if rel.parts[0] == "src":
            own = rel.parts[1]
            if own not in floor:
                problems.append(f"{rel}: folder src/{own} has no floor in scripts/check-includes.py")
                continue
            allowed = floor[own]
        else:
            allowed = len(FLOORS)  # tools stand on top
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            header = m.group(1)
            parts = header.split("/")
            if len(parts) == 1:
                if rel.parts[0] == "tools":
                    continue  # the tool's own headers beside its commands
                problems.append(f"{rel}:{number}: includes \"{header}\" without its folder")
                continue
            if parts[0] not in floor:
                problems.append(f"{rel}:{number}: includes \"{header}\" from no known folder")
            elif floor[parts[0]] > allowed:
                problems.append(f"{rel}:{number}: {rel.parts[1]} must not include \"{header}\" "
                                f"({parts[0]} stands above it)")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
