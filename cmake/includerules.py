#!/usr/bin/env python3
"""The include rules of cmake/includerules.txt: the layer map of the tree, no
include cycle anywhere, and folders that include no header of some others.

Units: a unit is the header and the source of one name in one folder
(cchartpage.h with cchartpage.cpp); a unit uses another when one of its files
includes one of the other's. Units that use each other, directly or round a
longer circle, are one knot: none of them can be built, read or tested
without all the others. No knot is allowed anywhere in the tree.

An include names a file by its path from the including file's folder (".."
included), or else by the end of its path, as the include folders of the
build find it; of several such files the one nearest the including file (the
longest common leading folder) is taken.

Layers: a line "layer <name> (<lower>...): <folder>..." puts the folders in a
layer that may include its own headers and those of the lower layers it names
(and what those may include). Layers are listed lowest first, so a layer names
only layers above its line. A file belongs to the layer of the longest folder
that holds it; a file in no layer fails. A file under a folder named "tests"
or "tools" is a test or a program of its own: it may include every layer, and
no file of a layer includes it.

Bounds: "<folder>: <folder>..." - no file of the first folder (and its
sub-folders) includes a header of the others. "acyclic: <folder>..." names
folders checked on their own for knots as well. "unchecked: <folder>..." names
folders that are never compiled (fixtures) and are not read.

    includerules.py <source folder> <rules> [<readme>]
                                              every rule of the list holds (and
                                              the readme shows the map of --map)
    includerules.py --cases <folder>...       each folder's marks are what it finds
    includerules.py --map <rules>             the layer map as a picture, highest first

With --cases each folder is a fixture, read with its own includerules.txt
when it has one (a sub-folder with its own is a fixture of its own and not
read with its parent): the units with a file holding a line marked
"// in a cycle" must be those found in knots, the include lines marked
"// breaks the map" those found against the map, and the files marked
"// in no layer" those found in none; no more and no fewer.
Either way every finding is printed, the units of a knot with the includes
that tie them."""
import os
import re
import sys

EXTENSIONS = ('.h', '.hh', '.hpp', '.c', '.cc', '.cpp', '.cxx')
HEADERS = ('.h', '.hh', '.hpp')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
MARK = '// in a cycle'
MAP_MARK = '// breaks the map'
STRAY_MARK = '// in no layer'
RULES = 'includerules.txt'
OWN_PROGRAMS = ('tests', 'tools')
LAYER = re.compile(r'^layer\s+([\w-]+)\s*(?:\(([^)]*)\))?\s*:(.*)$')


def read_folder(folder, unchecked=()):
    """The folder's files by path from the folder, and each file's unit."""
    files = []
    skipped = {os.path.normpath(os.path.join(folder, name)) for name in unchecked}
    for root, dirs, names in os.walk(folder):
        kept = []
        for name in sorted(dirs):
            path = os.path.join(root, name)
            if (name.startswith('.') or os.path.normpath(path) in skipped
                    or os.path.exists(os.path.join(path, 'CMakeCache.txt'))
                    or os.path.exists(os.path.join(path, RULES))):
                continue
            kept.append(name)
        dirs[:] = kept
        for name in sorted(names):
            if name.endswith(EXTENSIONS):
                files.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, '/'))
    return files, {path: os.path.splitext(path)[0] for path in files}


class Resolver:
    """Finds the file of the folder that an include of a file names."""

    def __init__(self, files):
        self.known = set(files)
        self.by_name = {}
        for path in files:
            self.by_name.setdefault(os.path.basename(path), []).append(path)

    def __call__(self, include, including):
        beside = os.path.normpath(os.path.join(os.path.dirname(including), include)).replace(os.sep, '/')
        if beside in self.known:
            return beside
        spelled = os.path.normpath(include).replace(os.sep, '/')
        while spelled.startswith('../'):
            spelled = spelled[3:]
        found = [path for path in self.by_name.get(os.path.basename(spelled), [])
                 if path == spelled or path.endswith('/' + spelled)]
        if not found:
            return None
        parts = including.split('/')

        def shared(path):
            return len(os.path.commonprefix([path.split('/')[:-1], parts[:-1]]))
        return max(found, key=lambda path: (shared(path), -len(path), path))


