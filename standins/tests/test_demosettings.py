"""The demo clinic's shared settings are a new installation's, as the
program's own defaults and writer make them, changed only where the demo
differs."""

import os
import unittest
import xml.etree.ElementTree as ET

from imagingserver import defaultsettings

from .support import ServerTestCase

SERVED = "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/SET/path/KalvoraSharingSetting.xml/conversion/false"


def leaves(document):
    """Path -> text of every element without children, list entries as
    "Path[i]", and every attribute as "Path@name"."""
    out = {}

    def walk(node, path):
        for name, value in node.attrib.items():
            out["%s@%s" % (path, name)] = value
        children = list(node)
        if not children:
            out[path] = (node.text or "").strip()
            return
        seen = {}
        for child in children:
            index = seen.get(child.tag, 0)
            seen[child.tag] = index + 1
            repeated = sum(1 for c in children if c.tag == child.tag) > 1
            walk(child, "%s/%s%s" % (path, child.tag, "[%d]" % index if repeated else ""))

    walk(ET.fromstring(document), "")
    return out


class DemoSettingsTest(ServerTestCase):
    def test_shared_settings_hold_every_default_key(self):
        defaults = leaves(defaultsettings.read(defaultsettings.SHARING))
        served = leaves(self.call("GET", SERVED).body)
        # The build's defaults are the program's: the lengths' scale and the
        # import window's lists are there.
        self.assertEqual(defaults["/Environment/ImageScale"], "100")
        self.assertEqual(sum(1 for k in defaults if k.startswith("/View/ImageModalityBox/")), 25)
        self.assertTrue(any(k.startswith("/View/ImportedImagesFromServer/") for k in defaults))

        favourites = "/Environment/FavoriteLayout/"
        missing = sorted(k for k in defaults if k not in served and not k.startswith(favourites))
        self.assertEqual(missing, [])
        changed = sorted(k for k in defaults
                         if k in served and served[k] != defaults[k] and not k.startswith(favourites))
        self.assertEqual(changed, [])
        self.assertEqual([v for k, v in sorted(served.items()) if k.startswith(favourites)],
                         ["VWR_Frame1x2.lay", "VWR_FrameBlank1x1.lay", "VWR_Frame2x2.lay", "VWR_Frame1x3.lay"])

    def test_local_defaults_name_the_server_and_the_tab_order(self):
        local = leaves(defaultsettings.read(defaultsettings.LOCAL))
        self.assertEqual(local["/SettingLocation"], "Server")
        self.assertEqual(local["/TabOrder"], "Patient|Viewer|Analysis|VTOSTO|Superimposition|Profilogram|Consult|Practice")


class MissingDefaultsTest(unittest.TestCase):
    def test_seed_without_the_build_defaults_says_so(self):
        old = os.environ.get("KALVORA_DEFAULT_SETTINGS_DIR")
        os.environ["KALVORA_DEFAULT_SETTINGS_DIR"] = "/nonexistent/defaultsettings"
        try:
            with self.assertRaisesRegex(RuntimeError, "default settings are not at"):
                defaultsettings.read(defaultsettings.SHARING)
        finally:
            if old is None:
                del os.environ["KALVORA_DEFAULT_SETTINGS_DIR"]
            else:
                os.environ["KALVORA_DEFAULT_SETTINGS_DIR"] = old


if __name__ == "__main__":
    unittest.main()
