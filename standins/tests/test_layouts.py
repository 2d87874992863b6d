"""Viewer layouts on the stand-in: the delivered set, custom thumbnails under
"Custom/", and deleting system files."""

import io
import zipfile

from imagingserver import layouts

from .support import ServerTestCase, multipart_body


class LayoutsTest(ServerTestCase):
    def listed(self, ftype):
        return self.ok("GET", "/api/v1/fs/sysfilesbytype/type/" + ftype)["fileList"]

    def archive(self, types, names):
        reply = self.call("POST", "/api/v1/fs/multifilesinone", {"fileType": types, "fileName": names})
        with zipfile.ZipFile(io.BytesIO(reply.body)) as zf:
            return {n: zf.read(n) for n in zf.namelist()}

    def test_delivered_layouts(self):
        names = [n for n, _d, _t in layouts.LAYOUTS]
        self.assertIn("VWR_Frame1x2.lay", names)
        self.assertEqual(sorted(self.listed("LVO")), sorted(names))
        thumbs = self.listed("LTO")
        for n in names:
            self.assertIn(n[:-4] + "_normal.png", thumbs)
            self.assertIn(n[:-4] + "_focused.png", thumbs)
        png = self.archive(["LTO"], ["VWR_Frame1x2_normal.png"])["VWR_Frame1x2_normal.png"]
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")), (130, 112))
        visible = self.call("GET", "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/SET/path/"
                            "KalvoraVisibleLayoutList.xml/conversion/false").body
        self.assertIn(b"<Layout>VWR_Frame1x2.lay</Layout>", visible)

    def test_custom_thumbnails_and_delete(self):
        body, headers = multipart_body([("type", "LMI"), ("attachedFileName", "User 2x2_normal.png"),
                                        ("attachedFile", b"png")])
        self.ok("POST", "/api/v1/fs/sysfiles", body, headers)
        self.assertEqual(self.listed("LMI"), ["Custom/User 2x2_normal.png"])
        self.assertEqual(self.archive(["LMI"], ["Custom/User 2x2_normal.png"]),
                         {"Custom/User 2x2_normal.png": b"png"})
        # Stored, replaced and deleted under the bare name.
        self.ok("DELETE", "/api/v1/fs/sysfiles", {"type": "LMI", "name": "User 2x2_normal.png", "contentId": 0})
        self.assertEqual(self.listed("LMI"), [])
        self.fails("DELETE", "/api/v1/fs/sysfiles", {"type": "LMI", "name": "User 2x2_normal.png", "contentId": 0},
                   expect=404)
        self.fails("DELETE", "/api/v1/fs/sysfiles", {"type": "LMO", "name": "Custom/../x.lay", "contentId": 0})
