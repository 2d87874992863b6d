#!/usr/bin/env python3
"""Folders that may not include the headers of others.

Each rule of the list is a line "<folder>: <folder>..." (paths from the
source folder): no source of the first folder (and its sub-folders) includes
a header of the others, by whatever path the include spells it (a header
counts when its path ends with the include's text). A folder the list names
that is not there fails, and so does a source that cannot be read.

    includebounds.py <source folder> <list>"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def files(root, folder):
    for where, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if name.endswith(SOURCE):
                yield os.path.relpath(os.path.join(where, name), root)


def rules(path):
    with open(path, encoding="utf-8") as listed:
        for number, line in enumerate(listed, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, sep, others = line.partition(":")
            if not sep or not others.split():
                raise SystemExit("%s:%d: not \"<folder>: <folder>...\"" % (path, number))
            yield folder.strip(), others.split()


def main(root, listed):
    failed = []
    for folder, others in rules(listed):
        for name in [folder] + others:
            if not os.path.isdir(os.path.join(root, name)):
                failed.append("%s: no such folder" % name)
        headers = [h for other in others for h in files(root, other) if not h.endswith((".cpp", ".cc"))]
        for source in files(root, folder):
            try:
                with open(os.path.join(root, source), encoding="utf-8") as text:
                    lines = text.read().splitlines()
            except (OSError, UnicodeDecodeError) as error:
                failed.append("%s: cannot be read (%s)" % (source, error))
                continue
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                spelled = os.path.normpath(match.group(1))
                hits = [h for h in headers if h == spelled or h.endswith(os.sep + spelled)]
                if hits:
                    failed.append("%s:%d: includes %s (%s)" % (source, number, match.group(1), hits[0]))
    for line in failed:
        print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
