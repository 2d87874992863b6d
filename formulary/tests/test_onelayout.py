"""The analysis editor builds the shared data library's definition sources
itself, with its own additions to their classes. No program, plug-in or
library of the build may hold that build and the shared library's at once:
every class that both define is defined in one file of whatever one process
loads, and only the shared library exports it."""

import concurrent.futures
import os
import re
import subprocess
import unittest

BUILD = os.environ["KALVORA_BUILD_DIR"]
FOLDERS = ("bin", "plugin", "lib", "testbin")
SHARED_LIBRARY = os.path.join(BUILD, "bin", "libcommonstore.so")
EDITOR_DATA = os.path.join(BUILD, "lib", "libformularydata.a")
HOST = os.path.join(BUILD, "bin", "Kalvora")

# nm's letters of a definition that is not an inline or template copy.
STRONG = set("TtDdBbRr")
PREFIXES = ("vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ")
CLASS_NAME = re.compile(r"^[CSA][A-Z]\w*$")


def scope_of(name):
    """The class a demangled symbol belongs to, or None."""
    for prefix in PREFIXES:
        if name.startswith(prefix):
            scope = name[len(prefix):]
            break
    else:
        if " " in name.split("(", 1)[0] or "<" in name:
            return None
        scope = name.split("(", 1)[0].rsplit("::", 1)[0] if "::" in name else ""
    last = scope.rsplit("::", 1)[-1]
    return scope if "::" in scope and CLASS_NAME.match(last) else None


def symbols(path, dynamic=False):
    """(letter, demangled name) of every defined symbol."""
    command = ["nm", "-C", "--defined-only"] + (["-D"] if dynamic else []) + [path]
    result = subprocess.run(command, capture_output=True, text=True)
    out = []
    for line in result.stdout.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and len(parts[1]) == 1:
            out.append((parts[1], parts[2]))
    return out


def strong_classes(path):
    return {scope_of(name) for letter, name in symbols(path) if letter in STRONG} - {None}


def exported_classes(path):
    return {scope_of(name) for letter, name in symbols(path, dynamic=True) if letter in STRONG} - {None}


def needed(path):
    result = subprocess.run(["readelf", "-d", path], capture_output=True, text=True)
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", result.stdout)


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


class OneLayoutTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = []
        for folder in FOLDERS:
            root = os.path.join(BUILD, folder)
            for dirpath, _, names in os.walk(root):
                for name in names:
                    path = os.path.join(dirpath, name)
                    if os.path.isfile(path) and not os.path.islink(path) and is_elf(path):
                        cls.files.append(path)
        # A build's own shared libraries, by the name a NEEDED entry gives.
        cls.libraries = {os.path.basename(p): p for p in cls.files if ".so" in os.path.basename(p)}
        # The classes of the shared definition sources: those that the editor's
        # data layer and the shared library both build.
        cls.shared = strong_classes(EDITOR_DATA) & strong_classes(SHARED_LIBRARY)
        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            cls.defines = dict(zip(cls.files, pool.map(lambda p: strong_classes(p) & cls.shared, cls.files)))
            cls.exports = dict(zip(cls.files, pool.map(lambda p: exported_classes(p) & cls.shared, cls.files)))
            cls.needs = dict(zip(cls.files, pool.map(needed, cls.files)))

    def loaded(self, path):
        """The file and every library of the build it loads, transitively."""
        seen, todo = [], [path]
        # A plug-in of the program's folder runs inside the program.
        if os.path.dirname(path) == os.path.join(BUILD, "plugin") and os.path.exists(HOST):
            todo.append(HOST)
        while todo:
            current = todo.pop()
            if current in seen:
                continue
            seen.append(current)
            todo.extend(self.libraries[n] for n in self.needs.get(current, []) if n in self.libraries)
        return seen

    def test_sources_are_seen(self):
        # The scan finds the classes the editor extends, so an empty result
        # below is not an empty scan.
        for name in ("kalvora::CAnalysisData", "kalvora::CLandmark", "kalvora::CGuideline", "kalvora::CMeasurement"):
            self.assertIn(name, self.shared)
        self.assertIn(os.path.join(BUILD, "bin", "formulary"), self.files)

    def test_one_definition_per_process(self):
        faults = []
        for path in self.files:
            owners = {}
            for file in self.loaded(path):
                for name in self.defines.get(file, ()):
                    owners.setdefault(name, []).append(os.path.relpath(file, BUILD))
            twice = sorted(name for name, files in owners.items() if len(files) > 1)
            if twice:
                faults.append("%s: %s (in %s)" % (os.path.relpath(path, BUILD), ", ".join(twice[:5]),
                                                  ", ".join(owners[twice[0]])))
        self.assertEqual(faults, [])

    def test_only_the_shared_library_exports_them(self):
        faults = ["%s: %s" % (os.path.relpath(path, BUILD), ", ".join(sorted(names)[:5]))
                  for path, names in self.exports.items() if names and path != SHARED_LIBRARY]
        self.assertEqual(faults, [])

    def test_editor_does_not_load_the_shared_library(self):
        editor = os.path.join(BUILD, "bin", "formulary")
        self.assertNotIn(SHARED_LIBRARY, self.loaded(editor))
        self.assertTrue(self.defines[editor])


if __name__ == "__main__":
    unittest.main()
