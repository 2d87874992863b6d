"""The setting files of a new installation, as the program's own defaults and
writer make them (the build's "KalvoraDefaultSettings" writes them into
<build>/defaultsettings). The demo clinic starts from these and changes only
what the demo must hold differently, so it never lacks a key the defaults set.

The folder is $KALVORA_DEFAULT_SETTINGS_DIR, else $KALVORA_BUILD_DIR/defaultsettings,
else the tree's build/defaultsettings."""

import os
import xml.etree.ElementTree as ET

SHARING = "KalvoraSharingSetting.xml"
LOCAL = "KalvoraLocalSetting.xml"

HERE = os.path.dirname(os.path.abspath(__file__))


def folder():
    explicit = os.environ.get("KALVORA_DEFAULT_SETTINGS_DIR")
    if explicit:
        return explicit
    build = os.environ.get("KALVORA_BUILD_DIR") or os.path.join(HERE, "..", "..", "build")
    return os.path.join(build, "defaultsettings")


def read(name):
    """The bytes of one default file; a clear error when the build has not made it."""
    path = os.path.join(folder(), name)
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise RuntimeError("the program's default settings are not at %s (%s): build the tree first, "
                           "or point KALVORA_DEFAULT_SETTINGS_DIR at them" % (path, e.strerror)) from e


def _child(parent, tag):
    node = parent.find(tag)
    if node is None:
        node = ET.SubElement(parent, tag)
    return node


def set_values(document, values):
    """`document` with each "Group/Key" path of `values` set to its text, or,
    for a list, to one child per entry ("Group/List/Entry" names the entry)."""
    root = ET.fromstring(document)
    for path, value in values.items():
        parts = path.split("/")
        if isinstance(value, (list, tuple)):
            node = root
            for part in parts[:-1]:
                node = _child(node, part)
            for old in list(node):
                node.remove(old)
            for entry in value:
                ET.SubElement(node, parts[-1]).text = entry
        else:
            node = root
            for part in parts:
                node = _child(node, part)
            node.text = value
    ET.indent(root, space="    ")
    return ET.tostring(root, encoding="UTF-8", xml_declaration=True) + b"\n"
