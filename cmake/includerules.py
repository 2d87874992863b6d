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
folders that are never compiled (fixtures) and are not read. "twice <target>
<target>: <reason>" lets the build compile sources into both targets (with
--build: any other source built into two targets, tests' programs in
testbin/ left out, fails, and so does a listed pair that a program, library
or plug-in links both of, directly or through what it links).

Links (with --build): a target of the build's link steps (tests' programs
left out) is in the highest layer its sources are in, and may link (directly
or through what it links) only targets of its own layer and those below.
"uplink <target> <target>: <reason>" lets the first link the second though it
is higher; a listed pair that no longer links fails, so the list shrinks.
A target with sources of several layers fails unless "spans <target>:
<reason>" lists it (and fails when listed but in one layer).

Reading. Comments are blanked first, so an include written after a comment
on its line counts; an include through a macro names the header of the
macro's one define (the same in every file read) or fails. With --build,
every file the build's compilation database compiles, and every file of the
tree they include, is read whatever its folder or name (a .inl, a file under
tools/ or tests/), each include resolved as the compiler does (a quoted one
beside its file first, then the entry's include folders in order); an
include that more than one file of the tree answers fails.

Folders of one layer: the listed folders of a layer may include each other,
but not round a loop (one includes the other and back, directly or round a
longer circle).

    includerules.py <source folder> <rules> [<readme>] [--build <build folder>]
                                              every rule of the list holds (and
                                              the readme shows the map of --map)
    includerules.py --cases <folder>...       each folder's marks are what it finds
    includerules.py --map <rules>             the layer map as a picture, highest first
    includerules.py --links <source folder> <rules> <build folder>
                                              the build's targets by layer and
                                              their links against the map

With --cases each folder is a fixture, read with its own includerules.txt
when it has one (a sub-folder with its own is a fixture of its own and not
read with its parent): the units with a file holding a line marked
"// in a cycle" must be those found in knots, the include lines marked
"// breaks the map" those found against the map, the files marked
"// in no layer" those found in none, the include lines marked "// through
an unknown macro" and "// closes a loop in its layer" those found so, the targets built from a
file marked "// its target links a higher layer" those found linking up, those
built from a file marked "// its target spans two layers" those found so, and,
where the fixture holds a compile_commands.json (paths from its folder), the
lines marked "// names two files" those found ambiguous; no more and no fewer.
Either way every finding is printed, the units of a knot with the includes
that tie them."""
import json
import os
import re
import shlex
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sourcetext import blank_comments  # noqa: E402

EXTENSIONS = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.ipp', '.tcc', '.c', '.cc', '.cpp', '.cxx')
HEADERS = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.ipp', '.tcc')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
MACRO_INCLUDE = re.compile(r'^\s*#\s*include\s+([A-Za-z_]\w*)\b')
DEFINE = re.compile(r'^\s*#\s*define\s+([A-Za-z_]\w*)\s+([<"][^>"]+[>"])\s*$')
AMBIGUOUS_MARK = '// names two files'
MACRO_MARK = '// through an unknown macro'
LOOP_MARK = '// closes a loop in its layer'
MARK = '// in a cycle'
MAP_MARK = '// breaks the map'
STRAY_MARK = '// in no layer'
RULES = 'includerules.txt'
OWN_PROGRAMS = ('tests', 'tools')
LAYER = re.compile(r'^layer\s+([\w-]+)\s*(?:\(([^)]*)\))?\s*:(.*)$')
TWICE = re.compile(r'^twice\s+([\w-]+)\s+([\w-]+)\s*:\s*(\S.*)$')
TWICE_MARK = '// built into two targets one program holds'
UPLINK = re.compile(r'^uplink\s+([\w-]+)\s+([\w-]+)\s*:\s*(\S.*)$')
UPLINK_MARK = '// its target links a higher layer'
SPANS = re.compile(r'^spans\s+([\w-]+)\s*:\s*(\S.*)$')
SPANS_MARK = '// its target spans two layers'
LINK = re.compile(r'^build (\S+): CXX_(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)_LINKER__(\S+)_(?:RelWithDebInfo|Release|Debug|MinSizeRel) (.*)$')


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


_READ = {}


def read_includes(full):
    """(includes, macro includes, defines) of a file: (line number, quote, name, line) of
    each include, (line number, macro, line) of each include through a macro,
    {macro: spelled include} of its defines that name a header."""
    if full not in _READ:
        try:
            with open(full, encoding='utf-8', errors='replace') as source:
                raw = source.read()
        except OSError:
            raw = ''
        lines = raw.split('\n')
        found, macros, defines = [], [], {}
        for number, line in enumerate(blank_comments(raw, one_line=True).split('\n'), 1):
            match = INCLUDE.match(line)
            if match:
                found.append((number, match.group(1), match.group(2), lines[number - 1]))
                continue
            macro = MACRO_INCLUDE.match(line)
            if macro:
                macros.append((number, macro.group(1), lines[number - 1]))
                continue
            define = DEFINE.match(line)
            if define:
                defines[define.group(1)] = define.group(2)
        _READ[full] = (found, macros, defines)
    return _READ[full]


class Macros:
    """The headers that include macros name, by the defines of the files read:
    a macro defined once (or the same everywhere) names its header; another fails."""

    def __init__(self, fulls):
        self.values = {}
        for full in fulls:
            for name, value in read_includes(full)[2].items():
                self.values.setdefault(name, set()).add(value)

    def __call__(self, name):
        values = self.values.get(name, set())
        if len(values) != 1:
            return None
        value = next(iter(values))
        return value[0], value[1:-1]


def includes(folder, path, macros=None, unknown=None):
    """The includes of a file with their line numbers and lines; an include
    through a macro names what the macro's one define names, or is told."""
    found, through, _ = read_includes(os.path.join(folder, path))
    for number, _, include, line in found:
        yield number, include, line
    for number, macro, line in through:
        named = macros(macro) if macros else None
        if named is None:
            if unknown is not None:
                unknown.append((path, number, macro))
            continue
        yield number, named[1], line


def include_edges(folder, files, unknown=None):
    """Each include of the folder that names one of its files: (file, line, text, target, line text);
    the includes through a macro that names no one header go into `unknown` (file, line, macro)."""
    resolve = Resolver(files)
    macros = Macros(os.path.join(folder, path) for path in files)
    edges = []
    for path in files:
        for number, include, line in includes(folder, path, macros, unknown):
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
        self.twice = {}           # (target, target) sorted -> the reason its sources are built in both
        self.uplinks = {}         # (lower target, higher target) -> the reason it links up
        self.spans = {}           # target -> the reason its sources are of several layers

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
            twice = TWICE.match(line)
            if twice:
                rules.twice[tuple(sorted(twice.group(1, 2)))] = twice.group(3)
                continue
            spans = SPANS.match(line)
            if spans:
                rules.spans[spans.group(1)] = spans.group(2)
                continue
            uplink = UPLINK.match(line)
            if uplink:
                rules.uplinks[uplink.group(1, 2)] = uplink.group(3)
                continue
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


def folder_of(path, rules):
    """The folder of the map that holds the file (the longest), or None."""
    best = None
    for _, folders in rules.layers:
        for folder in folders:
            if under(path, folder) and (best is None or len(folder) > len(best)):
                best = folder
    return best


def check_layer_loops(rules, files, edges):
    """Includes between the folders of one layer that close a loop among them: (file, line) of each, printed."""
    if not rules.layers:
        return []
    layer = {path: layer_of(path, rules) for path in files if not own_program(path)}
    uses = {}
    for path, number, include, target, _ in edges:
        if own_program(path) or own_program(target) or layer.get(path) is None or layer.get(path) != layer.get(target):
            continue
        here, there = folder_of(path, rules), folder_of(target, rules)
        if here != there:
            uses.setdefault(here, {}).setdefault(there, []).append((path, number, include, target))
            uses.setdefault(there, {})
    breaks = []
    for group in cycles(uses):
        print('layer %s: the folders %s include each other round a loop:' % (layer_of(group[0] + '/', rules) or '?',
                                                                            ', '.join(group)))
        for here in group:
            for there in sorted(uses[here]):
                if there in group:
                    for path, number, include, target in uses[here][there]:
                        print('    %s:%d: includes "%s" (%s)' % (path, number, include, target))
                        breaks.append((path, number))
    return breaks


def compile_entries(build):
    """(source, include folders, target) of each entry of the build's compilation database."""
    database = os.path.join(build, 'compile_commands.json')
    base = os.path.dirname(os.path.abspath(database))
    out = []
    for entry in json.load(open(database, encoding='utf-8')):
        directory = os.path.join(base, entry.get('directory', '.'))
        args = entry.get('arguments') or shlex.split(entry['command'])
        folders, target = [], '?'
        i = 0
        while i < len(args):
            arg = args[i]
            for flag in ('-iquote', '-isystem', '-I'):
                if arg == flag and i + 1 < len(args):
                    folders.append(os.path.realpath(os.path.join(directory, args[i + 1])))
                    i += 1
                    break
                if arg.startswith(flag) and len(arg) > len(flag):
                    folders.append(os.path.realpath(os.path.join(directory, arg[len(flag):])))
                    break
            if arg == '-o' and i + 1 < len(args):
                found = re.search(r'CMakeFiles/([^/]+)\.dir/', args[i + 1])
                target = found.group(1) if found else args[i + 1]
            i += 1
        out.append((os.path.realpath(os.path.join(directory, entry['file'])), tuple(folders), target))
    return out


def check_compiled(source_folder, build):
    """Every file the build compiles and every header of the tree they include,
    each include resolved as the compiler does (a quoted one beside its file
    first, then the include folders in order): ([files of the tree read],
    {"file:line"} of each include that names more than one file of the tree), printed."""
    src = os.path.realpath(source_folder)
    built = os.path.realpath(build) + os.sep

    def ours(full):
        # A fixture is its own database's folder.
        return full.startswith(src + os.sep) and (built == src + os.sep or not full.startswith(built))

    exists = {}

    def isfile(full):
        if full not in exists:
            exists[full] = os.path.isfile(full)
        return exists[full]

    resolved = {}
    reached = set()
    ambiguous = {}
    for source, folders, target in compile_entries(build):
        todo, done = [source], set()
        while todo:
            current = todo.pop()
            if current in done:
                continue
            done.add(current)
            if not ours(current):
                continue
            reached.add(current)
            here = os.path.dirname(current)
            found, _, _ = read_includes(current)
            for number, quote, name, _ in found:
                key = (here if quote == '"' else None, folders, name)
                if key not in resolved:
                    places = ([here] if quote == '"' else []) + list(folders)
                    candidates = []
                    for place in places:
                        full = os.path.normpath(os.path.join(place, name))
                        if full not in candidates and isfile(full):
                            candidates.append(full)
                    resolved[key] = candidates
                candidates = resolved[key]
                if candidates:
                    todo.append(candidates[0])
                tree_files = [c for c in candidates if ours(c)]
                if len(tree_files) > 1:
                    where = '%s:%d' % (os.path.relpath(current, src), number)
                    ambiguous.setdefault(where, (name, tree_files, set()))[2].add(target)
    print('%d files of the tree the build compiles or includes, read; %d includes that could name two files'
          % (len(reached), len(ambiguous)))
    for where, (name, tree_files, targets) in sorted(ambiguous.items()):
        print('%s: "%s" could name %s (include folders of %s)' % (
            where, name, ', '.join(os.path.relpath(c, src) for c in tree_files), ', '.join(sorted(targets))))
    return sorted(os.path.relpath(f, src).replace(os.sep, '/') for f in reached), set(ambiguous)


def link_steps(build):
    """{target: (output, what its link step names after its objects, its LINK_LIBRARIES)} of build.ninja."""
    steps = {}
    path = os.path.join(build, 'build.ninja')
    if not os.path.exists(path):
        return steps
    current = None
    with open(path, encoding='utf-8', errors='replace') as ninja:
        for line in ninja:
            step = LINK.match(line)
            if step:
                inputs = step.group(4).split('|', 1)
                current = step.group(3)
                steps[current] = (step.group(1), inputs[1].replace('|', ' ').split() if len(inputs) > 1 else [], [])
            elif current and line.startswith('  LINK_LIBRARIES = '):
                steps[current][2].extend(line.split('=', 1)[1].split())
            elif not line.startswith('  '):
                current = None
    return steps


def link_graph(build):
    """{target: (output, every target it loads)}: what its link line names
    (LINK_LIBRARIES), and what the shared libraries among those link, round."""
    steps = link_steps(build)
    by_output = {os.path.basename(output): target for target, (output, _, _) in steps.items()}
    direct = {target: {by_output[os.path.basename(d)] for d in libraries if os.path.basename(d) in by_output}
              for target, (_, _, libraries) in steps.items()}
    closed = {}
    for target in direct:
        seen, todo = set(), list(direct[target])
        while todo:
            other = todo.pop()
            if other not in seen:
                seen.add(other)
                todo.extend(direct.get(other, ()))
        closed[target] = seen - {target}
    return {target: (steps[target][0], closed[target]) for target in steps}


def check_twice(source_folder, build, rules):
    """Sources the build compiles into more than one target (tests' programs, in
    testbin/, left out): each pair of targets must be listed with its reason, and
    no program, library or plug-in links both. The files found, printed."""
    src = os.path.realpath(source_folder)
    graph = link_graph(build)
    tests = {t for t, (output, _) in graph.items() if output.startswith('testbin/')}
    targets_of = {}
    for source, _, target in compile_entries(build):
        if source.startswith(src + os.sep) and target not in tests:
            targets_of.setdefault(os.path.relpath(source, src).replace(os.sep, '/'), set()).add(target)
    found = set()
    pairs = {}
    for path, targets in sorted(targets_of.items()):
        ordered = sorted(targets)
        for i, first in enumerate(ordered):
            for second in ordered[i + 1:]:
                pairs.setdefault((first, second), []).append(path)
    for pair, paths in sorted(pairs.items()):
        if pair not in rules.twice:
            for path in paths:
                print('%s: built into %s and %s; the rules list no reason' % (path, pair[0], pair[1]))
                found.add(path)
            continue
        both = sorted(t for t, (_, links) in graph.items() if set(pair) <= links | {t})
        for path in paths if both else []:
            print('%s: built into %s and %s, which %s links both' % (path, pair[0], pair[1], ', '.join(both)))
            found.add(path)
    for pair in sorted(set(rules.twice) - set(pairs)):
        print('twice %s %s: listed, but no source is built into both: mend the list' % pair)
        found.add('twice %s %s' % pair)
    print('%d sources built into two targets, in %d pairs' % (sum(len(p) for p in pairs.values()), len(pairs)))
    return found


def link_layers(source_folder, build, rules):
    """The build's own targets by the layer of their sources, and their links
    against the map (targets, links, links up the layers, targets whose
    sources span layers), printed. The lower targets of the links up that the
    rules do not list, the targets of several layers they do not list, and
    "uplink <a> <b>" or "spans <t>" of each listed one no longer so."""
    src = os.path.realpath(source_folder)
    graph = link_graph(build)
    steps = link_steps(build)
    by_output = {os.path.basename(output): target for target, (output, _, _) in steps.items()}
    # A static library links nothing itself: what its step waits for stands for what it links.
    direct = {target: {by_output[os.path.basename(d)] for d in named if os.path.basename(d) in by_output} - {target}
              for target, (_, named, _) in steps.items()}
    layers_of = {}
    for source, _, target in compile_entries(build):
        if source.startswith(src + os.sep):
            relative = os.path.relpath(source, src).replace(os.sep, '/')
            if not own_program(relative):
                layers_of.setdefault(target, set()).add(layer_of(relative, rules))
    order = [name for name, _ in rules.layers]
    layer = {}
    found_spans = set()
    spanning = set()
    for target, found in sorted(layers_of.items()):
        if graph.get(target, ('testbin/',))[0].startswith('testbin/'):
            continue
        found.discard(None)
        if not found:
            continue
        layer[target] = max(found, key=order.index)
        if len(found) > 1:
            spanning.add(target)
            reason = rules.spans.get(target)
            print('target %s: sources in the layers %s%s' % (target, ', '.join(sorted(found, key=order.index)),
                                                             ', listed: ' + reason if reason else ''))
            if reason is None:
                found_spans.add(target)
    links = [(a, b) for a in sorted(layer) for b in sorted(direct.get(a, ())) if b in layer]
    up = [(a, b) for a, b in links if layer[b] not in rules.may[layer[a]]]
    found = found_spans
    for target in sorted(set(rules.spans) - spanning):
        print('spans %s: listed, but its sources are of one layer: mend the list' % target)
        found.add('spans %s' % target)
    for a, b in up:
        reason = rules.uplinks.get((a, b))
        if reason is None:
            print('target %s (%s) links %s (%s), a higher layer' % (a, layer[a], b, layer[b]))
            found.add(a)
        else:
            print('target %s (%s) links %s (%s), listed: %s' % (a, layer[a], b, layer[b], reason))
    for pair in sorted(set(rules.uplinks) - set(up)):
        print('uplink %s %s: listed, but it links no higher target: mend the list' % pair)
        found.add('uplink %s %s' % pair)
    print('%d targets of the layers, %d links between them, %d up the layers' % (len(layer), len(links), len(up)))
    return found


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


def check(source_folder, rules, build=None):
    """Every finding of the rules on the folder: knots, strays, includes against map or bounds;
    with the build's compilation database, also the includes that could name two files."""
    missing = [name for name in rules.folders() if not os.path.isdir(os.path.join(source_folder, name))]
    for name in missing:
        print('%s: no such folder' % name)
    files, unit_of = read_folder(source_folder, rules.unchecked)
    ambiguous = set()
    twice = set()
    uplinks = set()
    if build is not None:
        compiled, ambiguous = check_compiled(source_folder, build)
        twice = check_twice(source_folder, build, rules)
        uplinks = link_layers(source_folder, build, rules)
        # What the build compiles is read, whatever its folder or name.
        for path in compiled:
            if path not in unit_of:
                files.append(path)
                unit_of[path] = os.path.splitext(path)[0]
    unknown = []
    edges = include_edges(source_folder, files, unknown)
    for path, number, macro in unknown:
        print('%s:%d: includes through the macro %s, which names no one header' % (path, number, macro))
    uses, _ = unit_graph(source_folder, files, unit_of, edges)
    found = cycles(uses)
    report(os.path.basename(os.path.normpath(source_folder)) or source_folder, uses, found)
    for folder in rules.acyclic:
        if folder not in missing:
            found += check_acyclic(source_folder, folder)
    strays, breaks = check_map(rules, files, edges)
    breaks += check_bounds(rules, edges)
    other = {'macro': {'%s:%d' % (path, number) for path, number, _ in unknown}, 'ambiguous': ambiguous,
             'twice': twice, 'uplinks': uplinks,
             'loop': {'%s:%d' % line for line in check_layer_loops(rules, files, edges)}}
    return missing, found, strays, breaks, unit_of, edges, other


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


def check_tree(source_folder, listed, readme=None, build=None):
    rules = read_rules(listed)
    missing, found, strays, breaks, _, _, other = check(source_folder, rules, build)
    shown = True
    if readme is not None and rules.layers:
        with open(readme, encoding='utf-8') as text:
            shown = picture(rules) in text.read()
        if not shown:
            print('%s: does not show the layer map as includerules.py --map draws it:' % readme)
            print(picture(rules), end='')
    return 1 if missing or found or strays or breaks or any(other.values()) or not shown else 0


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


def marked_lines(folder, unit_of):
    """{mark: {"file:line"}} of the lines marked as an unknown macro, an ambiguous include or a layer loop."""
    out = {MACRO_MARK: set(), AMBIGUOUS_MARK: set(), LOOP_MARK: set(), TWICE_MARK: set(), UPLINK_MARK: set(),
           SPANS_MARK: set()}
    for path in unit_of:
        with open(os.path.join(folder, path), encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                for mark in out:
                    if mark in line:
                        out[mark].add('%s:%d' % (path, number))
    return out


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
        database = os.path.exists(os.path.join(folder, 'compile_commands.json'))
        missing, found, strays, breaks, unit_of, edges, other = check(folder, rules, folder if database else None)
        failed = failed or bool(missing)
        units, stray_marks, lines = marked(folder, unit_of, edges)
        more = marked_lines(folder, unit_of)
        for kind, mark in (('macro', MACRO_MARK), ('loop', LOOP_MARK), ('ambiguous', AMBIGUOUS_MARK)):
            failed = compare(folder, 'not found (%s)' % mark, more[mark], other[kind]) or failed
        twice = {where.split(':')[0] for where in more[TWICE_MARK]}
        failed = compare(folder, 'not found (%s)' % TWICE_MARK, twice, other['twice']) or failed
        if database:
            src = os.path.realpath(folder)
            targets_marked = set()
            for mark in (UPLINK_MARK, SPANS_MARK):
                files = {os.path.join(src, where.split(':')[0]) for where in more[mark]}
                targets_marked |= {target for source, _, target in compile_entries(folder) if source in files}
            failed = compare(folder, 'not found (%s or %s)' % (UPLINK_MARK, SPANS_MARK), targets_marked,
                             other['uplinks']) or failed
        units_marked = units or stray_marks or lines or any(more.values())
        failed = compare(folder, 'in no cycle', units, {unit for group in found for unit in group}) or failed
        failed = compare(folder, 'in a layer', stray_marks, set(strays)) or failed
        failed = compare(folder, 'keeps the map', {'%s:%d' % line for line in lines},
                         {'%s:%d' % line for line in breaks}) or failed
        if not units_marked:
            print('%s: nothing is marked' % folder)
            failed = True
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 2 and argv[0] == '--cases':
        return check_cases(argv[1:])
    if len(argv) == 4 and argv[0] == '--links':
        return 1 if link_layers(argv[1], argv[3], read_rules(argv[2])) else 0
    if len(argv) == 2 and argv[0] == '--map':
        print(picture(read_rules(argv[1])), end='')
        return 0
    build = None
    if len(argv) >= 2 and argv[-2] == '--build':
        build, argv = argv[-1], argv[:-2]
    if len(argv) in (2, 3) and not argv[0].startswith('-'):
        return check_tree(*argv, build=build)
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
