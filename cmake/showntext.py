#!/usr/bin/env python3
"""Outside text reaches the screen as text (uifx/core/shown/showntext.h).
Qt reads a tool tip, and a rich-text label, as HTML whenever it looks like
HTML. So every value given to

    setToolTip(value)                          any widget, action or item (a tree item's: its second)
    setTabToolTip(index, value), setItemToolTip(index, value)
    QToolTip::showText(where, value, ...)
    setData(Qt::ToolTipRole, value)            and setData/setItemData(index, value, Qt::ToolTipRole)
    return value                               the next return after any other Qt::ToolTipRole
    label->setText(value)                      a label the same file sets to Qt::RichText

is a literal (a string, QStringLiteral, msg/tr of a string, QString()) or
the helper's own result: kalvora::plainToolTip(...) or stepsToolTip(...)
for a tool tip, and for
a rich-text label also kalvora::webLinkMarkup(...) or escapedText(...). A
text format is Qt::PlainText or Qt::RichText, never the automatic one.

    showntext.py <source folder>     the tree, but for tests, test helpers,
                                     the helper itself and the message box
    showntext.py --cases <file>...   the lines marked "// outside" are
                                     exactly those found

Comments are passed over; a call may span lines."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sourcetext import (  # noqa: E402
    arguments, blank_comments, blank_strings, check_marks, command, literal_end, sources)

EXTENSIONS = ('.h', '.hh', '.hpp', '.cpp', '.cc', '.cxx')
SKIPPED = ('build', 'testdata', 'standins', 'testsupport')
OWN = ('uifx/core/shown',)
# The message box: its text is plain; only SBoxMarkup, whose callers escape
# every outside value, is set as markup.
OWN_FILES = ('uifx/ui/dialog/cuifxmessagedialog.cpp',)
MARK = '// outside'

TOOLTIP = re.compile(r'(?<![\w])setToolTip\s*\(')
# The value second: a tree item's column, a tab's or a tool box item's index.
INDEXED_TOOLTIP = re.compile(r'(?<![\w])(?:setTabToolTip|setItemToolTip)\s*\(')
SHOWTEXT = re.compile(r'\bQToolTip\s*::\s*showText\s*\(')
ROLE = re.compile(r'\bQt\s*::\s*ToolTipRole\b')
FORMAT = re.compile(r'([\w.\->\[\]()]+?)\s*(?:->|\.)\s*setTextFormat\s*\(')
RETURN = re.compile(r'\breturn\b')

STRING = r'(?:u8|u|U|L)?"(?:[^"\\]|\\.)*"'
STRINGS = r'%s(?:\s*%s)*' % (STRING, STRING)
LITERAL = re.compile(r'^(?:%s|(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)\(\s*%s\s*\)'
                     r'|(?:(?:::)?kalvora\s*::\s*)?msg\(\s*%s\s*\)|(?:QObject\s*::\s*|QCoreApplication\s*::\s*)?tr\(\s*%s\s*\)'
                     r'|QString\(\)|QVariant\(\)|\{\})$' % (STRINGS, STRINGS, STRINGS, STRINGS), re.S)
TIP_HELPERS = ('plainToolTip', 'stepsToolTip')
RICH_HELPERS = ('plainToolTip', 'stepsToolTip', 'webLinkMarkup', 'escapedText')
HELPER_CALL = re.compile(r'^(?:(?:::)?kalvora\s*::\s*)?(\w+)\s*\(')


def strip_parens(arg):
    arg = arg.strip()
    while arg.startswith('(') and arguments(arg, 1) is not None:
        inner = arguments(arg, 1)
        end = closing(arg, 0)
        if end != len(arg) - 1 or len(inner) != 1:
            break
        arg = inner[0].strip()
    return arg


def closing(text, open_at):
    """Where the bracket opening at open_at closes, or -1."""
    depth = 0
    i = open_at
    while i < len(text):
        c = text[i]
        if c in '"\'':
            i = literal_end(text, i)
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return -1


def ok(arg, helpers):
    """The value is a literal or one whole call of a helper."""
    arg = strip_parens(arg)
    if LITERAL.match(arg):
        return True
    call = HELPER_CALL.match(arg)
    if call and call.group(1) in helpers:
        return closing(arg, call.end() - 1) == len(arg) - 1
    return False


def enclosing_call(text, pos):
    """The name and the "(" position of the innermost call around pos, or None."""
    depth = 0
    i = pos - 1
    while i >= 0:
        c = text[i]
        if c in ')]}':
            depth += 1
        elif c in '([{':
            if depth == 0:
                if c != '(':
                    return None
                name = re.search(r'(\w+)\s*$', text[:i])
                return (name.group(1), i) if name else None
            depth -= 1
        elif c == ';' and depth == 0:
            return None
        i -= 1
    return None


def statement_end(text, start):
    """The end of the statement starting at start (its ";" at depth 0)."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c in '"\'':
            i = literal_end(text, i)
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == ';' and depth <= 0:
            return i
        i += 1
    return len(text)


