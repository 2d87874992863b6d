#!/usr/bin/env python3
"""Every file the program writes goes through the one writer,
uifx/core/durablefile (a temporary name, the whole content, sync, rename,
sync the folder). Outside it no source opens a file for writing: no
QSaveFile, no std::ofstream or std::fstream, no fopen() with a mode that
writes (or one the check cannot read), no ::open() with O_WRONLY, O_RDWR or
O_CREAT, no mkstemp() or creat(), no QImage or QPixmap saved to a path, no open() of a QFile with WriteOnly, ReadWrite, Append or
Truncate, and no file copied or put in place by name: no QFile::copy() or
QFile::rename() (nor a QFile's copy() or rename()), no QDir's rename(), no
std::rename() or ::rename()/renameat() (the writer's copy() and move() do
these steps whole). A library that writes by name only (a new zip opened by minizip
or CZipHelper::createZip, a printer's or PDF writer's output file, a DICOM toolkit's saveFile, a
QSettings changed or synced) writes only inside the writer's
CDurableFile::writeByName() or changeSettings() call, to the temporary name
it is given. A QFile is one declared so in the file or its header (a variable,
a pointer, a member, a unique_ptr, a new QFile) or a QFile(...) temporary.

    filewrites.py <source folder> <exceptions>
        no such write in the tree but in the writer itself, in tests and test
        helpers, and in the files the exceptions list names with a reason
    filewrites.py --cases <file>...
        the lines marked "// writes" are exactly those found

Comments are passed over; a call may span lines."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sourcetext import (  # noqa: E402
    arguments, check_marks, command, line_of, read_exceptions, sources, stale_exceptions)
from sourcetext import blank as _blank  # noqa: E402

EXTENSIONS = ('.h', '.hh', '.hpp', '.cpp', '.cc', '.cxx')
SKIPPED = ('build', 'testdata', 'standins', 'testsupport')
OWN = 'uifx/core/durablefile'
MARK = '// writes'

SAVEFILE = re.compile(r'\bQSaveFile\b')
STREAM = re.compile(r'\b(?:std\s*::\s*)?(?:basic_)?o?fstream\b')
FOPEN = re.compile(r'(?<![\w.>])(?:std\s*::\s*|::\s*)?(?:fopen|fopen64|freopen)\s*\(')
POSIX_OPEN = re.compile(r'(?<![\w.>])::\s*open(?:at)?\s*\(')
TEMPORARY = re.compile(r'(?<![\w.>])(?:::\s*)?(?:mkstemp|mkostemp|mkstemps|creat)\s*\(')
QFILE_OPEN = re.compile(r'(?:\b(\w+)\s*(?:\.|->)\s*|\bQFile\s*\(([^()]|\([^()]*\))*\)\s*\.\s*)open\s*\(')
PICTURE_SAVE = re.compile(r'\b(\w+)\s*(?:\.|->)\s*save\s*\(')
BY_NAME = re.compile(r'(?<![\w.>])zipOpen(?:2|64|2_64)?\s*\(|\bCZipHelper\s*::\s*createZip\s*\('
                     r'|(?:\.|->)\s*setOutputFileName\s*\('
                     r'|\bsaveFile\s*\(\s*OFFilename\b|\bQPdfWriter\s+\w+\s*[({]')
SETTINGS_WRITE = re.compile(r'\b(\w+)\s*(?:\.|->)\s*(?:setValue|remove|clear|sync|beginWriteArray)\s*\(')
QFILE_PLACE = re.compile(r'\bQFile\s*::\s*(copy|rename)\s*\(')
MEMBER_PLACE = re.compile(r'\b(\w+)\s*(?:\.|->)\s*(copy|rename)\s*\(')
TEMPORARY_PLACE = re.compile(r'\b(QFile|QDir)\s*\(([^()]|\([^()]*\))*\)\s*\.\s*(copy|rename)\s*\(')
POSIX_RENAME = re.compile(r'(?<![\w.>:])(?:std\s*::\s*|::\s*)(?:rename|renameat|renameat2)\s*\(')
PLACERS = {'copy': ('QFile', 'QTemporaryFile'), 'rename': ('QFile', 'QTemporaryFile', 'QDir')}
DURABLE_CALL = re.compile(r'\b(?:writeByName|changeSettings)\s*\(')
DEVICES = ('QIODevice', 'QBuffer', 'QFile', 'QFileDevice', 'CDurableFile')
WRITE_FLAGS = re.compile(r'\b(?:WriteOnly|ReadWrite|Append|Truncate)\b')
POSIX_FLAGS = re.compile(r'\b(?:O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)\b')


def blank(text, strings=False):
    """The text with comments and preprocessor lines blanked (line breaks
    kept), strings untouched or, with `strings`, blanked inside their quotes."""
    return _blank(text, strings=strings, preprocessor=True)


NOT_TYPES = {'return', 'else', 'case', 'delete', 'throw', 'new', 'sizeof', 'co_return', 'goto'}


def last_declaration(text, name, before, types=('QFile',)):
    """Whether the last declaration of `name` in text[:before] declares one of
    `types` (a variable, pointer, member or smart pointer of one, an auto made
    from a new or make_unique one); None when there is none."""
    pattern = re.compile(r'\b(\w+)\s*(>\s*)?[*&]?\s*\b%s\s*(?=[;({=,)\[])' % re.escape(name))
    verdict = None
    for match in pattern.finditer(text, 0, before):
        kind = match.group(1)
        if kind in NOT_TYPES:
            continue
        if kind == 'auto':
            rest = text[match.end():text.find(';', match.end())]
            verdict = any(re.search(r'(?:\bnew\s+%s\b|<\s*%s\s*>|=\s*%s\s*\()' % (t, t, t), rest)
                          for t in types)
        else:
            verdict = kind in types
    return verdict


def is_qfile(text, header, name, position, types=('QFile',)):
    """Whether `name` at `position` names a QFile (or one of `types`): by its
    declaration before it in the file, else by one in the file's header (a
    member)."""
    verdict = last_declaration(text, name, position, types)
    if verdict is None and header:
        verdict = last_declaration(header, name, len(header), types)
    return bool(verdict)


def writes_mode(mode):
    """Whether a fopen() mode argument writes (or cannot be read)."""
    literal = re.fullmatch(r'"([^"\\]*)"', mode.strip())
    return literal is None or re.search(r'[wa+]', literal.group(1)) is not None


def writes(path):
    """(line, what) of every write outside the writer in the file."""
    with open(path, encoding='utf-8', errors='replace') as source:
        raw = source.read()
    text = blank(raw)
    names = blank(raw, strings=True)
    header_path = os.path.splitext(path)[0] + '.h'
    header = ''
    if header_path != path and os.path.exists(header_path):
        with open(header_path, encoding='utf-8', errors='replace') as source:
            header = blank(source.read())
    found = []
    for match in SAVEFILE.finditer(names):
        found.append((line_of(text, match.start()), 'QSaveFile'))
    for match in STREAM.finditer(names):
        found.append((line_of(text, match.start()), match.group(0).replace(' ', '')))
    for match in FOPEN.finditer(text):
        args = arguments(text, match.end())
        if args is None or len(args) < 2 or writes_mode(args[1]):
            found.append((line_of(text, match.start()), 'fopen() that writes'))
    for match in POSIX_OPEN.finditer(text):
        args = arguments(text, match.end())
        if args is None or any(POSIX_FLAGS.search(a) for a in args[1:]):
            found.append((line_of(text, match.start()), '::open() that writes'))
    for match in TEMPORARY.finditer(text):
        found.append((line_of(text, match.start()), 'a file made for writing'))
    for match in QFILE_OPEN.finditer(text):
        receiver = match.group(1)
        if receiver is not None and not is_qfile(text, header, receiver, match.start()):
            continue
        args = arguments(text, match.end())
        if args and WRITE_FLAGS.search(args[0]):
            found.append((line_of(text, match.start()), 'QFile opened for writing'))
    def to_path(position, args):
        """Whether a picture's save() goes to a path, not to a device."""
        if not args or not args[0] or args[0].startswith('&'):
            return False
        return not (re.fullmatch(r'\w+', args[0])
                    and is_qfile(text, header, args[0], position, DEVICES))

    for match in PICTURE_SAVE.finditer(text):
        if not is_qfile(text, header, match.group(1), match.start(), ('QImage', 'QPixmap', 'QPicture')):
            continue
        if to_path(match.start(), arguments(text, match.end())):
            found.append((line_of(text, match.start()), 'picture saved to a path'))
    for match in re.finditer(r'\b(?:QImage|QPixmap)\s*\(([^()]|\([^()]*\))*\)\s*\.\s*save\s*\(', text):
        if to_path(match.start(), arguments(text, match.end())):
            found.append((line_of(text, match.start()), 'picture saved to a path'))
    for match in QFILE_PLACE.finditer(names):
        found.append((line_of(text, match.start()), 'QFile::%s() of a file' % match.group(1)))
    for match in MEMBER_PLACE.finditer(names):
        if is_qfile(text, header, match.group(1), match.start(), PLACERS[match.group(2)]):
            found.append((line_of(text, match.start()), 'a file put in place by %s()' % match.group(2)))
    for match in TEMPORARY_PLACE.finditer(names):
        if match.group(1) in PLACERS[match.group(3)]:
            found.append((line_of(text, match.start()), 'a file put in place by %s()' % match.group(3)))
    for match in POSIX_RENAME.finditer(names):
        found.append((line_of(text, match.start()), 'a file put in place by rename()'))
    # Writes by name inside the writer's own calls go to its temporary name.
    durable = []
    for match in DURABLE_CALL.finditer(text):
        args = arguments(text, match.end())
        if args is not None:
            durable.append((match.end(), match.end() + len(','.join(args)) + 1))
    def inside_writer(position):
        return any(start <= position < end for start, end in durable)

    for match in BY_NAME.finditer(text):
        if not inside_writer(match.start()):
            found.append((line_of(text, match.start()), 'a library writing by name'))
    for match in SETTINGS_WRITE.finditer(text):
        if is_qfile(text, header, match.group(1), match.start(), ('QSettings',)) and not inside_writer(match.start()):
            found.append((line_of(text, match.start()), 'QSettings written by name'))
    return sorted(set(found))


def tree(source, exceptions_path):
    exceptions = read_exceptions(exceptions_path)
    failed = False
    used = set()
    for path, relative in sources(source, EXTENSIONS, SKIPPED, (OWN,)):
        found = writes(path)
        if relative in exceptions:
            used.add(relative)
            continue
        for line, what in found:
            print('%s:%d: %s outside the one writer: write through kalvora::CDurableFile (%s)'
                  % (relative, line, what, OWN))
            failed = True
    if stale_exceptions(exceptions, used):
        failed = True
    if not failed:
        print('no file is written outside %s but the %d listed exceptions' % (OWN, len(exceptions)))
    return 1 if failed else 0


def cases(files):
    return check_marks(files, [(MARK, lambda path: [line for line, _ in writes(path)])])


if __name__ == '__main__':
    sys.exit(command(sys.argv[1:], __doc__, tree, cases, 2))
