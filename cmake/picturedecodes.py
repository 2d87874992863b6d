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
from filewrites import blank, is_qfile  # noqa: E402
from sourcetext import (  # noqa: E402
    arguments, check_marks, command, line_of, read_exceptions, sources, stale_exceptions)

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


def tree(source, exceptions_path):
    exceptions = read_exceptions(exceptions_path)
    failed = False
    used = set()
    for path, relative in sources(source, EXTENSIONS, SKIPPED, OWN, ('tests', 'tools')):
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
    if stale_exceptions(exceptions, used):
        failed = True
    if not failed:
        print('no picture is decoded outside the decode wall but in the %d listed exceptions' % len(exceptions))
    return 1 if failed else 0


def cases(files):
    return check_marks(files, [(MARK, lambda path: [line for line, _ in decodes(path)])])


if __name__ == '__main__':
    sys.exit(command(sys.argv[1:], __doc__, tree, cases, 2))
