#!/usr/bin/env python3
"""The include rules of cmake/includerules.txt: folders with no include cycle
among their units, and folders that include no header of some others.

Include cycles: a unit is the header and the
source of one name in one folder (cchartpage.h with cchartpage.cpp); a unit
uses another when one of its files includes one of the other's. Units that
use each other, directly or round a longer circle, are one knot: none of them
can be built, read or tested without all the others. The folder's sub-folders
count too; an include names a file of the folder by its path from the
including file's folder, or by the end of its path (as the include folders
of the build find it).

Bounds: no file of the folder (and its sub-folders) includes a header of the
folders its rule names, by whatever path the include spells it (a header
counts when its path ends with the include's text).

    includerules.py <source folder> <rules>   every rule of the list holds
    includerules.py --cases <folder>...       a fixture's "// in a cycle" marks

A rule is a line "acyclic: <folder>..." or "<folder>: <folder>..." (paths from
the source folder). A folder a rule names that is not there fails.

With --cases each folder is a fixture: the units with a file holding a line
marked "// in a cycle" must be those found in cycles, no more and no fewer.
Either way the units of every cycle are printed with the includes that tie
them."""
import os
import re
import sys

EXTENSIONS = ('.h', '.hh', '.hpp', '.c', '.cc', '.cpp', '.cxx')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
MARK = '// in a cycle'


def read_folder(folder):
    """The folder's files by path from the folder, and each file's unit."""
    files = []
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(EXTENSIONS):
                files.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, '/'))
    return files, {path: os.path.splitext(path)[0] for path in files}


def resolve(include, including, files):
    """The files of the folder that an include of the including file names."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), include)).replace(os.sep, '/')
    if beside in files:
        return [beside]
    return [path for path in files if path == include or path.endswith('/' + include)]


def includes(folder, path):
    with open(os.path.join(folder, path), encoding='utf-8', errors='replace') as source:
        for line in source:
            match = INCLUDE.match(line)
            if match:
                yield match.group(1)


def unit_graph(folder):
    """The units, and for each unit the units it uses with the includes that say so."""
    files, unit_of = read_folder(folder)
    known = set(files)
    uses = {unit: {} for unit in unit_of.values()}
    for path in files:
        for include in includes(folder, path):
            for target in resolve(include, path, known):
                if unit_of[target] != unit_of[path]:
                    uses[unit_of[path]].setdefault(unit_of[target], []).append('%s -> %s' % (path, target))
    return uses, unit_of


def cycles(uses):
    """The strongly connected groups of more than one unit (Tarjan), each sorted."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(start):
        # Iterative, so that a long chain does not reach the recursion limit.
        work = [(start, iter(sorted(uses[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, successors = work[-1]
            advanced = False
            for target in successors:
                if target not in index:
                    index[target] = low[target] = counter[0]
                    counter[0] += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(uses[target]))))
                    advanced = True
                    break
                if target in on_stack:
                    low[unit] = min(low[unit], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[unit])
            if low[unit] == index[unit]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == unit:
                        break
                if len(group) > 1:
                    found.append(sorted(group))

    for unit in sorted(uses):
        if unit not in index:
            visit(unit)
    return sorted(found)


def report(name, uses, found):
    for group in found:
        print('%s: include cycle of %d units: %s' % (name, len(group), ', '.join(group)))
        members = set(group)
        for unit in group:
            for target in sorted(uses[unit]):
                if target in members:
                    for edge in uses[unit][target]:
                        print('    ' + edge)


def marked_units(folder, unit_of):
    marked = set()
    for path, unit in unit_of.items():
        with open(os.path.join(folder, path), encoding='utf-8', errors='replace') as source:
            if any(MARK in line for line in source):
                marked.add(unit)
    return marked


def check_acyclic(source_folder, folder):
    uses, _ = unit_graph(os.path.join(source_folder, folder))
    found = cycles(uses)
    report(folder, uses, found)
    return bool(found)


def check_bounds(source_folder, folder, others):
    files, _ = read_folder(os.path.join(source_folder, folder))
    headers = []
    for other in others:
        headers += [other + '/' + path for path in read_folder(os.path.join(source_folder, other))[0]
                    if path.endswith(('.h', '.hh', '.hpp'))]
    failed = False
    for path in files:
        for include in includes(os.path.join(source_folder, folder), path):
            spelled = os.path.normpath(include).replace(os.sep, '/')
            hits = [h for h in headers if h == spelled or h.endswith('/' + spelled)]
            if hits:
                print('%s/%s: includes %s (%s)' % (folder, path, include, hits[0]))
                failed = True
    return failed


def rules(path):
    with open(path, encoding='utf-8') as listed:
        for number, line in enumerate(listed, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            folder, sep, others = line.partition(':')
            if not sep or not others.split():
                raise SystemExit('%s:%d: not "<folder>: <folder>..."' % (path, number))
            yield folder.strip(), others.split()


def check_tree(source_folder, listed):
    failed = False
    for folder, others in rules(listed):
        named = others if folder == 'acyclic' else [folder] + others
        missing = [name for name in named if not os.path.isdir(os.path.join(source_folder, name))]
        for name in missing:
            print('%s: no such folder' % name)
        failed = failed or bool(missing)
        if missing:
            continue
        if folder == 'acyclic':
            for name in others:
                failed = check_acyclic(source_folder, name) or failed
        else:
            failed = check_bounds(source_folder, folder, others) or failed
    return 1 if failed else 0


def check_cases(folders):
    failed = False
    for folder in folders:
        uses, unit_of = unit_graph(folder)
        found = cycles(uses)
        report(folder, uses, found)
        in_cycles = {unit for group in found for unit in group}
        marked = marked_units(folder, unit_of)
        for unit in sorted(marked - in_cycles):
            print('%s: %s is marked but in no cycle' % (folder, unit))
            failed = True
        for unit in sorted(in_cycles - marked):
            print('%s: %s is in a cycle but not marked' % (folder, unit))
            failed = True
        if not marked:
            print('%s: no unit is marked' % folder)
            failed = True
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 2 and argv[0] == '--cases':
        return check_cases(argv[1:])
    if len(argv) == 2 and not argv[0].startswith('-'):
        return check_tree(argv[0], argv[1])
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
