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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sourcetext import (  # noqa: E402,F401
    arguments, blank_comments, blank_strings, check_marks, command, literal_end, sources)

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
    for path, relative in sources(source, EXTENSIONS, SKIPPED, (OWN,)):
        for line in calls(path):
            print('%s:%d: translate("messages", text) with two arguments: call kalvora::msg(text)' % (relative, line))
            failed = True
        for line in qt_calls(path):
            print('%s:%d: Qt\'s own translation (tr, QCoreApplication::translate): call kalvora::msg(text)'
                  % (relative, line))
            failed = True
    if not failed:
        print('no two-argument translate("messages", ...) and no Qt translation call outside the translation')
    return 1 if failed else 0


def cases(files):
    return check_marks(files, [(MARK, calls), (QT_MARK, qt_calls)])


if __name__ == '__main__':
    sys.exit(command(sys.argv[1:], __doc__, tree, cases, 1))
