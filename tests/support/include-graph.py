#!/usr/bin/python3
"""The project's own includes form no cycle, neither between units (a header with its
source) nor between folders. Prints the folders and what each includes from the others;
exits 1 naming a cycle.
   include-graph.py [SOURCE_DIR]"""
import pathlib
import re
import sys

ROOTS = ["app", "calc/include", "calc/src"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def resolve(source, name, base):
    """The project file an include names: beside the including file, then under a root."""
    for folder in [source.parent] + [base / root for root in ROOTS]:
        candidate = (folder / name).resolve()
        if candidate.is_file():
            return candidate
    return None  # generated, or outside the project


def unit_graph(base):
    """Each unit, named by its path without suffix, and the other units it includes."""
    graph = {}
    for root in ["app", "calc"]:
        for source in sorted((base / root).rglob("*")):
            if source.suffix in (".h", ".cpp"):
                unit = source.resolve().with_suffix("")
                names = INCLUDE.findall(source.read_text(encoding="utf-8"))
                found = (resolve(source, name, base) for name in names)
                targets = graph.setdefault(unit, set())
                targets.update(target.with_suffix("") for target in found if target)
                targets.discard(unit)
    return {unit: sorted(targets) for unit, targets in graph.items()}


def cycle(graph):
    """One cycle as a list of nodes, or None."""
    state = {}
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for target in graph.get(node, []):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                found = visit(target)
                if found:
                    return found
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    base = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    units = unit_graph(base)
    folder = lambda path: str(path.parent.relative_to(base))
    folders = {}
    for source, targets in units.items():
        folders.setdefault(folder(source), set())
        folders[folder(source)].update(folder(t) for t in targets if folder(t) != folder(source))
    for name in sorted(folders):
        print(f"{name}: {' '.join(sorted(folders[name])) or '-'}")
    for graph, kind in ((units, "units"), ({k: sorted(v) for k, v in folders.items()}, "folders")):
        found = cycle(graph)
        if found:
            shown = [str(node.relative_to(base)) if isinstance(node, pathlib.Path) else node for node in found]
            print(f"include cycle between {kind}: {' -> '.join(shown)}")
            return 1
    print(f"no cycle among {len(units)} units in {len(folders)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
