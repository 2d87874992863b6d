#!/usr/bin/env python3
"""Texts of the domain "messages" are translated by kalvora::msg: no call of
translate("messages", text) with two arguments stands beside it. The three
argument form (with its own fallback) and other domains stay. Nor does Qt's
own translation: tr(), QObject::tr() (any class's), QCoreApplication::translate()
(QApplication's, qApp's) go through no translator the program installs, so
their texts would stay English.

    textcalls.py <source folder>     no such call in the tree, but in the
                                     translation itself (uifx/core/translation)
                                     and in tests
    textcalls.py --cases <file>...   the lines marked "// two-argument" and
                                     "// qt-translate" are exactly those found,
                                     each of its kind

Comments are passed over; a call may span lines."""
import os
import re
import sys

EXTENSIONS = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.ipp', '.cpp', '.cc', '.cxx')
SKIPPED = ('build', 'testdata', 'standins')
OWN = 'uifx/core/translation'
MARK = '// two-argument'
QT_MARK = '// qt-translate'
# Qt's translation: tr( alone, through a class or an object; translate( of
# the application classes.
QT_CALL = re.compile(r'(?:(?<![\w.:>])|(?<=::)|(?<=->))tr\s*\('
                     r'|\b(?:QCoreApplication|QGuiApplication|QApplication)\s*::\s*translate\s*\('
                     r'|\bqApp\s*->\s*translate\s*\(')
CALL = re.compile(r'(?<![\w.>])(?:kalvora\s*::\s*|::\s*kalvora\s*::\s*)?translate\s*\(')


def literal_end(text, i):
    """Where the string or character literal opening at i ends (past its quote)."""
    j = i + 1
    while j < len(text) and text[j] != text[i]:
        j += 2 if text[j] == '\\' else 1
    return j + 1


def blank_comments(text):
    """The text with comments replaced by spaces (line breaks kept), strings untouched."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c in '"\'':
            j = literal_end(text, i)
            out.append(text[i:j])
            i = j
        elif text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        else:
            out.append(c)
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


def blank_strings(text):
    """The text with the insides of string and character literals replaced by spaces."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        if text[i] in '"\'':
            j = literal_end(text, i)
            out.append(text[i] + re.sub(r'[^\n]', ' ', text[i + 1:j - 1]) + text[j - 1:j])
            i = j
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def qt_calls(path):
    """The line numbers of Qt's own translation calls in the file."""
    with open(path, encoding='utf-8', errors='replace') as source:
        text = blank_strings(blank_comments(source.read()))
    return sorted({text.count('\n', 0, m.start()) + 1 for m in QT_CALL.finditer(text)})


def calls(path):
    """The line numbers of two-argument translate("messages", ...) calls in the file."""
    with open(path, encoding='utf-8', errors='replace') as source:
        text = blank_comments(source.read())
    found = []
    for match in CALL.finditer(text):
        args = arguments(text, match.end())
        if args and len(args) == 2 and args[0] == '"messages"':
            found.append(text.count('\n', 0, match.start()) + 1)
    return found


def tree(source):
    failed = False
    for root, dirs, names in os.walk(source):
        rel = os.path.relpath(root, source).replace(os.sep, '/')
        dirs[:] = sorted(d for d in dirs if not d.startswith('.') and not (rel == '.' and d in SKIPPED)
                         and d not in ('tests',) and not os.path.exists(os.path.join(root, d, 'CMakeCache.txt')))
        if rel == OWN or rel.startswith(OWN + '/'):
            continue
        for name in sorted(names):
            if name.endswith(EXTENSIONS):
                path = os.path.join(root, name)
                for line in calls(path):
                    print('%s:%d: translate("messages", text) with two arguments: call kalvora::msg(text)'
                          % (os.path.relpath(path, source), line))
                    failed = True
                for line in qt_calls(path):
                    print('%s:%d: Qt\'s own translation (tr, QCoreApplication::translate): call kalvora::msg(text)'
                          % (os.path.relpath(path, source), line))
                    failed = True
    if not failed:
        print('no two-argument translate("messages", ...) and no Qt translation call outside the translation')
    return 1 if failed else 0


def cases(files):
    failed = False
    for path in files:
        for mark, find in ((MARK, calls), (QT_MARK, qt_calls)):
            with open(path, encoding='utf-8', errors='replace') as source:
                marked = {number for number, line in enumerate(source, 1) if mark in line}
            found = set(find(path))
            for line in sorted(marked - found):
                print('%s:%d: marked "%s" but not found' % (path, line, mark))
                failed = True
            for line in sorted(found - marked):
                print('%s:%d: found but not marked "%s"' % (path, line, mark))
                failed = True
            if not marked:
                print('%s: nothing is marked "%s"' % (path, mark))
                failed = True
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 2 and argv[0] == '--cases':
        return cases(argv[1:])
    if len(argv) == 1 and not argv[0].startswith('-'):
        return tree(argv[0])
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