def includes(folder, path):
    """The includes of a file with their line numbers and lines."""
    with open(os.path.join(folder, path), encoding='utf-8', errors='replace') as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), line


def include_edges(folder, files):
    """Each include of the folder that names one of its files: (file, line, text, target, line text)."""
    resolve = Resolver(files)
    edges = []
    for path in files:
        for number, include, line in includes(folder, path):
            target = resolve(include, path)
            if target is not None and target != path:
                edges.append((path, number, include, target, line))
    return edges


def unit_graph(folder, files=None, unit_of=None, edges=None):
    """The units, and for each unit the units it uses with the includes that say so."""
    if files is None:
        files, unit_of = read_folder(folder)
    if edges is None:
        edges = include_edges(folder, files)
    uses = {unit: {} for unit in unit_of.values()}
    for path, _, _, target, _ in edges:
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


class Rules:
    """The lines of a rules file."""

    def __init__(self):
        self.layers = []          # (name, folders) lowest first
        self.may = {}             # layer -> layers it may include, itself too
        self.lower = {}           # layer -> the lower layers its line names
        self.acyclic = []
        self.bounds = []          # (folder, others)
        self.unchecked = []

    def folders(self):
        named = [folder for _, folders in self.layers for folder in folders]
        named += self.acyclic + self.unchecked
        for folder, others in self.bounds:
            named += [folder] + others
        return named


def read_rules(path):
    rules = Rules()
    with open(path, encoding='utf-8') as listed:
        for number, line in enumerate(listed, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            where = '%s:%d: ' % (path, number)
            layer = LAYER.match(line)
            if layer:
                name, lower, folders = layer.group(1), (layer.group(2) or '').split(), layer.group(3).split()
                if name in rules.may:
                    raise SystemExit(where + 'layer %s listed twice' % name)
                unknown = [other for other in lower if other not in rules.may]
                if unknown:
                    raise SystemExit(where + 'layer %s names %s, not a lower layer' % (name, ' '.join(unknown)))
                if not folders:
                    raise SystemExit(where + 'layer %s holds no folder' % name)
                may = {name}
                for other in lower:
                    may |= rules.may[other]
                rules.may[name] = may
                rules.lower[name] = lower
                rules.layers.append((name, folders))
                continue
            folder, sep, others = line.partition(':')
            folder, others = folder.strip(), others.split()
            if not sep or not others:
                raise SystemExit(where + 'not "layer <name> (<lower>...): <folder>..." nor "<folder>: <folder>..."')
            if folder == 'acyclic':
                rules.acyclic += others
            elif folder == 'unchecked':
                rules.unchecked += others
            else:
                rules.bounds.append((folder, others))
    return rules


def own_program(path):
    return any(part in OWN_PROGRAMS for part in path.split('/')[:-1])


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip('/') + '/')


def layer_of(path, rules):
    """The layer of the longest folder of the map that holds the file, or None."""
    best = None
    for name, folders in rules.layers:
        for folder in folders:
            if under(path, folder) and (best is None or len(folder) > len(best[1])):
                best = (name, folder)
    return best[0] if best else None


def check_map(rules, files, edges):
    """Files in no layer, and includes against the map: (file, line) of each, printed."""
    strays = []
    breaks = []
    if not rules.layers:
        return strays, breaks
    layers = {path: layer_of(path, rules) for path in files if not own_program(path)}
    for path in sorted(layers):
        if layers[path] is None:
            print('%s: in no layer of the map' % path)
            strays.append(path)
    for path, number, include, target, _ in edges:
        if own_program(path) or layers.get(path) is None:
            continue
        if own_program(target):
            print('%s:%d: includes "%s" (%s), a file of a test or tool' % (path, number, include, target))
            breaks.append((path, number))
            continue
        upper = layers.get(target)
        if upper is not None and upper not in rules.may[layers[path]]:
            print('%s:%d: layer %s includes "%s" (%s) of layer %s' % (
                path, number, layers[path], include, target, upper))
            breaks.append((path, number))
    return strays, breaks


