"""What the source checks share: C++ text with its comments (and, asked,
preprocessor lines or the insides of literals) blanked with line breaks kept,
a call's top-level arguments, the walk over the tree's sources, a list of
exceptions with their reasons, and the planted cases' marks."""

import os
import re


def literal_end(text, i, one_line=False):
    """Where the string or character literal opening at i ends (past its quote);
    with `one_line`, a literal left open ends with its line."""
    j = i + 1
    while j < len(text) and text[j] != text[i] and not (one_line and text[j] == '\n'):
        j += 2 if text[j] == '\\' else 1
    return j + 1


def _spaces(part):
    return re.sub(r'[^\n]', ' ', part)


def blank(text, strings=False, preprocessor=False, one_line=False):
    """The text with comments replaced by spaces (line breaks kept); with
    `preprocessor` its directive lines too; literals untouched or, with
    `strings`, blanked inside their quotes."""
    out = []
    i = 0
    n = len(text)
    line_start = True
    while i < n:
        c = text[i]
        if preprocessor and line_start and c == '#':
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
            continue
        if c == '\n':
            line_start = True
        elif not c.isspace():
            line_start = False
        if c in '"\'':
            j = literal_end(text, i, one_line)
            out.append(c + _spaces(text[i + 1:j - 1]) + text[j - 1:j] if strings else text[i:j])
            i = j
        elif text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(_spaces(text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def blank_comments(text, one_line=False):
    """The text with comments replaced by spaces (line breaks kept), literals untouched."""
    return blank(text, one_line=one_line)


def blank_strings(text):
    """The text with the insides of string and character literals replaced by
    spaces, so that a pattern is never found inside one; comments untouched."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        if text[i] in '"\'':
            j = literal_end(text, i)
            out.append(text[i] + _spaces(text[i + 1:j - 1]) + text[j - 1:j])
            i = j
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def arguments(text, start):
    """The top-level arguments of the call whose "(" ends at start, or None."""
    depth = 0
    args = []
    current = start
    i = start
    n = len(text)
    while i < n:
        c = text[i]
        if c in '"\'':
            i = literal_end(text, i)
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                args.append(text[current:i].strip())
                return args
            depth -= 1
        elif c == ',' and depth == 0:
            args.append(text[current:i].strip())
            current = i + 1
        i += 1
    return None


def line_of(text, position):
    return text.count('\n', 0, position) + 1


def read_exceptions(path):
    """{relative path: reason} of an exceptions file; every entry has a reason."""
    exceptions = {}
    with open(path, encoding='utf-8') as listing:
        for number, line in enumerate(listing, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            name, _, reason = line.partition(':')
            if not reason.strip():
                raise SystemExit('%s:%d: an exception without its reason' % (path, number))
            exceptions[name.strip()] = reason.strip()
    return exceptions


def _under(relative, folders):
    return any(relative == f or relative.startswith(f + '/') for f in folders)


def sources(source, extensions, skipped, own=(), passed=('tests',)):
    """(path, relative path) of every source of those extensions, in order:
    no hidden folder, no top folder of `skipped`, no folder named in
    `passed`, no build tree, nothing under the checked code's own folders."""
    for root, dirs, names in os.walk(source):
        rel = os.path.relpath(root, source).replace(os.sep, '/')
        dirs[:] = sorted(d for d in dirs if not d.startswith('.') and not (rel == '.' and d in skipped)
                         and d not in passed and not os.path.exists(os.path.join(root, d, 'CMakeCache.txt')))
        if _under(rel, own):
            continue
        for name in sorted(names):
            if name.endswith(extensions):
                path = os.path.join(root, name)
                yield path, os.path.relpath(path, source).replace(os.sep, '/')


def check_marks(files, marks):
    """The planted cases: each line a finder reports carries its mark and each
    marked line is reported. `marks` is [(mark, finder)], a finder giving the
    line numbers it finds in a file. 1 when a case disagrees, else 0."""
    failed = False
    named = len(marks) > 1
    for path in files:
        for mark, find in marks:
            with open(path, encoding='utf-8', errors='replace') as source:
                marked = {number for number, line in enumerate(source, 1) if mark in line}
            found = set(find(path))
            said = ' "%s"' % mark if named else ''
            for line in sorted(marked - found):
                print('%s:%d: marked%s but not found' % (path, line, said))
                failed = True
            for line in sorted(found - marked):
                print('%s:%d: found but not marked%s' % (path, line, said))
                failed = True
            if not marked:
                print('%s: nothing is marked%s' % (path, said))
                failed = True
    return 1 if failed else 0


def stale_exceptions(exceptions, used):
    """Says which listed exceptions are not in the tree; True when any is."""
    stale = sorted(set(exceptions) - set(used))
    for name in stale:
        print('%s: listed as an exception but not in the tree' % name)
    return bool(stale)


def command(argv, usage, tree, cases, tree_args):
    """A check's command line: "--cases <file>..." or the tree's `tree_args` arguments."""
    if len(argv) >= 2 and argv[0] == '--cases':
        return cases(argv[1:])
    if len(argv) == tree_args and not argv[0].startswith('-'):
        return tree(*argv)
    print(usage)
    return 2