def findings(path):
    """(line, what) for every value that may reach the screen as markup."""
    with open(path, encoding='utf-8', errors='replace') as source:
        text = blank_comments(source.read())
    search = blank_strings(text)
    found = []

    def line(pos):
        return text.count('\n', 0, pos) + 1

    for match in TOOLTIP.finditer(search):
        args = arguments(text, match.end()) or []
        if not args or not ok(args[-1], TIP_HELPERS) or len(args) > 2:
            found.append((line(match.start()), 'setToolTip of a value that is not plainToolTip(...)'))
    for match in INDEXED_TOOLTIP.finditer(search):
        args = arguments(text, match.end()) or []
        if len(args) != 2 or not ok(args[1], TIP_HELPERS):
            found.append((line(match.start()), 'a tab or item tool tip of a value that is not plainToolTip(...)'))
    for match in SHOWTEXT.finditer(search):
        args = arguments(text, match.end())
        if not args or len(args) < 2 or not ok(args[1], TIP_HELPERS):
            found.append((line(match.start()), 'QToolTip::showText of a value that is not plainToolTip(...)'))
    for match in ROLE.finditer(search):
        call = enclosing_call(search, match.start())
        if call and call[0] in ('setData', 'setItemData'):
            args = arguments(text, call[1] + 1) or []
            role_at = [i for i, a in enumerate(args) if ROLE.fullmatch(a.strip())]
            value = None
            if role_at == [0] and len(args) >= 2:
                value = args[1]
            elif role_at and role_at[0] >= 2:
                value = args[1]
            if value is None or not ok(value, TIP_HELPERS):
                found.append((line(match.start()), 'a tool tip role set to a value that is not plainToolTip(...)'))
            continue
        if call and call[0] == 'data':
            continue  # a read
        ret = RETURN.search(search, match.end())
        value = text[ret.end():statement_end(text, ret.end())] if ret else ''
        if not ret or not ok(value, TIP_HELPERS):
            found.append((line(match.start()), 'a tool tip role answered by a value that is not plainToolTip(...)'))
    rich = set()
    for match in FORMAT.finditer(search):
        args = arguments(text, match.end())
        value = strip_parens(args[0]) if args else ''
        if value in ('Qt::PlainText',):
            continue
        if value == 'Qt::RichText':
            rich.add(re.sub(r'\s+', '', match.group(1)))
            continue
        found.append((line(match.start()), 'a text format that is neither Qt::PlainText nor Qt::RichText'))
    for receiver in sorted(rich):
        call = re.compile(r'(?<![\w>.])%s\s*(?:->|\.)\s*setText\s*\(' % re.escape(receiver))
        for match in call.finditer(search):
            args = arguments(text, match.end())
            if not args or not ok(args[0], RICH_HELPERS):
                found.append((line(match.start()), 'a rich-text label set to a value that is not escaped by the helper'))
    return sorted(found)


def tree(source):
    failed = False
    for path, relative in sources(source, EXTENSIONS, SKIPPED, OWN):
        if relative in OWN_FILES:
            continue
        for number, what in findings(path):
            print('%s:%d: %s' % (relative, number, what))
            failed = True
    if not failed:
        print('every tool tip and rich-text label is a literal or goes through the shown-text helper')
    return 1 if failed else 0


def cases(files):
    return check_marks(files, [(MARK, lambda path: [number for number, _ in findings(path)])])


if __name__ == '__main__':
    sys.exit(command(sys.argv[1:], __doc__, tree, cases, 1))