def check_bounds(rules, edges):
    breaks = []
    for folder, others in rules.bounds:
        for path, number, include, target, _ in edges:
            if under(path, folder) and target.endswith(HEADERS):
                hit = next((other for other in others if under(target, other)), None)
                if hit is not None:
                    print('%s:%d: includes "%s" (%s) of %s' % (path, number, include, target, hit))
                    breaks.append((path, number))
    return breaks


def check_acyclic(source_folder, folder):
    uses, _ = unit_graph(os.path.join(source_folder, folder))
    found = cycles(uses)
    report(folder, uses, found)
    return found


def check(source_folder, rules):
    """Every finding of the rules on the folder: knots, strays, includes against map or bounds."""
    missing = [name for name in rules.folders() if not os.path.isdir(os.path.join(source_folder, name))]
    for name in missing:
        print('%s: no such folder' % name)
    files, unit_of = read_folder(source_folder, rules.unchecked)
    edges = include_edges(source_folder, files)
    uses, _ = unit_graph(source_folder, files, unit_of, edges)
    found = cycles(uses)
    report(os.path.basename(os.path.normpath(source_folder)) or source_folder, uses, found)
    for folder in rules.acyclic:
        if folder not in missing:
            found += check_acyclic(source_folder, folder)
    strays, breaks = check_map(rules, files, edges)
    breaks += check_bounds(rules, edges)
    return missing, found, strays, breaks, unit_of, edges


def picture(rules):
    """The layers highest first, each with the lower layers it names and its folders."""
    names = [name for name, _ in reversed(rules.layers)]
    left = max(len(name) for name in names)
    middle = max(len(' '.join(rules.lower[name])) for name in names)
    lines = []
    for name, folders in reversed(rules.layers):
        arrow = ('--> ' + ' '.join(rules.lower[name])) if rules.lower[name] else ''
        lines.append(('%-*s  %-*s  %s' % (left, name, middle + 4, arrow, ' '.join(folders))).rstrip())
    return '\n'.join(lines) + '\n'


def check_tree(source_folder, listed, readme=None):
    rules = read_rules(listed)
    missing, found, strays, breaks, _, _ = check(source_folder, rules)
    shown = True
    if readme is not None and rules.layers:
        with open(readme, encoding='utf-8') as text:
            shown = picture(rules) in text.read()
        if not shown:
            print('%s: does not show the layer map as includerules.py --map draws it:' % readme)
            print(picture(rules), end='')
    return 1 if missing or found or strays or breaks or not shown else 0


def marked(folder, unit_of, edges):
    units = set()
    strays = set()
    for path, unit in unit_of.items():
        with open(os.path.join(folder, path), encoding='utf-8', errors='replace') as source:
            text = source.read()
        if MARK in text:
            units.add(unit)
        if STRAY_MARK in text:
            strays.add(path)
    lines = {(path, number) for path, number, _, _, line in edges if MAP_MARK in line}
    return units, strays, lines


def compare(folder, what, marks, findings):
    failed = False
    for item in sorted(marks - findings):
        print('%s: %s is marked but %s' % (folder, item, what))
        failed = True
    for item in sorted(findings - marks):
        print('%s: %s is found but not marked' % (folder, item))
        failed = True
    return failed


def check_cases(folders):
    failed = False
    for folder in folders:
        listed = os.path.join(folder, RULES)
        rules = read_rules(listed) if os.path.exists(listed) else Rules()
        missing, found, strays, breaks, unit_of, edges = check(folder, rules)
        failed = failed or bool(missing)
        units, stray_marks, lines = marked(folder, unit_of, edges)
        failed = compare(folder, 'in no cycle', units, {unit for group in found for unit in group}) or failed
        failed = compare(folder, 'in a layer', stray_marks, set(strays)) or failed
        failed = compare(folder, 'keeps the map', {'%s:%d' % line for line in lines},
                         {'%s:%d' % line for line in breaks}) or failed
        if not (units or stray_marks or lines):
            print('%s: nothing is marked' % folder)
            failed = True
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 2 and argv[0] == '--cases':
        return check_cases(argv[1:])
    if len(argv) == 2 and argv[0] == '--map':
        print(picture(read_rules(argv[1])), end='')
        return 0
    if len(argv) in (2, 3) and not argv[0].startswith('-'):
        return check_tree(*argv)
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
