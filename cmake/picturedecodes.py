#!/usr/bin/env python3
"""Every picture from outside is decoded behind the decode wall
(uifx/core/picture: the helper bin/kalvora-decode under its limits). Outside
it no source decodes pixels itself: no QImageReader or QMovie, no QImage,
QPixmap, QIcon or QBitmap made from a file name (a literal that is no
resource, or an argument that names a path or file), no load() of one of
those nor loadFromData() or fromData(), no DCMTK DicomImage, no getImage()
or getPreviewBitmap() of a KpDICOMFile, no toImage() or toPreview() of a
CDicomImage, and no Qt3D TextureLoader in QML. The program's own pictures
(resources, ":/...") are read by kalvora::resourcePicture.

    picturedecodes.py <source folder> <exceptions>
        no such decode in the tree but behind the wall itself, in the DICOM
        toolkit's wrapper, in tests and test helpers, and in the files the
        exceptions list names with a reason
    picturedecodes.py --cases <file>...
        the lines marked "// decodes" are exactly those found

Comments are passed over; a call may span lines."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from filewrites import arguments, blank, is_qfile, line_of  # noqa: E402

EXTENSIONS = ('.h', '.hh', '.hpp', '.cpp', '.cc', '.cxx', '.qml')
SKIPPED = ('build', 'testdata', 'standins', 'testsupport', 'benchmarks')
OWN = ('uifx/core/picture', 'uifx/core/decoder', 'dicomwrapper')
MARK = '// decodes'

PICTURES = ('QImage', 'QPixmap', 'QIcon', 'QBitmap')
READER = re.compile(r'\b(?:QImageReader|QMovie)\b')
MADE = re.compile(r'\b(?:%s)\s*(?:\w+\s*)?[({]' % '|'.join(PICTURES))
LOAD = re.compile(r'\b(\w+)\s*(?:\.|->)\s*load\s*\(')
FROM_DATA = re.compile(r'\b(?:loadFromData|fromData)\s*\(')
DICOM_IMAGE = re.compile(r'\bDicomImage\s*[({]')
DICOM_FILE = re.compile(r'\b(\w+)\s*(?:\.|->)\s*(?:getImage|getPreviewBitmap)\s*\(')
IN_PROCESS = re.compile(r'\b(?:readWholePicture|decodePictureFileHere)\s*\(')
DICOM_PICTURE = re.compile(r'\b(\w+)\s*(?:\.|->)\s*(?:toImage|toPreview)\s*\(')
TEXTURE = re.compile(r'\bTextureLoader\s*\{')
RESOURCE = re.compile(r'^(?:QStringLiteral|QLatin1String|QString)?\s*\(?\s*"(?::|qrc:)')
# A function's parameter (its declaration), not an argument.
PARAMETER = re.compile(r'^(?:const\s+)?[\w:<>]+\s*[&*]*\s*\b\w+\s*(?:=.*)?$')
NAMES_FILE = re.compile(r'path|file|name', re.IGNORECASE)


def names_file(argument):
    """Whether a picture's first argument names a file: a literal that is no
    resource, or an expression that speaks of a path, file or name."""
    argument = argument.strip()
    if not argument or RESOURCE.match(argument) or PARAMETER.match(argument):
        return False
    if '"' in argument:
        return True
    return NAMES_FILE.search(argument) is not None


def decodes(path):
    """(line, what) of every decode outside the wall in the file."""
    with open(path, encoding='utf-8', errors='replace') as source:
        raw = source.read()
    if path.endswith('.qml'):
        text = re.sub(r'//[^\n]*', lambda m: ' ' * len(m.group(0)), raw)
        return sorted({(line_of(text, m.start()), 'Qt3D texture loader') for m in TEXTURE.finditer(text)})
    text = blank(raw)
    # Matched where strings are blank; their arguments are read from text.
    code = blank(raw, strings=True)
    header = ''
    stem = os.path.splitext(path)[0]
    if path.endswith(('.cpp', '.cc', '.cxx')) and os.path.exists(stem + '.h'):
        with open(stem + '.h', encoding='utf-8', errors='replace') as own:
            header = blank(own.read())
    found = []
    for match in READER.finditer(code):
        found.append((line_of(text, match.start()), "Qt's picture reader"))
    for match in MADE.finditer(code):
        args = arguments(text, match.end())
        if args and names_file(args[0]):
            found.append((line_of(text, match.start()), 'picture made from a file'))
    for match in LOAD.finditer(code):
        args = arguments(text, match.end())
        if is_qfile(text, header, match.group(1), match.start(), PICTURES) and not (args and RESOURCE.match(args[0])):
            found.append((line_of(text, match.start()), 'picture loaded from a file'))
    for match in FROM_DATA.finditer(code):
        found.append((line_of(text, match.start()), 'picture decoded from bytes'))
    for match in IN_PROCESS.finditer(code):
        found.append((line_of(text, match.start()), "the helper's own decode, in the program"))
    for match in DICOM_IMAGE.finditer(code):
        found.append((line_of(text, match.start()), 'DICOM pixels decoded by the toolkit'))
    for match in DICOM_FILE.finditer(code):
        if is_qfile(text, header, match.group(1), match.start(), ('KpDICOMFile',)):
            found.append((line_of(text, match.start()), 'DICOM pixels decoded by the toolkit'))
    for match in DICOM_PICTURE.finditer(code):
        if is_qfile(text, header, match.group(1), match.start(), ('CDicomImage',)):
            found.append((line_of(text, match.start()), 'DICOM pixels decoded by the toolkit'))
    return sorted(set(found))


def read_exceptions(path):
    """{relative path: reason} of the exceptions file; every entry has a reason."""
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


def own(relative):
    return any(relative == o or relative.startswith(o + '/') for o in OWN)


def tree(source, exceptions_path):
    exceptions = read_exceptions(exceptions_path)
    failed = False
    used = set()
    for root, dirs, names in os.walk(source):
        rel = os.path.relpath(root, source).replace(os.sep, '/')
        dirs[:] = sorted(d for d in dirs if not d.startswith('.') and not (rel == '.' and d in SKIPPED)
                         and d not in ('tests', 'tools') and not os.path.exists(os.path.join(root, d, 'CMakeCache.txt')))
        if own(rel):
            continue
        for name in sorted(names):
            if not name.endswith(EXTENSIONS):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, source).replace(os.sep, '/')
            found = decodes(path)
            if relative in exceptions:
                used.add(relative)
                if not found:
                    print('%s: listed as an exception but decodes nothing' % relative)
                    failed = True
                continue
            for line, what in found:
                print('%s:%d: %s outside the decode wall: decode through uifx/core/picture '
                      '(readPictureFile, decodeBoundedPicture, resourcePicture for the program\'s own)'
                      % (relative, line, what))
                failed = True
    for stale in sorted(set(exceptions) - used):
        print('%s: listed as an exception but not in the tree' % stale)
        failed = True
    if not failed:
        print('no picture is decoded outside the decode wall but in the %d listed exceptions' % len(exceptions))
    return 1 if failed else 0


def cases(files):
    failed = False
    for path in files:
        with open(path, encoding='utf-8', errors='replace') as source:
            marked = {number for number, line in enumerate(source, 1) if MARK in line}
        found = {line for line, _ in decodes(path)}
        for line in sorted(marked - found):
            print('%s:%d: marked but not found' % (path, line))
            failed = True
        for line in sorted(found - marked):
            print('%s:%d: found but not marked' % (path, line))
            failed = True
        if not marked:
            print('%s: nothing is marked' % path)
            failed = True
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 2 and argv[0] == '--cases':
        return cases(argv[1:])
    if len(argv) == 2 and not argv[0].startswith('-'):
        return tree(argv[0], argv[1])
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
